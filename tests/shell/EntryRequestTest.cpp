// The entry point's request table, driven in process as the host drives the module.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTranslator>
#include <memory>
#include <string>
#include <vector>

#include "core/HostServices.h"
#include "platform/ResourceSwitch.h"
#include "shell/Lifecycle.h"
#include "shell/QtTranslations.h"
#include "tests/support/FakeHost.h"
#include "tests/support/ScriptedDesktop.h"

namespace xui {
namespace {

using testing::FakeHost;

const std::vector<std::string> kSevenCommands = {
    "ZKMenuEditor",  "ZKCusViewPoint",  "ZKCusPipeLayerSwitch", "ZKCusLabelSwitch",
    "ZKCusPathView", "ZKCusMenuReturn", "ZKCusMakeHole"};
const std::string kListenerLine = "AddListener {FEBF83C6-684D-429F-860B-93D917F4BD59} 0x60000001";

bool Request(uint32_t code, void* reference) {
    zkv3d::EntryRequest request{code, reference};
    return HandleEntryRequest(&request);
}

class EntryRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        CZK3DViewCommandManager::GetInstance()->Clear();
        KeepHostRecord({});
        KeepHostMainWindow(nullptr);
    }
    void TearDown() override {
        // The kept record outlives teardown; it must not point into this test's host.
        Request(zkv3d::kEntryTeardown, nullptr);
        KeepHostRecord({});
        KeepHostMainWindow(nullptr);
        CZK3DViewCommandManager::GetInstance()->Clear();
    }

    testing::ScriptedDesktop desktop_;
    testing::ScopedDesktop scoped_{&desktop_};
    FakeHost host_;
};

TEST_F(EntryRequestTest, VersionIs116BeforeAndAfterInitialisation) {
    uint32_t version = 0;
    EXPECT_TRUE(Request(zkv3d::kEntryVersion, &version));
    EXPECT_EQ(version, 116u);

    zkv3d::HostServiceRecord record = host_.Record();
    ASSERT_TRUE(Request(zkv3d::kEntryInitialise, &record));
    version = 0;
    EXPECT_TRUE(Request(zkv3d::kEntryVersion, &version));
    EXPECT_EQ(version, 116u);
    // Asking for the version touches no host service.
    EXPECT_EQ(host_.Log().Lines(), std::vector<std::string>{kListenerLine});
}

TEST_F(EntryRequestTest, VersionWithoutAReferenceAnswersFalse) {
    EXPECT_FALSE(Request(zkv3d::kEntryVersion, nullptr));
}

TEST_F(EntryRequestTest, RequestsWithoutWorkOrUnknownCodes) {
    struct Case {
        uint32_t code;
        bool answer;
    };
    for (const Case& c : {Case{1, true}, Case{0, false}, Case{5, false}, Case{7, false},
                          Case{0xffffffffu, false}}) {
        uint32_t value = 0;
        EXPECT_EQ(Request(c.code, &value), c.answer) << "code " << c.code;
        EXPECT_EQ(value, 0u) << "code " << c.code;
    }
    EXPECT_FALSE(HandleEntryRequest(nullptr));
    EXPECT_TRUE(host_.Log().Lines().empty());
    EXPECT_TRUE(host_.Commands().empty());
}

TEST_F(EntryRequestTest, InitialiseWithoutAReferenceAnswersFalseAndKeepsNothing) {
    int mainWindow = 0;
    desktop_.SetMainWindow(&mainWindow);
    EXPECT_FALSE(Request(zkv3d::kEntryInitialise, nullptr));
    EXPECT_EQ(HostRecord().messages, nullptr);
    EXPECT_EQ(HostMainWindow(), nullptr);
    EXPECT_TRUE(host_.Log().Lines().empty());
    EXPECT_TRUE(host_.Commands().empty());
}

TEST_F(EntryRequestTest, InitialiseKeepsTheRecordAndMainWindowAndRegistersInOrder) {
    int mainWindow = 0;
    desktop_.SetMainWindow(&mainWindow);
    zkv3d::HostServiceRecord record = host_.Record();
    ASSERT_TRUE(Request(zkv3d::kEntryInitialise, &record));
    // The record is copied: the host's own may go away.
    record = {};

    EXPECT_EQ(HostRecord().messages, &host_.Messages());
    EXPECT_EQ(HostRecord().projectData, &host_.ProjectData());
    EXPECT_EQ(HostRecord().overlay, &host_.Overlay());
    EXPECT_EQ(HostRecord().paths, &host_.Paths());
    EXPECT_EQ(HostMainWindow(), &mainWindow);
    EXPECT_EQ(host_.Log().Lines(), std::vector<std::string>{kListenerLine});
    EXPECT_EQ(host_.Commands(), kSevenCommands);

    ASSERT_EQ(host_.Messages().Listeners().size(), 1u);
    const zkv3d::ListenerRegistration* r = host_.Messages().Listeners()[0];
    EXPECT_EQ(r->id, ListenerId());
    EXPECT_EQ(r->value, 0xafffffffu);
    EXPECT_TRUE(r->text.empty());
    // The listener answers every code, known or not, with true.
    for (uint32_t code : {zkv3d::code::kViewChanged, zkv3d::code::kTick, 0x12345678u}) {
        EXPECT_TRUE(host_.SendEvent(code)) << code;
    }
    EXPECT_TRUE(r->listener->OnReference(nullptr));
    for (const std::string& name : kSevenCommands) {
        EXPECT_TRUE(host_.RunCommand(name, {"甲", "乙"})) << name;
        EXPECT_TRUE(host_.RunCommand(name)) << name;
    }
}

TEST_F(EntryRequestTest, InitialiseWithoutMessageSystemKeepsTheRecordButRegistersNothing) {
    host_.LeaveOut(FakeHost::Service::kMessages);
    zkv3d::HostServiceRecord record = host_.Record();
    EXPECT_TRUE(Request(zkv3d::kEntryInitialise, &record));
    EXPECT_EQ(HostRecord().messages, nullptr);
    EXPECT_EQ(HostRecord().projectData, &host_.ProjectData());
    EXPECT_TRUE(host_.Commands().empty());
    EXPECT_TRUE(host_.Log().Lines().empty());
    // Teardown has no message system to remove the listener from.
    EXPECT_TRUE(Request(zkv3d::kEntryTeardown, nullptr));
    EXPECT_TRUE(host_.Log().Lines().empty());
}

TEST_F(EntryRequestTest, TeardownAsFirstRequestAnswersTrueAndTouchesNothing) {
    EXPECT_TRUE(Request(zkv3d::kEntryTeardown, nullptr));
    EXPECT_TRUE(host_.Log().Lines().empty());
}

TEST_F(EntryRequestTest, TeardownRemovesTheListenerKeepsTheRecordAndAllowsANewStart) {
    zkv3d::HostServiceRecord record = host_.Record();
    ASSERT_TRUE(Request(zkv3d::kEntryInitialise, &record));
    EXPECT_TRUE(Request(zkv3d::kEntryTeardown, nullptr));
    EXPECT_EQ(host_.Log().Lines().back(), "RemoveListener {FEBF83C6-684D-429F-860B-93D917F4BD59}");
    EXPECT_TRUE(host_.Messages().Listeners().empty());
    EXPECT_EQ(HostRecord().messages, &host_.Messages());

    // A later initialisation starts again; the commands replace themselves in place.
    ASSERT_TRUE(Request(zkv3d::kEntryInitialise, &record));
    EXPECT_EQ(host_.Messages().Listeners().size(), 1u);
    EXPECT_EQ(host_.Commands(), kSevenCommands);
}

TEST_F(EntryRequestTest, ASecondInitialiseWithoutTeardownRegistersTheListenerOnce) {
    zkv3d::HostServiceRecord record = host_.Record();
    ASSERT_TRUE(Request(zkv3d::kEntryInitialise, &record));
    ASSERT_TRUE(Request(zkv3d::kEntryInitialise, &record));
    EXPECT_EQ(host_.Log().Lines(), std::vector<std::string>{kListenerLine});
    EXPECT_EQ(host_.Messages().Listeners().size(), 1u);
    EXPECT_EQ(host_.Commands(), kSevenCommands);

    // A record with another message system: the listener is registered there too.
    FakeHost other;
    zkv3d::HostServiceRecord otherRecord = other.Record();
    ASSERT_TRUE(Request(zkv3d::kEntryInitialise, &otherRecord));
    EXPECT_EQ(other.Messages().Listeners().size(), 1u);
    EXPECT_TRUE(Request(zkv3d::kEntryTeardown, nullptr));
    EXPECT_TRUE(other.Messages().Listeners().empty());
    KeepHostRecord({});
}

TEST_F(EntryRequestTest, EveryRequestRestoresTheResourceSelection) {
    const void* before = platform::CurrentResourceModule();
    zkv3d::HostServiceRecord record = host_.Record();
    for (uint32_t code : {3u, 1u, 2u, 7u}) {
        Request(code, code == 3u ? &record : nullptr);
        EXPECT_EQ(platform::CurrentResourceModule(), before) << code;
    }
}

// What Qt's own standard buttons read now (their texts come from this context).
std::string QtButton(const char* source) {
    return QCoreApplication::translate("QPlatformTheme", source).toStdString();
}

// The application the plug-in made in a host without Qt reads Qt's own texts in Chinese while
// the plug-in runs; teardown takes the translation away before the application goes.
TEST_F(EntryRequestTest, QtsOwnTextsReadInChineseWhileThePluginRuns) {
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    zkv3d::HostServiceRecord record = host_.Record();
    ASSERT_TRUE(Request(zkv3d::kEntryInitialise, &record));
    ASSERT_NE(qobject_cast<QApplication*>(QCoreApplication::instance()), nullptr);
    EXPECT_TRUE(QtTranslationsInstalled());
    EXPECT_EQ(QtButton("Cancel"), "取消");
    EXPECT_EQ(QtButton("&Yes"), "是(&Y)");
    EXPECT_EQ(QtButton("&No"), "否(&N)");
    EXPECT_EQ(QtButton("OK"), "确定");
    // The choosers.
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:").toStdString(), "查找范围：");
    EXPECT_EQ(QCoreApplication::translate("QFontDialog", "&Font").toStdString(), "字体(&F)");
    EXPECT_EQ(QCoreApplication::translate("QColorDialog", "Select Color").toStdString(),
              "选择颜色");
    EXPECT_TRUE(Request(zkv3d::kEntryTeardown, nullptr));
    EXPECT_FALSE(QtTranslationsInstalled());
    EXPECT_EQ(QCoreApplication::instance(), nullptr);
}

// In a host's own application the translation is the plug-in's while it runs and leaves with it;
// a missing translation leaves English without an error; a host that translates Qt's texts
// itself keeps its own.
TEST_F(EntryRequestTest, AHostsOwnApplicationGetsTheTranslationOnlyWhileThePluginRuns) {
    static int argc = 1;
    static char name[] = "host";
    static char* argv[] = {name, nullptr};
    auto application = std::make_unique<QApplication>(argc, argv);
    zkv3d::HostServiceRecord record = host_.Record();

    ASSERT_TRUE(Request(zkv3d::kEntryInitialise, &record));
    EXPECT_TRUE(QtTranslationsInstalled());
    EXPECT_EQ(QtButton("Cancel"), "取消");
    EXPECT_TRUE(Request(zkv3d::kEntryTeardown, nullptr));
    EXPECT_FALSE(QtTranslationsInstalled());
    EXPECT_EQ(QCoreApplication::instance(), application.get());
    EXPECT_EQ(QtButton("Cancel"), "Cancel");

    const QTemporaryDir empty;
    EXPECT_FALSE(InstallQtTranslations(empty.path().toStdString()));
    EXPECT_FALSE(QtTranslationsInstalled());
    EXPECT_EQ(QtButton("Cancel"), "Cancel");

    // The host's own translation (here the same file, as any host loads one) stays alone.
    QTranslator hosts;
    ASSERT_TRUE(hosts.load("qtbase_zh_CN", QString::fromStdString(QtTranslationsFolder())));
    QCoreApplication::installTranslator(&hosts);
    ASSERT_TRUE(Request(zkv3d::kEntryInitialise, &record));
    EXPECT_FALSE(QtTranslationsInstalled());
    EXPECT_EQ(QtButton("Cancel"), "取消");
    EXPECT_TRUE(Request(zkv3d::kEntryTeardown, nullptr));
    EXPECT_EQ(QtButton("Cancel"), "取消");
    QCoreApplication::removeTranslator(&hosts);
    KeepHostRecord({});
}

}  // namespace
}  // namespace xui
