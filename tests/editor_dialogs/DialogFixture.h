#pragma once
#include <gtest/gtest.h>

#include <QDialog>
#include <QString>
#include <functional>
#include <string>

#include "core/Settings.h"
#include "tests/support/OperateDialog.h"
#include "tests/support/ScriptedDesktop.h"
#include "tests/support/TempUiRoot.h"

namespace xui::testing {

// The dialogs' tests: a throw-away install root as the working folder (the dialogs read
// "..\Data\ZKV3DAppXUI.ini") and a scripted desktop that answers and records every message.
class DialogTest : public ::testing::Test {
protected:
    void TearDown() override { SetSettingsFile("noname.ini"); }

    // Writes a setting of the plug-in's settings file.
    void WritePluginSetting(const char* section, const char* key, const std::string& text) {
        SetSettingsFile(kPluginSettingsFile);
        ASSERT_TRUE(WriteSetting(section, key, text));
    }
    // Reads a setting of the plug-in's settings file ("<missing>" when absent).
    std::string PluginSetting(const char* section, const char* key) {
        SetSettingsFile(kPluginSettingsFile);
        return ReadSetting(section, key, "<missing>", false);
    }
    // The texts of the messages shown so far.
    std::vector<std::string> MessageTexts() const {
        std::vector<std::string> texts;
        for (const ScriptedDesktop::Question& q : desktop.Messages())
            texts.push_back(q.text);
        return texts;
    }

    TempUiRoot root;
    ScriptedDesktop desktop;
    ScopedDesktop scoped{&desktop};
};

// How a dialog that was shown ended.
// Ways a user ends a shown dialog.
enum class Ending { kConfirmButton, kEnter, kCancelButton, kEscape, kCloseBox };
const char* EndingName(Ending ending);
// Ends a shown dialog as a user does (Enter and Escape go to the widget that has the focus).
void EndDialog(QDialog& dialog, Ending ending);

// Where a dialog stands.
enum class Outcome { kOpen, kAccepted, kRejected };
Outcome OutcomeOf(const QDialog& dialog);

inline std::string S(const QString& text) {
    return text.toStdString();
}

}  // namespace xui::testing
