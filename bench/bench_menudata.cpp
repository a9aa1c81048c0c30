// Menu data figures, each a ratio against a baseline measured in the same run:
//   LoadFile of a 10,000-item menu (5 levels, 2 actions each, Chinese names) / a bare tinyxml2
//   load of the same file that visits every element and reads every text;
//   WriteXml of that menu / tinyxml2 printing the same document, and the code page 936
//   encoding of the printed document alone / that print;
//   SaveToProject + LoadFromProject of 2,000 menus / of 1,000 menus (linear growth gives 2);
//   ReadXml of an item with 20,000 / 10,000 actions, and LoadFromProject of 2,000 / 1,000
//   records holding menus of one name (linear growth gives 2).
// Every figure against a goal is measured in pairs: a run and its baseline (or the two sizes)
// back to back, 21 times, the median of the pairs' ratios (PairedRuns.h); ReadXml's growth in
// fours, against the same growth of a bare tinyxml2 parse of the same documents. The best of
// five runs of each, interleaved, is printed beside it. The allocator is pinned (SteadyRuns.h).
// What the figures over their goals measured:
//   - WriteXml / bare print (1.9-2.1, and 1.06 some commits before): one run each, and the
//     writer's blocks of megabytes (the printer's buffer as it doubles, the encoded copy) were
//     fresh pages of the kernel in some runs and memory the program held in others, as the
//     allocator's state left them (WriteXml 45 ms in one such run, 25 ms best of five). The
//     benchmark's: it measured the allocator. Best of five it reads 1.01-1.07.
//   - ReadXml of 20,000 actions (2.7-3.3): the product's. The 20,000-action document is over
//     the size (1 MB decoded) above which ReadXml reads in pieces, and its root item has no
//     children to read so; the scanner passed over the whole text five times before it found
//     that out and the parser read the document anyway (10,000 actions were parsed at once).
//     Such a document now goes to the parser at once; the item's list of actions and the set of
//     its pairs are made at their size, the set holds places in the list (SlotIndex) instead of
//     a joined copy of every pair in a node of its own, and a valid text is read where it lies
//     (20,000: 17 -> 10 ms).
//   - ReadXml of 20,000 actions and the project of menus of one name, from one run of the
//     program to the next (2.25-3.85 and 1.3-3.4 best of five), and LoadFile / bare now and
//     then just over its 2: spells of seconds at half speed on this shared machine that fell on
//     the runs of one side. The benchmark's: measured in pairs; the bare parse takes out what
//     the caches add between 1 and 2 MB of text.
#include <benchmark/benchmark.h>
#include <tinyxml2.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/BenchMenu.h"
#include "bench/Figures.h"
#include "bench/PairedRuns.h"
#include "bench/RatioReporter.h"
#include "bench/SteadyRuns.h"
#include "menudata/CMenuData.h"
#include "menudata/CMenuDataListCtrl.h"
#include "menudata/MenuFile.h"
#include "menudata/MenuXml.h"
#include "platform/CodePage.h"
#include "platform/Files.h"

namespace {

using namespace xui;

constexpr int kItems = bench::kMenuItems;
constexpr int kLevels = bench::kMenuLevels;

void MakeMenu(CMenuData* menu, int items) {
    bench::MakeBenchMenu(menu, items);
}

int CountItems(const CMenuItemData& item) {
    int count = 1;
    for (const auto& child : item.children)
        count += CountItems(*child);
    return count;
}

struct Fixture {
    Fixture() {
        MakeMenu(&menu, kItems);
        std::string bytes;
        WriteXml(&bytes, menu, menu.root.get());
        folder = std::filesystem::temp_directory_path() / ("xui-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        file = (folder / "基准菜单.mnu").string();
        platform::WriteFileAtomic(file, bytes);
        size = bytes.size();
        printed.LoadFile(file.c_str());
        tinyxml2::XMLPrinter printer;
        printed.Print(&printer);
        // The file is GBK; what WriteXml prints before its conversion is the same text in UTF-8.
        printedText = platform::GbkToUtf8(
            std::string_view(printer.CStr(), static_cast<size_t>(printer.CStrSize() - 1)));
    }
    ~Fixture() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    CMenuData menu;
    std::filesystem::path folder;
    std::string file;
    size_t size = 0;
    tinyxml2::XMLDocument printed;
    std::string printedText;  // the document as tinyxml2 prints it (UTF-8)
};

Fixture& Data() {
    static Fixture fixture;
    return fixture;
}

size_t Visit(const tinyxml2::XMLElement* element) {
    size_t total = 0;
    for (; element != nullptr; element = element->NextSiblingElement()) {
        if (const char* text = element->GetText())
            total += std::strlen(text);
        total += Visit(element->FirstChildElement());
    }
    return total;
}

void BareParse() {
    tinyxml2::XMLDocument document;
    document.LoadFile(Data().file.c_str());
    benchmark::DoNotOptimize(Visit(document.FirstChildElement()));
}

// False when LoadFile refused the file.
bool LoadMenuFile() {
    CMenuData menu;
    const bool loaded = LoadFile(menu, Data().file, true);
    benchmark::DoNotOptimize(menu.root.get());
    return loaded;
}

void BarePrint() {
    tinyxml2::XMLPrinter printer;
    Data().printed.Print(&printer);
    benchmark::DoNotOptimize(printer.CStrSize());
}

void WriteMenu() {
    std::string bytes;
    WriteXml(&bytes, Data().menu, Data().menu.root.get());
    benchmark::DoNotOptimize(bytes.data());
}

void BM_BareParse(benchmark::State& state) {
    for (auto _ : state)
        BareParse();
}
BENCHMARK(BM_BareParse)->Repetitions(5)->Unit(benchmark::kMillisecond);

void BM_LoadFile(benchmark::State& state) {
    for (auto _ : state) {
        if (!LoadMenuFile())
            state.SkipWithError("LoadFile failed");
    }
}
BENCHMARK(BM_LoadFile)->Repetitions(5)->Unit(benchmark::kMillisecond);

void BM_BarePrint(benchmark::State& state) {
    for (auto _ : state)
        BarePrint();
}
BENCHMARK(BM_BarePrint)->Repetitions(5)->Unit(benchmark::kMillisecond);

void BM_WriteXml(benchmark::State& state) {
    for (auto _ : state)
        WriteMenu();
}
BENCHMARK(BM_WriteXml)->Repetitions(5)->Unit(benchmark::kMillisecond);

// The conversion WriteXml ends with: the printed UTF-8 document encoded as code page 936.
void BM_CodePageEncode(benchmark::State& state) {
    for (auto _ : state) {
        std::string bytes;
        platform::Utf8ToGbk(Data().printedText, &bytes, platform::XmlCharReference);
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_CodePageEncode)->Unit(benchmark::kMillisecond);

// A library of `count` menus of 10 items each.
void MakeLibrary(CMenuDataListCtrl* library, int64_t count) {
    for (int64_t i = 0; i < count; ++i) {
        CMenuData* menu = library->CreateMenu("菜单" + std::to_string(i));
        MakeMenu(menu, 10);
        menu->root->name = "菜单" + std::to_string(i);
    }
}

// The library saved to a project and loaded into a new one.
void RoundTrip(const CMenuDataListCtrl& library) {
    zkv3d::ProjectDataRecord project;
    library.SaveToProject(&project);
    CMenuDataListCtrl loaded;
    loaded.LoadFromProject(project);
    benchmark::DoNotOptimize(loaded.MenuCount());
}

void BM_ProjectRoundTrip(benchmark::State& state) {
    CMenuDataListCtrl library;
    MakeLibrary(&library, state.range(0));
    for (auto _ : state)
        RoundTrip(library);
}
BENCHMARK(BM_ProjectRoundTrip)->Arg(1000)->Arg(2000)->Repetitions(5)->Unit(benchmark::kMillisecond);

// A document whose root item holds `count` different actions.
std::string ManyActions(int64_t count) {
    std::string document =
        "<VexaMenu><Version>100</Version><MenuItems><MenuItem><Name>r</Name><Actions>";
    for (int64_t i = 0; i < count; ++i)
        document += "<Action>视点定位,东门视点" + std::to_string(i) + "</Action>";
    return document + "</Actions></MenuItem></MenuItems></VexaMenu>";
}

// The document read into a fresh menu; false when ReadXml refused it.
bool ReadActions(const std::string& document) {
    CMenuData menu;
    const bool read = ReadXml(document, menu, menu.root.get());
    benchmark::DoNotOptimize(menu.root->actions.size());
    return read;
}

// The same document parsed by tinyxml2 alone, every element visited and every text read.
void BareReadActions(const std::string& document) {
    tinyxml2::XMLDocument parsed;
    parsed.Parse(document.data(), document.size());
    benchmark::DoNotOptimize(Visit(parsed.FirstChildElement()));
}

void BM_ReadActions(benchmark::State& state) {
    const std::string document = ManyActions(state.range(0));
    for (auto _ : state) {
        if (!ReadActions(document))
            state.SkipWithError("ReadXml failed");
    }
}
BENCHMARK(BM_ReadActions)->Arg(10000)->Arg(20000)->Repetitions(5)->Unit(benchmark::kMillisecond);

// A project of `count` records that all hold a menu of one name.
zkv3d::ProjectDataRecord SameNames(int64_t count) {
    CMenuData menu;
    MakeMenu(&menu, 10);
    std::string bytes;
    WriteXml(&bytes, menu, menu.root.get());
    zkv3d::ProjectDataRecord project;
    project.children.resize(static_cast<size_t>(count));
    for (zkv3d::ProjectDataRecord& record : project.children)
        record.buffers.emplace_back(bytes.begin(), bytes.end());
    return project;
}

// The project loaded into an empty library.
void LoadSameNames(const zkv3d::ProjectDataRecord& project) {
    CMenuDataListCtrl loaded;
    loaded.LoadFromProject(project);
    benchmark::DoNotOptimize(loaded.MenuCount());
}

void BM_LoadSameNames(benchmark::State& state) {
    const zkv3d::ProjectDataRecord project = SameNames(state.range(0));
    for (auto _ : state)
        LoadSameNames(project);
}
BENCHMARK(BM_LoadSameNames)->Arg(1000)->Arg(2000)->Repetitions(5)->Unit(benchmark::kMillisecond);

// The figures measured in pairs (PairedRuns.h).
void RegisterPairs() {
    using bench::PairedCase;
    using bench::PairedSide;
    bench::RegisterPairedRatio("LoadFile", [] {
        return PairedCase{{[] { LoadMenuFile(); }, {}, {}}, {[] { BareParse(); }, {}, {}}};
    });
    bench::RegisterPairedRatio("WriteXml", [] {
        return PairedCase{{[] { WriteMenu(); }, {}, {}}, {[] { BarePrint(); }, {}, {}}};
    });
    using bench::GrowthCase;
    using bench::PairedSide;
    bench::RegisterGrowth("ReadActions", [] {
        const auto side = [](int64_t count, bool bare) {
            const auto document = std::make_shared<const std::string>(ManyActions(count));
            if (bare)
                return PairedSide{[document] { BareReadActions(*document); }, {}, {}};
            return PairedSide{[document] { ReadActions(*document); }, {}, {}};
        };
        return GrowthCase{side(10000, false), side(20000, false), side(10000, true),
                          side(20000, true)};
    });
    bench::RegisterGrowth("ProjectRoundTrip", [] {
        const auto side = [](int64_t count) {
            const auto library = std::make_shared<CMenuDataListCtrl>();
            MakeLibrary(library.get(), count);
            return PairedSide{[library] { RoundTrip(*library); }, {}, {}};
        };
        return GrowthCase{side(1000), side(2000), {}, {}};
    });
    bench::RegisterGrowth("LoadSameNames", [] {
        const auto side = [](int64_t count) {
            const auto project = std::make_shared<const zkv3d::ProjectDataRecord>(SameNames(count));
            return PairedSide{[project] { LoadSameNames(*project); }, {}, {}};
        };
        return GrowthCase{side(1000), side(2000), {}, {}};
    });
}

}  // namespace

int main(int argc, char** argv) {
    xui::bench::InitializeSteadyRuns(&argc, argv);
    RegisterPairs();
    std::printf("menu: %d items, %d levels below the root, file %zu bytes\n",
                CountItems(*Data().menu.root) - 1, kLevels, Data().size);
    xui::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    xui::bench::Figures figures;
    figures.Info("LoadFile / bare tinyxml2 parse and visit, best of 5 each",
                 reporter.Ratio("BM_LoadFile", "BM_BareParse"));
    figures.AtMost("LoadFile / bare tinyxml2 parse and visit",
                   reporter.Counter("BM_Paired/LoadFile", "ratio"), 2.0, "in pairs");
    figures.Info("WriteXml / bare tinyxml2 print, best of 5 each",
                 reporter.Ratio("BM_WriteXml", "BM_BarePrint"));
    figures.AtMost("WriteXml / bare tinyxml2 print",
                   reporter.Counter("BM_Paired/WriteXml", "ratio"), 1.5, "in pairs");
    figures.Info("code page encoding / bare tinyxml2 print",
                 reporter.Ratio("BM_CodePageEncode", "BM_BarePrint"));
    figures.Info("project round trip 2,000 / 1,000 menus, best of 5 each",
                 reporter.Ratio("BM_ProjectRoundTrip/2000", "BM_ProjectRoundTrip/1000"));
    figures.AtMost("project round trip 2,000 / 1,000 menus",
                   reporter.Counter("BM_Growth/ProjectRoundTrip", "growth"), 2.3,
                   "linear gives 2; in pairs");
    figures.Info("ReadXml of 20,000 / 10,000 actions, best of 5 each",
                 reporter.Ratio("BM_ReadActions/20000", "BM_ReadActions/10000"));
    figures.Info("ReadXml of 20,000 / 10,000 actions, in pairs",
                 reporter.Counter("BM_Growth/ReadActions", "run"));
    figures.Info("bare tinyxml2 parse of 20,000 / 10,000 actions, in pairs",
                 reporter.Counter("BM_Growth/ReadActions", "bare"));
    figures.AtMost("ReadXml of 20,000 / 10,000 actions, against the bare parse",
                   reporter.Counter("BM_Growth/ReadActions", "growth"), 2.3,
                   "linear gives 2; in fours");
    figures.Info("project of 2,000 / 1,000 menus of one name, best of 5 each",
                 reporter.Ratio("BM_LoadSameNames/2000", "BM_LoadSameNames/1000"));
    figures.AtMost("project of 2,000 / 1,000 menus of one name",
                   reporter.Counter("BM_Growth/LoadSameNames", "growth"), 2.3,
                   "linear gives 2; in pairs");
    figures.Print();
    benchmark::Shutdown();
    return reporter.Complete() ? 0 : 1;
}
