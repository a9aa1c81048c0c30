// zkv3d-testhost: loads a plug-in module into the fake host the way a host does and prints what
// it registered. Usage: zkv3d-testhost [module path] (default: libZKV3DAppXUI.so beside itself).
// The host runs no Qt of its own, so it also shows the Qt application the plug-in makes for its
// windows, and that the application's events run on the host's frame ticks.
#include <QCoreApplication>

#include <cstdio>
#include <string>

#include <unistd.h>

#include <climits>
#include <vector>

#include "tests/support/FakeHost.h"
#include "tests/support/PluginModule.h"
#include "zkv3d/message_codes.h"

namespace {

// The folder of the running program ("." when it cannot be found).
std::string ProgramFolder() {
    std::vector<char> buffer(PATH_MAX);
    for (;;) {
        const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0)
            return ".";
        if (static_cast<size_t>(n) < buffer.size()) {
            const std::string path(buffer.data(), static_cast<size_t>(n));
            const size_t slash = path.rfind('/');
            return slash == std::string::npos ? "." : path.substr(0, slash);
        }
        buffer.resize(buffer.size() * 2);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 2) {
        std::fprintf(stderr, "usage: %s [plug-in module]\n", argv[0]);
        return 2;
    }
    const std::string path =
        argc == 2 ? std::string(argv[1]) : ProgramFolder() + "/libZKV3DAppXUI.so";

    xui::testing::FakeHost host;
    xui::testing::PluginModule module;
    if (!module.Load(path)) {
        std::fprintf(stderr, "zkv3d-testhost: cannot load the plug-in module %s: %s\n",
                     path.c_str(), module.Error().c_str());
        return 1;
    }
    std::printf("module: %s\n", path.c_str());

    uint32_t version = 0;
    if (!module.RequestVersion(&version)) {
        std::fprintf(stderr, "zkv3d-testhost: the module refused request 4 (interface version)\n");
        return 1;
    }
    std::printf("interface version: %u\n", version);

    zkv3d::HostServiceRecord record = host.Record();
    if (!module.Initialise(&record)) {
        std::fprintf(stderr, "zkv3d-testhost: the module refused request 3 (initialise)\n");
        return 1;
    }
    for (zkv3d::ListenerRegistration* r : host.Messages().Listeners()) {
        std::string channels;
        for (uint32_t c : r->channels) {
            if (!channels.empty())
                channels += ",";
            channels += xui::testing::CodeText(c);
        }
        std::printf("listener: %s channels %s\n", xui::testing::GuidText(r->id).c_str(),
                    channels.c_str());
    }
    const std::vector<std::string> commands = host.Commands();
    std::printf("commands: %zu\n", commands.size());
    for (size_t i = 0; i < commands.size(); ++i) {
        std::printf("  %zu. %s\n", i + 1, commands[i].c_str());
    }

    QCoreApplication* app = QCoreApplication::instance();
    std::printf("qt application: %s\n", app == nullptr ? "none"
                                        : app->inherits("QApplication")
                                            ? "QApplication"
                                            : app->metaObject()->className());
    if (app != nullptr) {
        // A call queued on the application runs once the plug-in pumps its events.
        int runs = 0;
        QMetaObject::invokeMethod(
            app, [&runs] { ++runs; }, Qt::QueuedConnection);
        const int kTicks = 3;
        for (int tick = 0; tick < kTicks; ++tick) {
            host.SendEvent(zkv3d::code::kTick);
            if (tick + 1 < kTicks)
                QMetaObject::invokeMethod(
                    app, [&runs] { ++runs; }, Qt::QueuedConnection);
        }
        std::printf("qt events run on ticks: %d of %d\n", runs, kTicks);
    }

    const bool tornDown = module.Teardown();
    std::printf("teardown: %s\n", tornDown ? "true" : "false");
    std::printf("qt application after teardown: %s\n",
                QCoreApplication::instance() == nullptr ? "none" : "still there");
    if (!module.Unload()) {
        std::fprintf(stderr, "zkv3d-testhost: %s\n", module.Error().c_str());
        return 1;
    }
    return tornDown ? 0 : 1;
}
