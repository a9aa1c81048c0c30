// Keys as the viewer offers them to the plug-ins: the SDK's code of each Qt key, and the key
// press event that reaches every listener before the view uses the key.
#include <gtest/gtest.h>

#include <QKeyCombination>
#include <algorithm>
#include <functional>

#include "viewer/scene/GuidText.h"
#include "viewer/services/HostKeys.h"
#include "viewer/services/SceneHost.h"
#include "zkv3d/message_codes.h"

using namespace viewer;
using zkv3d::Key;

namespace {

uint32_t Combined(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    return uint32_t(QKeyCombination(mods, key).toCombined());
}

// A listener that answers every key press with a function of the key event.
struct KeyListener : IListenerEvent {
    std::function<void(zkv3d::KeyEvent&)> onKey;
    std::vector<uint32_t> codes;
    zkv3d::ListenerRegistration reg;
    explicit KeyListener(std::function<void(zkv3d::KeyEvent&)> f) : onKey(std::move(f)) {
        reg.id = NewGuid();
        reg.channels = {zkv3d::code::kChannel};
        reg.listener = this;
    }
    bool OnEvent(zkv3d::MessageRecord* m) override {
        codes.push_back(m->code);
        if (m->code == zkv3d::code::kKeyPress && zkv3d::PayloadKey(*m) != nullptr)
            onKey(*zkv3d::PayloadKey(*m));
        return true;
    }
    bool OnReference(void*) override { return true; }
};

}  // namespace

TEST(HostKeys, EachKeyOfTheSdkHasItsQtKeyAndOthersHaveNone) {
    struct Case {
        uint32_t combined;
        bool sent;
        Key key;
        uint32_t modifiers;
        const char* text;
    } cases[] = {
        {Combined(Qt::Key_Tab), true, Key::kTab, 0, "Tab"},
        {Combined(Qt::Key_Backtab, Qt::ShiftModifier), true, Key::kBacktab, zkv3d::kModShift,
         "Shift+Backtab"},
        {Combined(Qt::Key_Left), true, Key::kLeft, 0, "Left"},
        {Combined(Qt::Key_Right), true, Key::kRight, 0, "Right"},
        {Combined(Qt::Key_Up, Qt::ShiftModifier), true, Key::kUp, zkv3d::kModShift, "Shift+Up"},
        {Combined(Qt::Key_Down), true, Key::kDown, 0, "Down"},
        {Combined(Qt::Key_Return), true, Key::kReturn, 0, "Return"},
        {Combined(Qt::Key_Enter, Qt::KeypadModifier), true, Key::kEnter, 0, "Enter"},
        {Combined(Qt::Key_Space), true, Key::kSpace, 0, "Space"},
        {Combined(Qt::Key_Backspace), true, Key::kBackspace, 0, "Backspace"},
        {Combined(Qt::Key_Escape), true, Key::kEscape, 0, "Escape"},
        {Combined(Qt::Key_Tab, Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier), true,
         Key::kTab, zkv3d::kModControl | zkv3d::kModAlt | zkv3d::kModMeta, "Ctrl+Alt+Meta+Tab"},
        {Combined(Qt::Key_Home), false, Key::kTab, 0, ""},
        {Combined(Qt::Key_Plus), false, Key::kTab, 0, ""},
        {Combined(Qt::Key_A), false, Key::kTab, 0, ""},
        {Combined(Qt::Key_Delete), false, Key::kTab, 0, ""},
    };
    for (const Case& c : cases) {
        zkv3d::KeyEvent key;
        key.taken = true;  // left over from an earlier press: a fresh press is not taken
        ASSERT_EQ(HostKeyFor(c.combined, &key), c.sent) << std::hex << c.combined;
        if (!c.sent)
            continue;
        EXPECT_EQ(key.key, c.key) << c.text;
        EXPECT_EQ(key.modifiers, c.modifiers) << c.text;
        EXPECT_FALSE(key.taken) << c.text;
        EXPECT_EQ(HostKeyText(key), c.text);
    }
}

TEST(HostKeys, EveryListenerGetsTheKeyAndTheHostLearnsWhetherOneTookIt) {
    HostLog log;
    std::vector<std::string> lines;
    log.AddSink([&lines](const std::string& l) { lines.push_back(l); });
    SceneHost host(&log);
    // The first listener takes Tab; the second sees what the first did and takes nothing.
    std::vector<bool> seenTaken;
    KeyListener taker([](zkv3d::KeyEvent& key) {
        if (key.key == Key::kTab)
            key.taken = true;
    });
    KeyListener watcher([&seenTaken](zkv3d::KeyEvent& key) { seenTaken.push_back(key.taken); });
    host.messages().AddListener(&taker.reg);
    host.messages().AddListener(&watcher.reg);
    lines.clear();

    EXPECT_TRUE(host.OfferKey(Combined(Qt::Key_Tab)));
    EXPECT_FALSE(host.OfferKey(Combined(Qt::Key_Escape)));
    EXPECT_EQ(seenTaken, (std::vector<bool>{true, false}));
    EXPECT_EQ(lines,
              (std::vector<std::string>{"event 0x60000030", "key Tab taken", "event 0x60000030"}));
    // A key without an SDK code reaches nobody.
    lines.clear();
    EXPECT_FALSE(host.OfferKey(Combined(Qt::Key_Home)));
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(watcher.codes.size(), 2u);

    host.messages().RemoveListener(&taker.reg);
    host.messages().RemoveListener(&watcher.reg);
    // Nobody listening: nobody takes it.
    EXPECT_FALSE(host.OfferKey(Combined(Qt::Key_Tab)));
}
