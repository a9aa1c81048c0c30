#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "actions/ActionEvents.h"
#include "actions/ActionHooks.h"
#include "actions/BuiltInTypes.h"
#include "actions/CCustomCmdCtrl.h"
#include "core/HostServices.h"
#include "core/Settings.h"
#include "platform/Files.h"
#include "tests/actions/ActionsListener.h"
#include "tests/platform/TempFolder.h"
#include "tests/support/FakeHost.h"
#include "tests/support/ScriptedDesktop.h"

namespace xui::testing {

// A host with the plug-in's actions in it: the fake host's record kept, the actions listener
// registered, a scripted desktop (its clock drives the flashes) and an install layout in a
// temporary folder whose bin/ is the working folder, so "..\Data\ZKV3DAppXUI.ini" and
// ".\Config.ini" land there. The built-in type objects live for the whole test program; ctest
// runs every test in a program of its own.
class ActionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(platform::MakeFolder(root / "bin"));
        ASSERT_TRUE(platform::MakeFolder(root / "Data"));
        char saved[4096];
        ASSERT_NE(::getcwd(saved, sizeof saved), nullptr);
        savedFolder = saved;
        ASSERT_EQ(::chdir((root / "bin").c_str()), 0);
        desktop.SetMilliseconds(1'000'000);
        KeepHostRecord(host.Record());
        host.Messages().AddListener(listener.Registration());
    }

    void TearDown() override {
        GetActionRegistry(true);
        // Ends every flash still running, so none reaches into the next test of this program;
        // a visibility service that knows every model, so no entry is left behind.
        FakeVisibility everything(&host.Log());
        zkv3d::HostServiceRecord record = host.Record();
        record.visibility = &everything;
        KeepHostRecord(record);
        desktop.AdvanceMilliseconds(uint64_t(1) << 40);
        StepFlashes();
        host.Messages().RemoveListener(listener.Registration());
        KeepHostRecord({});
        // Whatever a test registered goes, so no hook reaches into the next test.
        WithdrawActionHooks(RegisteredActionHooks());
        SetSettingsFile("noname.ini");
        EXPECT_EQ(::chdir(savedFolder.c_str()), 0);
    }

    // Keeps the record again after a service was left out or put back.
    void LeaveOut(FakeHost::Service service, bool leftOut = true) {
        host.LeaveOut(service, leftOut);
        KeepHostRecord(host.Record());
    }

    // What the plug-in sent with code 0xb0000014, in order.
    std::vector<std::string> CommandTexts() {
        return host.Messages().SentTexts(zkv3d::code::kCommandText);
    }
    // The log with every identifier replaced by "L" (the listener's) or "F" (another, fresh
    // one), so whole sequences compare as text.
    std::vector<std::string> Logged();
    // The "send ..." lines of Logged().
    std::vector<std::string> Sends();
    // A file of the install layout as text ("" when missing).
    std::string FileText(const std::string& relative) const { return GetFile(root / relative); }

    TempFolder root;
    std::string savedFolder;
    FakeHost host;
    ScriptedDesktop desktop;
    ScopedDesktop scopedDesktop{&desktop};
    ActionsListener listener;
};

}  // namespace xui::testing
