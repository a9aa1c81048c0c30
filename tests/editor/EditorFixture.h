#pragma once
#include <QApplication>
#include <QMainWindow>
#include <QTreeWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/CDlgMenuEditor.h"
#include "editor/MenuEditor.h"
#include "menudata/CMenuData.h"
#include "menudata/CMenuDataListCtrl.h"
#include "tests/onscreen/OnScreenFixture.h"

namespace xui::testing {

// Where the scripted desktop puts the host's main window on screen.
inline constexpr platform::ScreenRect kMainOnScreen = {100, 50, 1300, 850};

// The editor over an install-like root and the fake host (OnScreenTest), with a real host main
// window kept as at initialisation; every question is answered by the scripted desktop. The
// editor and every other singleton are destroyed at the end.
class EditorTest : public OnScreenTest {
protected:
    void SetUp() override {
        OnScreenTest::SetUp();
        main_ = std::make_unique<QMainWindow>();
        main_->setObjectName("hostMainWindow");
        desktop_.SetMainWindow(MainHandle());
        desktop_.SetClientRect(MainHandle(), kMainOnScreen);
        KeepHostMainWindow(MainHandle());
    }
    void TearDown() override {
        editor::DestroyEditor();
        main_.reset();
        KeepHostMainWindow(nullptr);
        OnScreenTest::TearDown();
    }

    zkv3d::WindowHandle MainHandle() const { return static_cast<QWidget*>(main_.get()); }
    // The editor, made (and started) when absent.
    editor::CDlgMenuEditor& Editor() { return *editor::GetMenuEditor(); }
    Ui::CDlgMenuEditor& Form() { return Editor().ui; }
    QTreeWidget& Tree() { return *Editor().ui.menuTree; }

    // A library menu built from lines of the form "A", "A/B", "A/B/C" (parents first).
    CMenuData* MakeMenu(const std::string& name, const std::vector<std::string>& paths) {
        CMenuData* menu = GetMenuLibrary()->CreateMenu(name);
        for (const std::string& path : paths) {
            CMenuItemData* parent = menu->root.get();
            std::string rest = path;
            for (std::size_t cut; (cut = rest.find('/')) != std::string::npos;) {
                parent = Child(parent, rest.substr(0, cut));
                rest = rest.substr(cut + 1);
            }
            auto item = std::make_unique<CMenuItemData>();
            item->name = rest;
            parent->AddChild(std::move(item));
        }
        return menu;
    }
    // The first child of that name (null when there is none).
    static CMenuItemData* Child(CMenuItemData* parent, const std::string& name) {
        for (const auto& child : parent->children) {
            if (child != nullptr && child->name == name)
                return child.get();
        }
        return nullptr;
    }
    // The item at a path of names joined with "/" below the menu's root.
    static CMenuItemData* ItemAt(CMenuData* menu, const std::string& path) {
        CMenuItemData* item = menu->root.get();
        std::string rest = path;
        for (;;) {
            const std::size_t cut = rest.find('/');
            item = Child(item, rest.substr(0, cut));
            if (item == nullptr || cut == std::string::npos)
                return item;
            rest = rest.substr(cut + 1);
        }
    }
    // The texts of the tree, each node as its path of names joined with "/", in pre-order.
    std::vector<std::string> TreePaths() {
        std::vector<std::string> paths;
        std::function<void(QTreeWidgetItem*, const std::string&)> walk =
            [&](QTreeWidgetItem* node, const std::string& prefix) {
                const std::string path = prefix + node->text(0).toStdString();
                paths.push_back(path);
                for (int i = 0; i < node->childCount(); ++i)
                    walk(node->child(i), path + "/");
            };
        for (int i = 0; i < Tree().topLevelItemCount(); ++i)
            walk(Tree().topLevelItem(i), "");
        return paths;
    }
    // The messages asked so far, as "caption: text".
    std::vector<std::string> MessageTexts() const {
        std::vector<std::string> texts;
        for (const ScriptedDesktop::Question& q : desktop_.Messages())
            texts.push_back(q.caption + ": " + q.text);
        return texts;
    }

    std::unique_ptr<QMainWindow> main_;
};

}  // namespace xui::testing
