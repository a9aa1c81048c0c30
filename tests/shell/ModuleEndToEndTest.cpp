// The built plug-in module, loaded from an install-like root with dlopen and driven through its
// exported entry point exactly as a host drives it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QObject>
#include <QPointer>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/FakeHost.h"
#include "tests/support/PluginModule.h"

namespace xui {
namespace {

namespace fs = std::filesystem;
using testing::FakeHost;
using testing::PluginModule;

// Compared as a whole list, so the order of registration counts as well as the names.
const std::vector<std::string> kSevenCommands = {
    "ZKMenuEditor",  "ZKCusViewPoint",  "ZKCusPipeLayerSwitch", "ZKCusLabelSwitch",
    "ZKCusPathView", "ZKCusMenuReturn", "ZKCusMakeHole"};
const std::string kListenerId = "{FEBF83C6-684D-429F-860B-93D917F4BD59}";

// A variable that is not set becomes an empty string, since building a std::string from a null
// pointer is undefined. SetUp turns the empty result into a failure.
std::string BuildDir() {
    const char* dir = std::getenv("XUI_BUILD_DIR");
    return dir == nullptr ? std::string() : std::string(dir);
}

// <root>/bin/libZKV3DAppXUI.so copied from the build, as an install lays it out.
class ModuleEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(BuildDir().empty()) << "XUI_BUILD_DIR is not set";
        // mkdtemp writes the final name over the X characters, so the pattern must be a writable
        // string, and each test gets a folder of its own.
        std::string pattern = (fs::temp_directory_path() / "xui-module-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        fs::create_directories(root_ / "bin");
        fs::create_directories(root_ / "Data" / "PublishData" / "UI");
        modulePath_ = (root_ / "bin" / "libZKV3DAppXUI.so").string();
        fs::copy_file(fs::path(BuildDir()) / "bin" / "libZKV3DAppXUI.so", modulePath_);
        // The command list is shared by the whole process, so names left by an earlier test would
        // otherwise spoil the comparisons.
        CZK3DViewCommandManager::GetInstance()->Clear();
    }
    void TearDown() override {
        // The module goes first, while its file and the host it may call still exist.
        module_.Unload();
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    fs::path root_;
    std::string modulePath_;
    // Declared before the module: members are destroyed in reverse order, so the host outlives it.
    FakeHost host_;
    PluginModule module_;
};

TEST_F(ModuleEndToEndTest, RequestsOneToFourAndSevenAsAHostSendsThem) {
    ASSERT_TRUE(module_.Load(modulePath_)) << module_.Error();

    uint32_t version = 0;
    EXPECT_TRUE(module_.RequestVersion(&version));
    EXPECT_EQ(version, 116u);
    EXPECT_TRUE(module_.Call(zkv3d::kEntryNothing, nullptr));
    // Initialisation without a record and the unknown code 7 are both refused. The empty log and
    // command list below show that none of the requests so far touched the host.
    EXPECT_FALSE(module_.Call(zkv3d::kEntryInitialise, nullptr));
    EXPECT_FALSE(module_.Call(7, nullptr));
    EXPECT_TRUE(host_.Log().Lines().empty()) << host_.Log().Text();
    EXPECT_TRUE(host_.Commands().empty());

    zkv3d::HostServiceRecord record = host_.Record();
    ASSERT_TRUE(module_.Initialise(&record));
    // Adding the listener is the only logged host call that initialisation may make.
    EXPECT_EQ(host_.Log().Lines(),
              std::vector<std::string>{"AddListener " + kListenerId + " 0x60000001"});
    EXPECT_EQ(host_.Commands(), kSevenCommands);
    // Reset so that the second check cannot pass on the value left by the first.
    version = 0;
    EXPECT_TRUE(module_.RequestVersion(&version));
    EXPECT_EQ(version, 116u);

    // The module's listener and commands answer from inside the module.
    EXPECT_TRUE(host_.SendEvent(zkv3d::code::kSceneStarted));
    ASSERT_EQ(host_.Messages().Events().size(), 1u);
    EXPECT_EQ(host_.Messages().Events()[0].answers, std::vector<bool>{true});
    EXPECT_TRUE(host_.RunCommand("ZKCusViewPoint", {"东门"}));
    EXPECT_TRUE(host_.RunCommand("ZKCusMenuReturn"));

    EXPECT_TRUE(module_.Teardown());
    EXPECT_EQ(host_.Log().Lines().back(), "RemoveListener " + kListenerId);
    EXPECT_TRUE(host_.Messages().Listeners().empty());
    // The module is torn down but still loaded here, and it keeps refusing an unknown code.
    EXPECT_FALSE(module_.Call(7, nullptr));

    // The host forgets the commands before the module goes, since their callbacks point into it.
    EXPECT_TRUE(module_.Unload()) << module_.Error();
    EXPECT_TRUE(host_.Commands().empty());
    EXPECT_FALSE(host_.RunCommand("ZKMenuEditor"));
}

TEST_F(ModuleEndToEndTest, WithoutMessageSystemNothingIsRegistered) {
    ASSERT_TRUE(module_.Load(modulePath_)) << module_.Error();
    host_.LeaveOut(FakeHost::Service::kMessages);
    zkv3d::HostServiceRecord record = host_.Record();
    // A missing message system is not an error: initialisation answers true but registers no
    // commands, and the teardown finds no listener to remove, so the log stays empty.
    EXPECT_TRUE(module_.Initialise(&record));
    EXPECT_TRUE(host_.Commands().empty());
    EXPECT_TRUE(module_.Teardown());
    EXPECT_TRUE(host_.Log().Lines().empty()) << host_.Log().Text();
}

TEST_F(ModuleEndToEndTest, TeardownFirstThenALaterStartRegistersAgain) {
    ASSERT_TRUE(module_.Load(modulePath_)) << module_.Error();
    // A teardown with nothing initialised must succeed and must not block a later start.
    EXPECT_TRUE(module_.Teardown());
    zkv3d::HostServiceRecord record = host_.Record();
    // The second round uses the same record and must again give each of the seven names once and a
    // single listener, so anything registered twice would show.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(module_.Initialise(&record));
        EXPECT_EQ(host_.Commands(), kSevenCommands);
        EXPECT_EQ(host_.Messages().Listeners().size(), 1u);
        EXPECT_TRUE(module_.Teardown());
        EXPECT_TRUE(host_.Messages().Listeners().empty());
    }
}

// This program runs no Qt application: the module's initialisation makes a QApplication, whose
// events run only on the host's frame tick, and the teardown ends it.
TEST_F(ModuleEndToEndTest, AHostWithoutQtGetsAQApplicationRunOnTicksAndEndedAtTeardown) {
    ASSERT_TRUE(module_.Load(modulePath_)) << module_.Error();
    // The test only means something when no application exists yet; otherwise the one found below
    // need not be the module's.
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    zkv3d::HostServiceRecord record = host_.Record();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(module_.Initialise(&record));
        QCoreApplication* made = QCoreApplication::instance();
        ASSERT_NE(made, nullptr);
        // The class is checked by name, which the QCoreApplication pointer allows without a cast.
        EXPECT_TRUE(made->inherits("QApplication"));
        bool ran = false;
        // A queued call is only posted to the event queue, so `ran` stays false until something
        // processes events.
        QMetaObject::invokeMethod(
            made, [&ran] { ran = true; }, Qt::QueuedConnection);
        // The QPointer turns null once the object is deleted. Outside an event loop a plain
        // processEvents leaves deferred deletions waiting, so this checks that the tick carries
        // them out too.
        QPointer<QObject> later = new QObject;
        later->deleteLater();
        // Any event could have run the queue by mistake; a view change must leave the queued call
        // waiting.
        EXPECT_TRUE(host_.SendEvent(zkv3d::code::kViewChanged));
        EXPECT_FALSE(ran);
        EXPECT_TRUE(host_.SendEvent(zkv3d::code::kTick));
        EXPECT_TRUE(ran);
        EXPECT_TRUE(later.isNull());
        EXPECT_TRUE(module_.Teardown());
        // The application must be gone here, or the second round would find the old one instead of
        // making its own.
        EXPECT_EQ(QCoreApplication::instance(), nullptr);
    }
}

TEST_F(ModuleEndToEndTest, LoadFailuresAreReportedWithTheLoaderText) {
    EXPECT_FALSE(module_.Load((root_ / "bin" / "missing.so").string()));
    EXPECT_NE(module_.Error().find("missing.so"), std::string::npos) << module_.Error();
    EXPECT_FALSE(module_.IsLoaded());

    // A library without the entry point: found, but not a plug-in.
    const std::string tools = BuildDir() + "/bin/libZKV3DOgreAppTools.so";
    // This library exists, so the failure comes from looking up the entry point, and the error
    // names the symbol instead of the file. The module must not count as loaded afterwards.
    EXPECT_FALSE(module_.Load(tools));
    EXPECT_NE(module_.Error().find("ZKV3DAPPEntryPoint"), std::string::npos) << module_.Error();
    EXPECT_FALSE(module_.IsLoaded());
    // Without a module even the request that does nothing answers false, though a loaded module
    // answers it with true.
    EXPECT_FALSE(module_.Call(zkv3d::kEntryNothing, nullptr));
}

}  // namespace
}  // namespace xui
