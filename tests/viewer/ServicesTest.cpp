// The host's services as a plug-in meets them: the message system, visibility, pipe classes,
// project data and the requests the built-in actions make.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include "viewer/GuidText.h"
#include "viewer/SceneHost.h"
#include "viewer/SceneJson.h"
#include "zkv3d/message_codes.h"

using namespace viewer;
namespace code = zkv3d::code;

namespace {

// A listener that runs a function for every message.
struct FnListener : IListenerEvent {
    std::function<void(zkv3d::MessageRecord*)> fn;
    zkv3d::ListenerRegistration reg;
    explicit FnListener(std::function<void(zkv3d::MessageRecord*)> f) : fn(std::move(f)) {
        reg.id = NewGuid();
        reg.channels = {code::kChannel};
        reg.listener = this;
    }
    bool OnEvent(zkv3d::MessageRecord* m) override {
        fn(m);
        return true;
    }
    bool OnReference(void*) override { return true; }
};

struct HostFixture : ::testing::Test {
    HostLog log;
    std::vector<std::string> lines;
    SceneHost host{&log};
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
        host.SetScene(std::move(s));
        lines.clear();
    }
    void Send(uint32_t c, std::string* text) {
        zkv3d::MessageRecord m = MessageSystem::MakeMessage(c, text);
        EXPECT_TRUE(host.messages().Send(&m, nullptr));
    }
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
    deaf.reg.channels = {0x12345678};
    host.messages().AddListener(&first.reg);
    host.messages().AddListener(&second->reg);
    host.messages().AddListener(&deaf.reg);

    lines.clear();
    std::string text = "XUI_ViewPoint,东门";
    Send(code::kCommandText, &text);
    EXPECT_EQ(seen, (std::vector<std::string>{"first XUI_ViewPoint,东门",
                                              "first XUI_AppCmdDone,XUI_ViewPoint,东门",
                                              "second XUI_AppCmdDone,XUI_ViewPoint,东门",
                                              "first sent", "second XUI_ViewPoint,东门"}));
    EXPECT_EQ(lines[0], "send 0xb0000014 XUI_ViewPoint,东门");
    EXPECT_EQ(lines[1], "send 0xb0000014 XUI_AppCmdDone,XUI_ViewPoint,东门");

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
    host.messages().AddListener(&remover.reg);
    host.messages().AddListener(&victim.reg);
    host.messages().DeliverEvent(code::kTick);
    host.messages().DeliverEvent(code::kTick);
    EXPECT_EQ(seen, (std::vector<std::string>{"remover", "remover"}));
    host.messages().RemoveListener(&remover.reg);
}

TEST_F(HostFixture, ObjectsAndLayersAreHiddenByFullPathNames) {
    zkv3d::HostServiceRecord r = host.ServiceRecord(nullptr);
    const SceneObject& b = *host.scene().FindObject("场景.建筑.1号楼");
    EXPECT_TRUE(r.visibility->SetObjectHidden("场景.建筑", true, true));
    EXPECT_FALSE(host.state().IsShown(b));
    EXPECT_TRUE(r.visibility->SetObjectHidden("场景.建筑", false, true));
    EXPECT_TRUE(host.state().IsShown(b));
    EXPECT_TRUE(r.visibility->SetObjectHidden("场景.建筑.1号楼", true, true));
    EXPECT_FALSE(host.state().IsShown(b));
    EXPECT_TRUE(r.visibility->SetObjectHidden("场景", false, true));
    EXPECT_FALSE(host.state().IsShown(b));  // the object's own flag still hides it
    EXPECT_FALSE(r.visibility->SetObjectHidden("场景.建筑.9号楼", true, true));
    EXPECT_EQ(lines, (std::vector<std::string>{"hidden 场景.建筑 1", "hidden 场景.建筑 0",
                                               "hidden 场景.建筑.1号楼 1", "hidden 场景 0",
                                               "hidden 场景.建筑.9号楼 1 unknown"}));
}

TEST_F(HostFixture, PipeClassTableAndGridLayerStates) {
    zkv3d::PipeClassTable table{{"旧", {"x"}}};
    zkv3d::MessageRecord m = MessageSystem::MakeMessage(code::kPipeClassTable, &table);
    host.messages().Send(&m, nullptr);
    EXPECT_EQ(table, (zkv3d::PipeClassTable{{"电力", {"场景.管线.电力", "场景.管线.电信"}}}));
    EXPECT_TRUE(Logged("pipeclasses 1"));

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
    GuidFromText("{1D626B4F-9717-403B-9BE5-BC3D6BF41F3B}", &ask.id);
    EXPECT_FALSE(r.projectData->ReadData(&ask));
    zkv3d::ProjectDataRecord write = ask;
    write.name = "界面菜单数据";
    write.children.resize(2);
    write.children[1].buffers = {{'<', 'a', '/', '>'}};
    r.projectData->WriteData(&write);
    write.children.resize(1);
    r.projectData->WriteData(&write);  // replaces, never duplicates
    ASSERT_EQ(host.projectData().Records().size(), 1u);
    EXPECT_TRUE(r.projectData->ReadData(&ask));
    EXPECT_EQ(ask.children.size(), 1u);
    EXPECT_EQ(lines.back(), "projectdata read {1D626B4F-9717-403B-9BE5-BC3D6BF41F3B} 1");
}

TEST_F(HostFixture, RequestsOfTheBuiltInActions) {
    std::string vp = "东门";
    Send(code::kFlyToViewpoint, &vp);
    EXPECT_TRUE(Logged("viewpoint 东门"));
    EXPECT_TRUE(host.Flying());
    host.Advance(10.0);
    host.Advance(12.0);  // 2 s later the 1.5 s flight has arrived
    EXPECT_FALSE(host.Flying());
    EXPECT_TRUE(Logged("viewpoint 东门 arrived"));
    EXPECT_NEAR(host.camera().target.x, 50, 1e-6);

    std::string bad = "东门,西门";
    Send(code::kFlyToViewpoint, &bad);
    EXPECT_TRUE(Logged("viewpoint 东门,西门 unknown"));

    std::string path = "环线";
    Send(code::kFlyThrough, &path);
    EXPECT_TRUE(Logged("path 环线"));

    std::string name;
    const SceneObject* shown = nullptr;
    host.onProperty = [&](const std::string& n, const SceneObject* o) { name = n, shown = o; };
    std::string prop = "OpenProperty,场景.建筑.1号楼";
    Send(code::kOpenProperty, &prop);
    EXPECT_EQ(name, "场景.建筑.1号楼");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->properties[0].second, "3");
    EXPECT_TRUE(Logged("property 场景.建筑.1号楼"));

    std::string hole = "CreateHole";
    Send(code::kCommandText, &hole);
    EXPECT_TRUE(host.state().hasHole);
    EXPECT_TRUE(Logged("hole"));
}

TEST_F(HostFixture, LabelSettingsAreReadFromConfigIni) {
    QTemporaryDir dir;
    QFile f(dir.filePath("Config.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[ui]\r\nShowSysUI=1\r\n[options]\r\nshowsweeplabel = 0\r\nShowOtherLabel=1\r\n");
    f.close();
    host.configPath = dir.filePath("Config.ini").toStdString();
    Send(code::kLabelSettingsChanged, nullptr);
    EXPECT_FALSE(host.state().showSweepLabels);
    EXPECT_TRUE(host.state().showOtherLabels);
    EXPECT_EQ(lines.back(), "labels 0 1");
}
