// Action runner figures, against a baseline measured in the same run: an action list of 1,000
// and of 10,000 actions whose types complete at once (open associated property, menu return),
// run end to end through the fake host's synchronous message system / the same messages sent
// through that message system to a listener that does nothing with them. Also the time per
// action and its growth from 1,000 to 10,000 actions (1.00: linear).
// Growth on long input (2N / N; 2.00 is linear), against the goal 2.3, measured in pairs
// (PairedRuns.h; the best of five runs of each size is printed beside it):
//   - the scene start-up's reading of 20,000 and 40,000 named flash definitions from Config.ini;
//   - one action with a 2 MB and a 4 MB parameter: layer names for the layer switch (every
//     name switched), model names for the flash (started and stepped), one viewpoint name; the
//     host only delivers (BareHost), so the figures are the plug-in's own work.
// Why they grew faster than their input, and what was mended where (perf record and stat):
//   - flash definitions (2.7-3.6): no more work per definition, but more memory touched per
//     definition than the caches of a shared machine hold at 40,000: every definition made
//     nodes of two node-based hash tables (the section's keys, the definitions) and a line of
//     the whole file was kept, and the time went to the loads of the lookups and to malloc, in
//     the same shares at both sizes. The product's code: the section is read in one pass that
//     keeps only its keys, into a NameMap, its values are read where they lie and looked up
//     in the file's order, and the definitions are a NameMap (20,000: 22-36 -> 6 ms; 40,000:
//     50-67 -> 13 ms). What is left of the growth is the two indexes' random places.
//   - layer names (1.2-3.7): two thirds of the time stood on two loads of the layer map's
//     lookup (its bucket, and the node before the wanted one): cache misses in a table of
//     150,000 names; and a string was made for each name. The product's code: names looked up
//     by view in a NameMap, in the order they were first met (4 MB: 35-57 -> 5 ms).
//   - flash models (2.6-3.7): each step copied every model name of the flash (150,000 strings
//     made and freed, the most of it in malloc and page faults: 2,900 page faults a run at
//     2 MB). The product's code: a flash keeps views of its names in one shared text (split
//     once, into the list it keeps), and the completion's text is not copied again for the
//     command-done type (4 MB: 25 -> 4 ms).
//   - all four, and the viewpoint name (copies of the text alone) most: which blocks of
//     megabytes came from the heap and which from fresh pages of the kernel changed with the
//     allocator's state left by the runs before. The benchmark's: the allocator is pinned and
//     the runs of the sizes interleaved (SteadyRuns.h), so that part measured the allocator;
//     a whole run now faults in 5,000-10,000 pages, not 640,000-780,000.
//   - all four, from one run of the program to the next (1.2-4.2 best of five, with the
//     figure over its goal in one run and under it in the next): this machine runs at half
//     speed for spells of seconds (its cores are shared with others' work), and a spell that
//     fell on the five runs of one size moved the figure by up to twice. The benchmark's: each
//     figure is the median of 21 pairs, the two sizes run back to back.
//   - the long parameters, and the viewpoint name most: at 4 MB a run reads and writes about
//     20 MB (the text's copies: the action, its command text, the parameter, the completion),
//     at 2 MB 10 MB, and between the two a text's copies outgrow the part of the shared cache
//     this machine gets: a plain chain of five 2 MB / 4 MB copies with no allocation grows 2.3
//     to 9.8 here, on an idle machine. That is the machine's; the figure is the run's growth
//     against the growth of its bare messages (the same texts made and sent with nothing of the
//     plug-in between), measured in fours.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "actions/ActionEvents.h"
#include "actions/CCustomCmdCtrl.h"
#include "bench/Figures.h"
#include "bench/PairedRuns.h"
#include "bench/RatioReporter.h"
#include "bench/SteadyRuns.h"
#include "core/FileFunctions.h"
#include "core/HostServices.h"
#include "tests/support/FakeHost.h"
#include "tests/support/ScriptedDesktop.h"
#include "zkv3d/message_system.h"
#include "zkv3d/object_visibility.h"

namespace {

// A throw-away install root whose bin/ is the working folder (the registry's settings go to
// ..\Data\ZKV3DAppXUI.ini).
class BenchRoot {
public:
    BenchRoot() {
        root_ = std::filesystem::temp_directory_path() / ("xui-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(root_ / "Data");
        std::filesystem::create_directories(root_ / "bin");
        old_ = std::filesystem::current_path();
        std::filesystem::current_path(root_ / "bin");
    }
    ~BenchRoot() {
        std::filesystem::current_path(old_);
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

private:
    std::filesystem::path root_;
    std::filesystem::path old_;
};

// The plug-in's listener road for command texts; `bare` receives and drops everything.
class Listener : public IListenerEvent {
public:
    explicit Listener(bool bare) : bare_(bare) {
        registration_.id = xui::ListenerId();
        registration_.channels = {zkv3d::code::kChannel};
        registration_.listener = this;
    }
    zkv3d::ListenerRegistration* Registration() { return &registration_; }
    bool OnEvent(zkv3d::MessageRecord* message) override {
        if (bare_ || message->code != zkv3d::code::kCommandText || message->payload == nullptr)
            return true;
        // As the plug-in's listener does: the text is read where it lies.
        xui::ReceiveCommandText(*zkv3d::PayloadText(*message));
        return true;
    }
    bool OnReference(void*) override { return true; }

private:
    bool bare_;
    zkv3d::ListenerRegistration registration_;
};

// One host per benchmark, its record kept for the plug-in's code.
struct Host {
    explicit Host(bool bare) : listener(bare) {
        xui::KeepHostRecord(host.Record());
        host.Messages().AddListener(listener.Registration());
    }
    ~Host() {
        xui::GetActionRegistry(true);
        host.Messages().RemoveListener(listener.Registration());
        xui::KeepHostRecord({});
    }
    // The host's records grow with every message; emptied between runs, outside the timing.
    void Forget() {
        host.Log().Clear();
        host.Messages().ClearRecords();
    }
    xui::testing::FakeHost host;
    Listener listener;
};

std::string ActionList(int count) {
    std::string list;
    for (int i = 0; i < count; ++i) {
        list += i % 2 == 0 ? "打开关联属性,场景.建筑." + std::to_string(i) + ";"
                           : std::string("返回上级菜单,无需参数;");
    }
    return list;
}

void BM_RunActionList(benchmark::State& state) {
    const int count = int(state.range(0));
    Host h(false);
    const std::string list = ActionList(count);
    CCustomCmdCtrl* registry = xui::GetActionRegistry();
    for (auto _ : state) {
        registry->RunActionList(list);
        state.PauseTiming();
        if (registry->Next() != count)
            state.SkipWithError("the run stopped early");
        h.Forget();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_RunActionList)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The messages of the same run, sent as the plug-in sends them (command text, host request,
// completion), each delivered to a listener that does nothing.
void BM_BareSends(benchmark::State& state) {
    const int count = int(state.range(0));
    Host h(true);
    std::vector<std::vector<std::pair<uint32_t, std::string>>> messages(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        auto& m = messages[size_t(i)];
        if (i % 2 == 0) {
            const std::string model = "场景.建筑." + std::to_string(i);
            m = {{zkv3d::code::kCommandText, "XUI_OpenProperty," + model},
                 {zkv3d::code::kOpenProperty, "OpenProperty," + model},
                 {zkv3d::code::kCommandText, "XUI_AppCmdDone,XUI_OpenProperty," + model}};
        } else {
            m = {{zkv3d::code::kCommandText, "XUI_MenuReturn,无需参数"},
                 {zkv3d::code::kCommandText, "XUI_AppCmdDone,XUI_MenuReturn,无需参数"}};
        }
    }
    for (auto _ : state) {
        for (const auto& action : messages) {
            for (const auto& [code, text] : action)
                xui::SendTextToHost(code, xui::ListenerId(), text);
        }
        state.PauseTiming();
        h.Forget();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_BareSends)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Config.ini with `count` named flash definitions, all listed in "ItemList".
void WriteFlashDefinitions(int count) {
    std::string list;
    std::string lines;
    for (int i = 0; i < count; ++i) {
        const std::string name = "闪烁" + std::to_string(i);
        list += (i == 0 ? "" : ",") + name;
        lines += name + "=场景.建筑." + std::to_string(i) + ",2.5\r\n";
    }
    std::FILE* file = std::fopen("Config.ini", "wb");
    const std::string text = "\xEF\xBB\xBF[Flash]\r\nItemList=" + list + "\r\n" + lines;
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
}

void BM_FlashDefinitions(benchmark::State& state) {
    WriteFlashDefinitions(int(state.range(0)));
    for (auto _ : state)
        xui::ReadFlashDefinitions();
    state.SetItemsProcessed(state.iterations() * state.range(0));
    std::remove("Config.ini");
}
BENCHMARK(BM_FlashDefinitions)
    ->Arg(20000)
    ->Arg(40000)
    ->Repetitions(5)
    ->Unit(benchmark::kMillisecond);

// The kinds of long parameter, by the benchmark's first argument.
enum LongKind { kLayerNames, kFlashModels, kViewpointName };
const char* const kLongKindNames[] = {"layer names", "flash models", "viewpoint name"};

// One action of about `bytes` bytes of parameter.
std::string LongAction(LongKind kind, size_t bytes) {
    std::string action = kind == kLayerNames    ? "图层开关,图层"
                         : kind == kFlashModels ? "闪烁模型,1,10"
                                                : "移动到视点,";
    if (kind == kViewpointName) {
        action.append(bytes, 'v');
        return action + ";";
    }
    for (int i = 0; action.size() < bytes; ++i)
        action += ",场景.图层." + std::to_string(i);
    return action + ";";
}

// The host of the long parameters, kept to delivering: a message system that hands each message
// to its listeners at once and keeps nothing, and a visibility service that takes every name.
// The fake host's log lines and records copy every text of megabytes once more, so their
// figures would be the fake host's as much as the plug-in's.
class BareMessages : public zkv3d::IMessageSystem {
public:
    bool Send(zkv3d::MessageRecord* message, void**) override {
        // A copy: a listener may come or go during the delivery.
        const std::vector<zkv3d::ListenerRegistration*> listeners = listeners_;
        for (zkv3d::ListenerRegistration* registration : listeners)
            registration->listener->OnEvent(message);
        return true;
    }
    void AddListener(zkv3d::ListenerRegistration* registration) override {
        listeners_.push_back(registration);
    }
    void RemoveListener(zkv3d::ListenerRegistration* registration) override {
        std::erase_if(listeners_, [&](const zkv3d::ListenerRegistration* r) {
            return r->id == registration->id;
        });
    }

private:
    std::vector<zkv3d::ListenerRegistration*> listeners_;
};

class BareVisibility : public zkv3d::IObjectVisibilityService {
public:
    bool SetObjectHidden(const std::string&, bool, bool) override { return true; }
};

struct BareHost {
    BareHost() : listener(false) {
        record.messages = &messages;
        record.visibility = &visibility;
        xui::KeepHostRecord(record);
        messages.AddListener(listener.Registration());
    }
    ~BareHost() {
        xui::GetActionRegistry(true);
        messages.RemoveListener(listener.Registration());
        xui::KeepHostRecord({});
    }
    BareMessages messages;
    BareVisibility visibility;
    zkv3d::HostServiceRecord record;
    Listener listener;
};

void BM_LongParameter(benchmark::State& state) {
    const auto kind = LongKind(state.range(0));
    // The flashes' clock is the desktop's: each run's flash is made to end between the runs.
    xui::testing::ScriptedDesktop desktop;
    xui::testing::ScopedDesktop scoped(&desktop);
    BareHost h;
    const std::string list = LongAction(kind, size_t(state.range(1)));
    CCustomCmdCtrl* registry = xui::GetActionRegistry();
    // Every run does the same work: the flash a run started has ended (its ten seconds passed)
    // before the next starts, so a step steps that flash alone; and the list runs once untimed,
    // so every timed run switches every layer (a first run only remembers the names it meets,
    // which made the first size's best run a cheaper kind of work than the second's).
    const auto settle = [&] {
        if (kind == kFlashModels) {
            desktop.AdvanceMilliseconds(11'000);
            xui::StepFlashes();
        }
    };
    registry->RunActionList(list);
    settle();
    for (auto _ : state) {
        registry->RunActionList(list);
        if (kind == kFlashModels)
            xui::StepFlashes();
        state.PauseTiming();
        settle();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(1));
}
BENCHMARK(BM_LongParameter)
    ->ArgsProduct({{kLayerNames, kFlashModels, kViewpointName}, {2 << 20, 4 << 20}})
    ->Repetitions(5)
    ->Unit(benchmark::kMillisecond);

// The baseline of each long action: the messages and host calls its run makes, made from the
// same list and sent to a bare message system and visibility service of their own, with nothing
// of the plug-in in between. The action is taken out of the list (a copy), and its command text
// made (a copy) and sent; the parameter is taken out of the command text (a copy, as a type's
// run takes its own); the host gets what the kind asks of it: every name's visibility (layer
// names), every model's visibility at the start and at one step (flash models), the fly-to
// text (viewpoint name, whose completion comes from the host when the flight arrives); and the
// completion names the type and its parameter (a copy). Each text is made once, at its size.
// What the plug-in adds to these (its queue, its lookups, its bookkeeping) is what the run's
// growth against it measures.
class BareMessagesOfLong {
public:
    BareMessagesOfLong() { messages_.AddListener(listener_.Registration()); }
    ~BareMessagesOfLong() { messages_.RemoveListener(listener_.Registration()); }

    void Run(LongKind kind, const std::string& list) {
        const char* const key = kind == kLayerNames    ? "XUI_OpenLayerSwitch"
                                : kind == kFlashModels ? "XUI_CycleFlash"
                                                       : "XUI_ViewPoint";
        const std::string action(list.data(), list.size() - 1);
        const std::string_view rest = std::string_view(action).substr(action.find(','));
        std::string command;
        command.reserve(std::strlen(key) + rest.size());
        command.append(key).append(rest);
        std::string parameter(rest.substr(1));
        Send(zkv3d::code::kCommandText, std::move(command));
        const std::string_view names = std::string_view(parameter).substr(
            kind == kFlashModels ? parameter.find(',', parameter.find(',') + 1) + 1
                                 : parameter.find(',') + 1);
        if (kind == kLayerNames) {
            Hide(names, false);
        } else if (kind == kFlashModels) {
            Hide(names, false);
            Hide(names, true);
        } else {
            // The host completes a flight when it arrives: no completion here.
            Send(zkv3d::code::kFlyToViewpoint, std::move(parameter));
            return;
        }
        std::string completion;
        completion.reserve(32 + parameter.size());
        completion.append("XUI_AppCmdDone,").append(key).append(",").append(parameter);
        Send(zkv3d::code::kCommandText, std::move(completion));
    }

private:
    void Send(uint32_t code, std::string text) {
        zkv3d::MessageRecord message = xui::MakeMessage(code, xui::ListenerId(), &text);
        messages_.Send(&message, nullptr);
    }
    void Hide(std::string_view names, bool hidden) {
        std::string name;
        for (const std::string_view piece : xui::SplitTextViews(',', names)) {
            name.assign(piece);
            visibility_.SetObjectHidden(name, hidden, true);
        }
    }
    BareMessages messages_;
    BareVisibility visibility_;
    Listener listener_{true};
};

void BM_BareLongParameter(benchmark::State& state) {
    const auto kind = LongKind(state.range(0));
    BareMessagesOfLong bare;
    const std::string list = LongAction(kind, size_t(state.range(1)));
    for (auto _ : state)
        bare.Run(kind, list);
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(1));
}
BENCHMARK(BM_BareLongParameter)
    ->ArgsProduct({{kLayerNames, kFlashModels, kViewpointName}, {2 << 20, 4 << 20}})
    ->Repetitions(5)
    ->Unit(benchmark::kMillisecond);

// The growth figures, measured in pairs (PairedRuns.h).
void RegisterGrowths() {
    using xui::bench::GrowthCase;
    using xui::bench::PairedSide;
    xui::bench::RegisterGrowth("FlashDefinitions", [] {
        // The two sizes take turns at the one Config.ini.
        const auto side = [](int count) {
            return PairedSide{
                [] { xui::ReadFlashDefinitions(); }, [count] { WriteFlashDefinitions(count); }, {}};
        };
        return GrowthCase{side(20000), side(40000), {}, {}};
    });
    for (const LongKind kind : {kLayerNames, kFlashModels, kViewpointName}) {
        xui::bench::RegisterGrowth("LongParameter/" + std::to_string(kind), [kind] {
            struct Shared {
                xui::testing::ScriptedDesktop desktop;
                xui::testing::ScopedDesktop scoped{&desktop};
                BareHost host;
            };
            const auto shared = std::make_shared<Shared>();
            const auto bare = std::make_shared<BareMessagesOfLong>();
            const auto bareSide = [kind, bare](size_t bytes) {
                const auto list = std::make_shared<const std::string>(LongAction(kind, bytes));
                return PairedSide{[kind, bare, list] { bare->Run(kind, *list); }, {}, {}};
            };
            const auto side = [kind, shared](size_t bytes) {
                const auto list = std::make_shared<const std::string>(LongAction(kind, bytes));
                // As in BM_LongParameter: the flash a run started has ended before the next.
                const auto settle = [kind, shared] {
                    if (kind == kFlashModels) {
                        shared->desktop.AdvanceMilliseconds(11'000);
                        xui::StepFlashes();
                    }
                };
                return PairedSide{
                    [kind, list] {
                        xui::GetActionRegistry()->RunActionList(*list);
                        if (kind == kFlashModels)
                            xui::StepFlashes();
                    },
                    // Each size's spell starts from a registry that met only its own list, once.
                    [list, settle] {
                        xui::GetActionRegistry(true);
                        xui::GetActionRegistry()->RunActionList(*list);
                        settle();
                    },
                    settle};
            };
            return GrowthCase{side(2 << 20), side(4 << 20), bareSide(2 << 20), bareSide(4 << 20)};
        });
    }
}

}  // namespace

int main(int argc, char** argv) {
    xui::bench::InitializeSteadyRuns(&argc, argv);
    BenchRoot root;
    RegisterGrowths();
    xui::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    xui::bench::Figures figures;
    for (int count : {1000, 10000}) {
        const std::string run = "BM_RunActionList/" + std::to_string(count);
        const std::string actions = std::to_string(count) + " actions: ";
        figures.Info(actions + "us per action", reporter.Seconds(run) / count * 1e6);
        figures.Info(actions + "run / bare sends of its messages",
                     reporter.Ratio(run, "BM_BareSends/" + std::to_string(count)));
    }
    figures.Info("time per action, 10,000 / 1,000 actions",
                 reporter.Ratio("BM_RunActionList/10000", "BM_RunActionList/1000") / 10,
                 "linear gives 1");
    figures.Info("flash definitions read at scene start-up, 40,000 / 20,000, best of 5 each",
                 reporter.Ratio("BM_FlashDefinitions/40000", "BM_FlashDefinitions/20000"));
    figures.AtMost("flash definitions read at scene start-up, 40,000 / 20,000",
                   reporter.Counter("BM_Growth/FlashDefinitions", "growth"), 2.3,
                   "linear gives 2; in pairs");
    for (int kind : {kLayerNames, kFlashModels, kViewpointName}) {
        const std::string sizes = std::to_string(kind) + "/";
        const std::string big = sizes + std::to_string(4 << 20);
        const std::string small = sizes + std::to_string(2 << 20);
        const std::string what =
            std::string("one action of 4 MB / 2 MB of ") + kLongKindNames[kind];
        const double run = reporter.Ratio("BM_LongParameter/" + big, "BM_LongParameter/" + small);
        const double bare =
            reporter.Ratio("BM_BareLongParameter/" + big, "BM_BareLongParameter/" + small);
        const std::string growth = "BM_Growth/LongParameter/" + std::to_string(kind);
        figures.Info(what + ", best of 5 each", run);
        figures.Info(what + ", its bare messages, best of 5 each", bare);
        figures.Info(what + ", in pairs", reporter.Counter(growth, "run"));
        figures.Info(what + ", its bare messages, in pairs", reporter.Counter(growth, "bare"));
        figures.AtMost(what + ", against its bare messages", reporter.Counter(growth, "growth"),
                       2.3, "linear gives 2; in fours");
    }
    figures.Print();
    benchmark::Shutdown();
    return reporter.Complete() ? 0 : 1;
}
