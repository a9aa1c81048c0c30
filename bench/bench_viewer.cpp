// Viewer figures, ratios against runs measured in the same run:
//   - one host log line of 1 MB and of 2 MB appended to the log panel and drawn (2 MB / 1 MB;
//     at most 2.00 is linear, about 1 when only the shown part of a line is read), and the 1 MB
//     line against a line of 100 characters.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPlainTextEdit>

#include <cstdio>
#include <string>

#include "bench/Figures.h"
#include "bench/Offscreen.h"
#include "bench/RatioReporter.h"
#include "viewer/window/LogPanelText.h"

namespace {

// The log panel as the viewer's window makes it, shown on the offscreen platform.
struct Panel {
    Panel() {
        edit.setReadOnly(true);
        edit.setMaximumBlockCount(viewer::kLogPanelLines);
        edit.resize(900, 300);
        edit.show();
    }
    QPlainTextEdit edit;
};

void BM_LogPanelLine(benchmark::State& state, Panel* panel) {
    const std::string line =
        "send 0xb0000014 XUI_ViewPoint," + std::string(size_t(state.range(0)), 'x');
    // Every run starts from a full panel, so each append also drops the oldest line.
    panel->edit.clear();
    const QString shown = viewer::LogPanelText(line);
    for (int i = 0; i < viewer::kLogPanelLines; ++i)
        panel->edit.appendPlainText(shown);
    panel->edit.viewport()->repaint();
    for (auto _ : state) {
        panel->edit.appendPlainText(viewer::LogPanelText(line));
        // Laid out and drawn now, as the window's next paint would.
        panel->edit.viewport()->repaint();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}

}  // namespace

int main(int argc, char** argv) {
    xui::bench::DefaultToOffscreen();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Panel panel;
    for (int64_t bytes : {int64_t(100), int64_t(1) << 20, int64_t(2) << 20}) {
        benchmark::RegisterBenchmark("BM_LogPanelLine", BM_LogPanelLine, &panel)
            ->Arg(bytes)
            ->Unit(benchmark::kMicrosecond);
    }
    xui::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const std::string one = "BM_LogPanelLine/" + std::to_string(1 << 20);
    xui::bench::Figures figures;
    figures.AtMost("log panel, a 2 MB / a 1 MB line",
                   reporter.Ratio("BM_LogPanelLine/" + std::to_string(2 << 20), one), 2.3,
                   "linear gives 2");
    figures.Info("log panel, a 1 MB / a 100-character line",
                 reporter.Ratio(one, "BM_LogPanelLine/100"));
    figures.Print();
    benchmark::Shutdown();
    return reporter.Complete() ? 0 : 1;
}
