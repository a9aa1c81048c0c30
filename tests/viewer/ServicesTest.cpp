// The host's services as a plug-in meets them: the message system, visibility, pipe classes,
// project data and the requests the built-in actions make.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <functional>
#include <thread>

#include "viewer/scene/GuidText.h"
#include "viewer/scene/SceneJson.h"
#include "viewer/scene/ViewKeys.h"
#include "viewer/services/IniFlags.h"
#include "viewer/services/SceneHost.h"
#include "zkv3d/command_manager.h"
#include "zkv3d/message_codes.h"

using namespace viewer;
namespace code = zkv3d::code;

namespace {

// A listener that runs a function for every message.
struct FnListener : IListenerEvent {
    // The function gets the record itself, so it can read the payload the sender points to. It
    // runs inside the sender's call and may send or remove listeners from there, as the tests
    // below do.
    std::function<void(zkv3d::MessageRecord*)> fn;
    zkv3d::ListenerRegistration reg;
    // The registration holds a pointer to this object, so the listener must stay where it is, and
    // alive, for as long as it is registered. Nothing here adds or removes it: each test does
    // both. The new GUID keeps two listeners in one test apart.
    explicit FnListener(std::function<void(zkv3d::MessageRecord*)> f) : fn(std::move(f)) {
        reg.id = NewGuid();
        reg.channels = {code::kChannel};
        reg.listener = this;
    }
    // The answer is true whatever the function did. It does not stop the message: the first test
    // below expects two listeners that both answer true to hear the same text.
    bool OnEvent(zkv3d::MessageRecord* m) override {
        fn(m);
        return true;
    }
    bool OnReference(void*) override { return true; }
};

struct HostFixture : ::testing::Test {
    // The order of these members matters. The host is built with the log's address and the log's
    // sink writes to the lines, so the host is declared last and destroyed first; anything it logs
    // until then still finds both.
    HostLog log;
    std::vector<std::string> lines;
    SceneHost host{&log};
    // Loads the small scene the tests name by heart. An object's full name is its layer's name, a
    // dot and its own name: "1号楼" in layer "场景.建筑" is "场景.建筑.1号楼". A failed parse is reported with
    // EXPECT because googletest's ASSERT macros cannot be used in a constructor.
    HostFixture() {
        log.AddSink([this](const std::string& l) { lines.push_back(l); });
        Scene s;
        std::string error;
        EXPECT_TRUE(ParseScene(R"({"layers": [
            {"name": "场景.建筑", "objects": [{"name": "1号楼", "position": [0,0], "size": [1,1,1],
                                              "properties": [["层数", "3"]]}]},
            {"name": "场景.管线.电力", "objects": [{"name": "排管", "kind": "pipe", "points": [[0,0,-1],[9,0,-1]]}]},
            {"name": "场景.管线.电信", "objects": []}],
          "viewpoints": [{"name": "东门", "eye": [100, 0, 20], "target": [50, 0, 0]}],
          "paths": [{"name": "环线", "seconds": 2, "keys": [{"eye": [0,0,9], "target": [1,0,0]}, {"eye": [9,0,9], "target": [10,0,0]}]}],
          "pipeClasses": [{"name": "电力", "layers": ["场景.管线.电力", "场景.管线.电信"]}]})",
                               "t.json", &s, &error))
            << error;
        // Setting the scene may log lines of its own, so they are dropped afterwards. Tests that
        // compare the whole list, or its last line, then see just what they caused.
        host.SetScene(std::move(s));
        lines.clear();
    }
    // The record carries the caller's pointer as its payload, so the string must live until Send
    // returns. A null text is allowed and sends the code alone, as the label settings test does.
    void Send(uint32_t c, std::string* text) {
        zkv3d::MessageRecord m = MessageSystem::MakeMessage(c, text);
        EXPECT_TRUE(host.messages().Send(&m, nullptr));
    }
    // Looks for the whole line, not a part of it: "viewpoint 东门" is not found just because
    // "viewpoint 东门 arrived" was logged.
    bool Logged(const std::string& line) const {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
};

}  // namespace

TEST_F(HostFixture, SendReachesEveryListenerBeforeItReturnsIncludingReentrantSends) {
    std::vector<std::string> seen;
    FnListener* second = nullptr;
    FnListener first([&](zkv3d::MessageRecord* m) {
        const std::string* t = zkv3d::PayloadText(*m);
        seen.push_back("first " + (t ? *t : "-"));
        // As an action does: the completion goes out while the command is being handled.
        if (t != nullptr && *t == "XUI_ViewPoint,东门") {
            // The nested text differs from the one tested for, so when this listener hears its own
            // completion it does not send again. Without the exact comparison the sends would
            // recurse without end.
            std::string done = "XUI_AppCmdDone,XUI_ViewPoint,东门";
            Send(code::kCommandText, &done);
            seen.push_back("first sent");
        }
    });
    FnListener other([&](zkv3d::MessageRecord* m) {
        const std::string* t = zkv3d::PayloadText(*m);
        seen.push_back("second " + (t ? *t : "-"));
    });
    second = &other;
    FnListener deaf([&](zkv3d::MessageRecord*) { seen.push_back("deaf"); });
    // This listener is registered on another channel than the one the messages carry, so its
    // "deaf" must not appear in the list.
    deaf.reg.channels = {0x12345678};
    host.messages().AddListener(&first.reg);
    host.messages().AddListener(&second->reg);
    host.messages().AddListener(&deaf.reg);

    lines.clear();
    std::string text = "XUI_ViewPoint,东门";
    Send(code::kCommandText, &text);
    // The nested send runs to its end inside the first listener's handler. So the second listener
    // hears the completion before it hears the command that caused it, and "first sent" stands
    // between the two.
    EXPECT_EQ(seen, (std::vector<std::string>{"first XUI_ViewPoint,东门",
                                              "first XUI_AppCmdDone,XUI_ViewPoint,东门",
                                              "second XUI_AppCmdDone,XUI_ViewPoint,东门",
                                              "first sent", "second XUI_ViewPoint,东门"}));
    // The outer command is logged first although its delivery ends last, which shows that the log
    // line is written before the listeners are called.
    EXPECT_EQ(lines[0], "send 0xb0000014 XUI_ViewPoint,东门");
    EXPECT_EQ(lines[1], "send 0xb0000014 XUI_AppCmdDone,XUI_ViewPoint,东门");

    // The registrations point to objects on this function's stack, so they have to be taken out
    // before the test returns. The count of 0 also shows that no other registration is left in
    // this host.
    host.messages().RemoveListener(&first.reg);
    host.messages().RemoveListener(&second->reg);
    host.messages().RemoveListener(&deaf.reg);
    EXPECT_EQ(host.messages().ListenerCount(), 0u);
}

TEST_F(HostFixture, AListenerRemovedDuringDeliveryHearsNothingMore) {
    std::vector<std::string> seen;
    FnListener victim([&](zkv3d::MessageRecord*) { seen.push_back("victim"); });
    FnListener remover([&](zkv3d::MessageRecord*) {
        seen.push_back("remover");
        host.messages().RemoveListener(&victim.reg);
    });
    // The remover is added first, so when it runs the victim is still waiting for the same event.
    // Added the other way round, the victim would have heard the first tick before its removal.
    host.messages().AddListener(&remover.reg);
    host.messages().AddListener(&victim.reg);
    host.messages().DeliverEvent(code::kTick);
    // The first tick shows that a listener removed in the middle of a delivery is skipped in that
    // delivery, the second that it is gone from later ones as well.
    host.messages().DeliverEvent(code::kTick);
    EXPECT_EQ(seen, (std::vector<std::string>{"remover", "remover"}));
    host.messages().RemoveListener(&remover.reg);
}

TEST_F(HostFixture, ObjectsAndLayersAreHiddenByFullPathNames) {
    zkv3d::HostServiceRecord r = host.ServiceRecord(nullptr);
    // The reference points into the host's own scene, so it holds as long as no other scene is
    // set. Its visibility is asked of the host's state, not read from the object.
    const SceneObject& b = *host.scene().FindObject("场景.建筑.1号楼");
    // Hiding the layer hides the object below it without touching the object's own flag, so
    // showing the layer again is enough to bring it back.
    EXPECT_TRUE(r.visibility->SetObjectHidden("场景.建筑", true, true));
    EXPECT_FALSE(host.state().IsShown(b));
    EXPECT_TRUE(r.visibility->SetObjectHidden("场景.建筑", false, true));
    EXPECT_TRUE(host.state().IsShown(b));
    EXPECT_TRUE(r.visibility->SetObjectHidden("场景.建筑.1号楼", true, true));
    EXPECT_FALSE(host.state().IsShown(b));
    EXPECT_TRUE(r.visibility->SetObjectHidden("场景", false, true));
    EXPECT_FALSE(host.state().IsShown(b));  // the object's own flag still hides it
    // A name that is not in the scene gives false but is still logged, with "unknown" at the end.
    // The 1 or 0 in each line is the hidden flag as asked for, not the resulting visibility.
    EXPECT_FALSE(r.visibility->SetObjectHidden("场景.建筑.9号楼", true, true));
    EXPECT_EQ(lines, (std::vector<std::string>{"hidden 场景.建筑 1", "hidden 场景.建筑 0",
                                               "hidden 场景.建筑.1号楼 1", "hidden 场景 0",
                                               "hidden 场景.建筑.9号楼 1 unknown"}));
}

TEST_F(HostFixture, PipeClassTableAndGridLayerStates) {
    // The table starts with an entry the scene does not have. The comparison after the send then
    // shows that the host replaced the contents and did not add to them.
    zkv3d::PipeClassTable table{{"旧", {"x"}}};
    zkv3d::MessageRecord m = MessageSystem::MakeMessage(code::kPipeClassTable, &table);
    // Here the payload is also the answer: the host writes into the sender's table, and since
    // delivery ends before Send returns, the table can be read on the next line.
    host.messages().Send(&m, nullptr);
    EXPECT_EQ(table, (zkv3d::PipeClassTable{{"电力", {"场景.管线.电力", "场景.管线.电信"}}}));
    EXPECT_TRUE(Logged("pipeclasses 1"));

    // The flag has the opposite sense of SetObjectHidden's: false hides the layer and true shows
    // it. The call names no host, yet it must reach the one of this fixture.
    ZKV3D::APP::SetObjLayerState("场景.管线.电力", false);
    EXPECT_FALSE(host.state().IsShown(*host.scene().FindObject("场景.管线.电力.排管")));
    ZKV3D::APP::SetObjLayerState("场景.管线.电力", true);
    EXPECT_TRUE(host.state().IsShown(*host.scene().FindObject("场景.管线.电力.排管")));
    EXPECT_TRUE(Logged("layerstate 场景.管线.电力 0"));
    EXPECT_FALSE(ZKV3D::APP::IsZK3DViewGridIndex());
}

TEST_F(HostFixture, ProjectDataIsReadBackByKind) {
    zkv3d::HostServiceRecord r = host.ServiceRecord(nullptr);
    zkv3d::ProjectDataRecord ask;
    // Just the id is set, and that is what a read goes by. Nothing has been written under it yet,
    // so the first read answers false.
    GuidFromText("{1D626B4F-9717-403B-9BE5-BC3D6BF41F3B}", &ask.id);
    EXPECT_FALSE(r.projectData->ReadData(&ask));
    zkv3d::ProjectDataRecord write = ask;
    write.name = "界面菜单数据";
    write.children.resize(2);
    write.children[1].buffers = {{'<', 'a', '/', '>'}};
    r.projectData->WriteData(&write);
    // The second write has one child where the first had two, so the count read back tells which
    // of them was kept.
    write.children.resize(1);
    r.projectData->WriteData(&write);  // replaces, never duplicates
    ASSERT_EQ(host.projectData().Records().size(), 1u);
    EXPECT_TRUE(r.projectData->ReadData(&ask));
    // The read fills the record it was asked with: it had no children before and now has the one
    // from the second write. A result of 2 would mean the older record was still there.
    EXPECT_EQ(ask.children.size(), 1u);
    EXPECT_EQ(lines.back(), "projectdata read {1D626B4F-9717-403B-9BE5-BC3D6BF41F3B} 1");
}

TEST_F(HostFixture, RequestsOfTheBuiltInActions) {
    std::string vp = "东门";
    Send(code::kFlyToViewpoint, &vp);
    EXPECT_TRUE(Logged("viewpoint 东门"));
    EXPECT_TRUE(host.Flying());
    // Advance takes the time on the clock, not a step. The first call after the request gives the
    // flight its start, 10.0, so at 12.0 it has had 2 s; Flying is already true before that first
    // call.
    host.Advance(10.0);
    host.Advance(12.0);  // 2 s later the 1.5 s flight has arrived
    EXPECT_FALSE(host.Flying());
    EXPECT_TRUE(Logged("viewpoint 东门 arrived"));
    EXPECT_NEAR(host.camera().target.x, 50, 1e-6);

    // The text is taken as one name and not split at the comma, so it is unknown even though its
    // first part names a viewpoint.
    std::string bad = "东门,西门";
    Send(code::kFlyToViewpoint, &bad);
    EXPECT_TRUE(Logged("viewpoint 东门,西门 unknown"));

    std::string path = "环线";
    Send(code::kFlyThrough, &path);
    EXPECT_TRUE(Logged("path 环线"));

    std::string name;
    const SceneObject* shown = nullptr;
    host.onProperty = [&](const std::string& n, const SceneObject* o) { name = n, shown = o; };
    // The payload repeats the command word before the object's full name. The callback gets the
    // name without that word, along with the object found under it.
    std::string prop = "OpenProperty,场景.建筑.1号楼";
    Send(code::kOpenProperty, &prop);
    EXPECT_EQ(name, "场景.建筑.1号楼");
    // ASSERT ends the test here when no object was passed, as the next line reads through the
    // pointer.
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->properties[0].second, "3");
    EXPECT_TRUE(Logged("property 场景.建筑.1号楼"));

    // This request has no message code of its own: it travels as a command text, and the host acts
    // on the word.
    std::string hole = "CreateHole";
    Send(code::kCommandText, &hole);
    EXPECT_TRUE(host.state().hasHole);
    EXPECT_TRUE(Logged("hole"));
}

TEST_F(HostFixture, LabelSettingsAreReadFromConfigIni) {
    QTemporaryDir dir;
    QFile f(dir.filePath("Config.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Section and key are written in other cases than usual and with blanks around the equals
    // sign, to show that neither matters. The two values differ, so swapping the flags would be
    // noticed.
    f.write("[ui]\r\nShowSysUI=1\r\n[options]\r\nshowsweeplabel = 0\r\nShowOtherLabel=1\r\n");
    f.close();
    host.configPath = dir.filePath("Config.ini").toStdString();
    // The message carries no text; it just tells the host to read the file at configPath again.
    // The path has to be set and the file closed, with its bytes written out, before this is sent.
    Send(code::kLabelSettingsChanged, nullptr);
    EXPECT_FALSE(host.state().showSweepLabels);
    EXPECT_TRUE(host.state().showOtherLabels);
    EXPECT_EQ(lines.back(), "labels 0 1");
}

namespace {
// How often "ZKCusMenuReturn" ran: the host runs it to continue a plug-in's waiting list.
int menuReturns = 0;
// The command is registered by function address, so it cannot capture anything and counts in the
// variable above. A test has to set that to 0 before each run it wants to count.
void CountMenuReturn(const CZK3DViewCommandManager::Arguments*) {
    ++menuReturns;
}

// Runs flights to their end on the host's clock.
void FlyToTheEnd(SceneHost& host) {
    // The bound at 200 turns a flight that never ends into a failed check in the caller instead of
    // a hang. A viewpoint flight of 1.5 s that gets its start at 100.0 is over by 102.0; if
    // nothing flies, the clock is not moved.
    for (double t = 100.0; host.Flying() && t < 200.0; t += 0.5)
        host.Advance(t);
}

// Packs modifiers and key into one number, the form ViewKeyFor takes. Shift+Left, for example, is
// 0x02000000 with 0x01000012, which makes 0x03000012.
uint32_t Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    return uint32_t(QKeyCombination(mods, key).toCombined());
}
}  // namespace

TEST_F(HostFixture, OnlyTheArrivalOfAViewpointFlightAPluginAskedForContinuesItsList) {
    CZK3DViewCommandManager::GetInstance()->RegisterCommand("ZKCusMenuReturn", &CountMenuReturn);
    struct Case {
        const char* what;
        std::function<void()> start;
        int continued;
    } cases[] = {
        {"a plug-in's viewpoint request",
         [&] {
             std::string vp = "东门";
             Send(code::kFlyToViewpoint, &vp);
         },
         1},
        {"a plug-in's fly-through (its action completed when it began)",
         [&] {
             std::string path = "环线";
             Send(code::kFlyThrough, &path);
         },
         0},
        {"the host's View menu", [&] { host.FlyToViewpoint("东门", false); }, 0},
        {"the Home key", [&] { host.ApplyViewKey(ViewKey::kHome, 600); }, 0},
        {"a plug-in's viewpoint request stopped by Escape",
         [&] {
             std::string vp = "东门";
             Send(code::kFlyToViewpoint, &vp);
             // One step of the clock gets the flight under way, so Escape meets a flight in
             // progress and not just a request.
             host.Advance(50.0);
             host.ApplyViewKey(ViewKey::kStop, 600);
         },
         0},
    };
    for (const Case& c : cases) {
        // Each case starts from the same place, away from the viewpoint and from the starting
        // camera. Otherwise a case would begin where the last one landed and have no way to fly.
        host.camera().LookAt({0, -200, 80}, {0, 0, 0});
        menuReturns = 0;
        c.start();
        FlyToTheEnd(host);
        EXPECT_FALSE(host.Flying()) << c.what;
        EXPECT_EQ(menuReturns, c.continued) << c.what;
    }
    // The command manager is one object for the whole process, so the counting command would stay
    // registered for the tests that run later.
    CZK3DViewCommandManager::GetInstance()->Clear();
}

TEST_F(HostFixture, EscapeOrAMoveStopsAFlightWhereItIsAndItNeverArrives) {
    std::string vp = "东门";
    Send(code::kFlyToViewpoint, &vp);
    host.Advance(10.0);
    // The start was taken at 10.0, so 0.5 s of the 1.5 s have passed. The target is copied next,
    // since the comparison below needs the value at this moment.
    host.Advance(10.5);  // a third of the way
    const Vec3 there = host.camera().target;
    host.ApplyViewKey(ViewKey::kStop, 600);
    EXPECT_FALSE(host.Flying());
    // If the flight has really stopped, this loop ends before its first step. If it were still
    // going, the loop would carry the camera on and the exact comparison below would fail.
    FlyToTheEnd(host);
    EXPECT_EQ(host.camera().target.x, there.x);  // stays where it was stopped
    EXPECT_TRUE(Logged("viewpoint 东门 stopped"));
    EXPECT_FALSE(Logged("viewpoint 东门 arrived"));

    std::string path = "环线";
    Send(code::kFlyThrough, &path);
    host.Advance(20.0);
    host.ApplyViewKey(ViewKey::kZoomIn, 600);  // any camera move: the flight would overwrite it
    EXPECT_FALSE(host.Flying());
    EXPECT_TRUE(Logged("path 环线 stopped"));
    lines.clear();
    host.ApplyViewKey(ViewKey::kStop, 600);  // nothing flies: nothing to stop
    EXPECT_TRUE(lines.empty());
}

TEST_F(HostFixture, KeysMoveTurnAndZoomTheCameraAsTheirNamesSay) {
    const int w = 800, h = 600;
    // How a key's move shows: where the old target lands on the view afterwards, and how the
    // camera's distance, turn and height changed.
    enum Effect {
        kToTheRight,
        kToTheLeft,
        kBelow,
        kAbove,
        kTurned,
        kHigher,
        kLower,
        kNearer,
        kFurther,
        kNone
    };
    // Each key as Qt reports it, with the effect it must have. An effect of kNone means that the
    // key has no view key at all, not that it has one without effect.
    struct Case {
        uint32_t key;
        Effect effect;
    } cases[] = {
        {Key(Qt::Key_Left), kToTheRight},  // the view moves left: what was in the middle is right
        {Key(Qt::Key_Right), kToTheLeft},
        {Key(Qt::Key_Up), kBelow},  // ahead: the old middle comes nearer, lower on the view
        {Key(Qt::Key_Down), kAbove},
        {Key(Qt::Key_Left, Qt::ShiftModifier), kTurned},
        {Key(Qt::Key_Right, Qt::ShiftModifier), kTurned},
        {Key(Qt::Key_Up, Qt::ShiftModifier), kHigher},
        {Key(Qt::Key_Down, Qt::ShiftModifier), kLower},
        {Key(Qt::Key_Plus), kNearer},
        {Key(Qt::Key_Equal), kNearer},
        {Key(Qt::Key_Plus, Qt::KeypadModifier), kNearer},
        {Key(Qt::Key_Minus), kFurther},
        {Key(Qt::Key_Minus, Qt::KeypadModifier), kFurther},
        {Key(Qt::Key_Left, Qt::ControlModifier), kNone},  // the window's shortcuts, not the view's
        {Key(Qt::Key_A), kNone},
        {Key(Qt::Key_Space), kNone},
    };
    for (const Case& c : cases) {
        // Every key starts from one pose, 200 away and 80 above the point it looks at, so the
        // moves do not add up and the old target starts in the middle of the view.
        host.camera().LookAt({0, -200, 80}, {0, 0, 0});
        const Camera before = host.camera();
        std::optional<ViewKey> key = ViewKeyFor(c.key);
        ASSERT_EQ(key.has_value(), c.effect != kNone) << std::hex << c.key;
        if (!key)
            continue;
        host.ApplyViewKey(*key, h);
        const Camera& after = host.camera();
        // The point that was in the middle is projected through the moved camera. Projection can
        // give no result, so that is checked before the coordinates are used.
        std::optional<Projected> old = after.Project(before.target, w, h);
        ASSERT_TRUE(old) << std::hex << c.key;
        switch (c.effect) {
            case kToTheRight:
                // The margin of 20 pixels keeps rounding from passing as a move: in a view 800
                // wide the point must be right of 420, or left of 380 for the opposite key. The
                // other axis may differ by at most one pixel.
                EXPECT_GT(old->x, w / 2 + 20);
                EXPECT_NEAR(old->y, h / 2, 1);
                break;
            case kToTheLeft:
                EXPECT_LT(old->x, w / 2 - 20);
                EXPECT_NEAR(old->y, h / 2, 1);
                break;
            case kBelow:
                // Pixel rows count downwards, so lower on the view is a larger y: beyond 320 in a
                // view 600 high, and under 280 for the opposite key.
                EXPECT_GT(old->y, h / 2 + 20);
                EXPECT_NEAR(old->x, w / 2, 1);
                break;
            case kAbove:
                EXPECT_LT(old->y, h / 2 - 20);
                EXPECT_NEAR(old->x, w / 2, 1);
                break;
            case kTurned:
                // Turning must change the yaw alone: the camera circles its target at the same
                // distance, so that target stays in the middle and would show nothing if
                // projected.
                EXPECT_NE(after.yaw, before.yaw);
                EXPECT_EQ(after.distance, before.distance);
                EXPECT_EQ(after.target.x, before.target.x);
                break;
            case kHigher:
            case kLower:
                EXPECT_EQ(after.pitch > before.pitch, c.effect == kHigher) << std::hex << c.key;
                // The comparison above holds for kLower even when the pitch did not change, since
                // false equals false. This line rules that case out.
                EXPECT_NE(after.pitch, before.pitch);
                break;
            case kNearer:
            case kFurther:
                EXPECT_EQ(after.distance < before.distance, c.effect == kNearer)
                    << std::hex << c.key;
                EXPECT_EQ(after.target.x, before.target.x);
                break;
            case kNone:
                break;
        }
    }
    // Shift+Left and Shift+Right turn opposite ways.
    host.camera().LookAt({0, -200, 80}, {0, 0, 0});
    const double yaw = host.camera().yaw;
    host.ApplyViewKey(ViewKey::kTurnLeft, h);
    const double left = host.camera().yaw - yaw;
    host.camera().LookAt({0, -200, 80}, {0, 0, 0});
    host.ApplyViewKey(ViewKey::kTurnRight, h);
    // The product is below zero just when the two turns have opposite signs. If either key did
    // nothing the product would be zero, and the check would fail too.
    EXPECT_LT(left * (host.camera().yaw - yaw), 0);
}

TEST_F(HostFixture, HomeFliesBackToTheVeryCameraTheSceneStartedWith) {
    const Camera start = host.camera();  // the first viewpoint, 东门
    // These four keys between them change the target, yaw, distance and pitch, so each value
    // compared at the end had to be brought back by the flight.
    for (ViewKey k :
         {ViewKey::kMoveLeft, ViewKey::kTurnRight, ViewKey::kZoomOut, ViewKey::kTiltDown})
        host.ApplyViewKey(k, 600);
    ASSERT_NE(host.camera().yaw, start.yaw);
    host.ApplyViewKey(ViewKey::kHome, 600);
    EXPECT_TRUE(host.Flying());
    FlyToTheEnd(host);
    // The values are compared exactly, not within a tolerance: on arrival the camera must be the
    // stored one, not an interpolated one that comes close to it.
    EXPECT_EQ(host.camera().target.x, start.target.x);
    EXPECT_EQ(host.camera().target.y, start.target.y);
    EXPECT_EQ(host.camera().distance, start.distance);
    EXPECT_EQ(host.camera().yaw, start.yaw);
    EXPECT_EQ(host.camera().pitch, start.pitch);
    EXPECT_TRUE(Logged("home"));
    EXPECT_TRUE(Logged("home arrived"));
}

TEST(IniFlags, ReadAsTheProfileFunctionsReadTheHostsConfigIni) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("Config.ini").toStdString();
    auto write = [&](const QByteArray& bytes) {
        QFile f(QString::fromStdString(path));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    };
    auto utf16 = [](const QString& text) {
        // The mark is given with its length, two bytes. The text's size counts UTF-16 units, not
        // characters, so the emoji in the case below counts as two and doubling the size gives the
        // right number of bytes.
        QByteArray b("\xFF\xFE", 2);
        b.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
        return b;
    };
    struct Case {
        const char* what;
        QByteArray bytes;
        // With the fallback true, an expected false proves that the key was found and read as 0.
        // The rows about another section, a second section of the same name and a missing key
        // expect true because the fallback must come through.
        bool sweep;  // ShowSweepLabel of [Options], read with the fallback true
    } cases[] = {
        {"CR LF", "[UI]\r\nShowSysUI=1\r\n[Options]\r\nShowSweepLabel=0\r\n", false},
        {"LF, case and blanks", "[ options ]\n  showsweeplabel = 0 \n", false},
        {"a lone CR ends a line", "[UI]\rShowSweepLabel=1\r[Options]\rShowSweepLabel=0\r", false},
        {"UTF-8 mark", "\xEF\xBB\xBF[Options]\nShowSweepLabel=0\n", false},
        {"UTF-16LE with its mark",
         utf16(QStringLiteral("[UI]\r\nDefaultUIMenuFolder=小区导航😀\r\n[Options]\r\n"
                              "ShowSweepLabel=0\r\n")),
         false},
        {"only the first section of a name", "[Options]\nOther=1\n[Options]\nShowSweepLabel=0\n",
         true},
        {"the first key of a name", "[Options]\nShowSweepLabel=0\nShowSweepLabel=1\n", false},
        {"another section's key", "[UI]\nShowSweepLabel=0\n[Options]\n", true},
        {"a number as atoi reads it", "[Options]\nShowSweepLabel=  12abc\n", true},
        {"no key", "[Options]\n", true},
    };
    for (const Case& c : cases) {
        write(c.bytes);
        EXPECT_EQ(ReadIniFlag(path, "Options", "ShowSweepLabel", true), c.sweep) << c.what;
    }
    // A file that does not exist gives the fallback as well, here false, so the fallback is seen
    // with both values.
    EXPECT_FALSE(ReadIniFlag(dir.filePath("none.ini").toStdString(), "Options", "X", false));
}

// The plug-in holds its settings folder's lock exclusively while it writes a file (in place,
// where the folder takes no new file): a read waits for it and finds the whole new text, never
// the half-written one.
TEST(IniFlags, AReadWaitsForTheWriterHoldingTheFoldersLock) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("Config.ini").toStdString();
    auto write = [&](const QByteArray& bytes) {
        QFile f(QString::fromStdString(path));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    };
    write("[Options]\nShowSweepLabel=1\n");
    // A lock taken with flock belongs to the open file description, not to the process. So a
    // reader thread that opens the folder for itself has to wait for this lock, although both run
    // in one process.
    const int folder = ::open(dir.path().toLocal8Bit().constData(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(folder, 0);
    ASSERT_EQ(::flock(folder, LOCK_EX), 0);
    write("[Options]\n");  // half written: the key's line not there yet
    // Both the old text and the half-written one would give true, the latter through the fallback.
    // A result of false can just come from the finished file.
    bool sweep = true;
    std::thread reader([&] { sweep = ReadIniFlag(path, "Options", "ShowSweepLabel", true); });
    // Gives the reader time to reach the lock while the file is half written. A reader that starts
    // later finds the finished text, so a slow machine does not make the test fail.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    write("[Options]\nShowSweepLabel=0\n");
    ::flock(folder, LOCK_UN);
    // The whole text was written before the lock was let go. The join comes before the result is
    // read, so the two threads do not touch it at the same time.
    reader.join();
    ::close(folder);
    EXPECT_FALSE(sweep);
}
