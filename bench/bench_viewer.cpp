// Viewer figures, ratios against runs measured in the same run:
//   - frames of the 3D view, each the median of 40 frames with the camera turning a little every
//     frame, against the same frame drawn on one thread without antialiasing: the busiest view of
//     the demo (flown to 中心广场, the hole open, labels on, the start-up menu of the real plug-in
//     shown) at 1280 x 800 and 2560 x 1600, a frame where only the overlay changed at 2560 x 1600
//     (the pointer going on and off a button of that menu: its hover picture and its tip shown,
//     then its normal picture again), and a bird's-eye view of a generated city of 3,000 labelled
//     buildings at 1280 x 800; one line a figure ("frame NAME WxH median_ms X bare_ms Y ratio Z"),
//     then each beside its goal;
//   - one host log line of 1 MB and of 2 MB appended to the log panel and drawn (2 MB / 1 MB;
//     at most 2.00 is linear, about 1 when only the shown part of a line is read), and the 1 MB
//     line against a line of 100 characters.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPlainTextEdit>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "bench/CityScene.h"
#include "bench/Figures.h"
#include "bench/Offscreen.h"
#include "bench/RatioReporter.h"
#include "viewer/scene/SceneRenderer.h"
#include "viewer/services/DemoRoot.h"
#include "viewer/services/OverlayPainter.h"
#include "viewer/services/ViewerSession.h"
#include "viewer/window/LogPanelText.h"
#include "viewer/window/ViewFrame.h"
#include "zkv3d/message_codes.h"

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

// The view the plug-in asks for its size: a window of the size the frame has.
struct BenchView : zkv3d::IViewService {
    int width = 1280, height = 800;
    void ViewSize(int* w, int* h) override {
        if (w != nullptr)
            *w = width;
        if (h != nullptr)
            *h = height;
    }
    bool ViewWindow(zkv3d::WindowHandle*) override { return false; }
};

constexpr int kFrames = 40;

double Median(std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    return ms.empty() ? 0.0 : ms[ms.size() / 2];
}

// The median of kFrames frames (after three that are not counted), each in ms.
double MedianFrame(const std::function<void()>& frame) {
    std::vector<double> ms;
    for (int i = 0; i < kFrames + 3; ++i) {
        QElapsedTimer timer;
        timer.start();
        frame();
        if (i >= 3)
            ms.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    return Median(ms);
}

// The pointer going on and off the first button of the on-screen menu, as the menu shows it:
// the button's normal picture hidden and its hover picture (the hidden picture after it, at the
// same place) and its tip shown, and back at the next call. The menu makes a button's three
// pictures together and the tips after every button, in the buttons' order. Empty when the
// overlay shows no such button.
std::function<void()> HoverOfAButton(viewer::OverlayService& overlay) {
    const std::vector<const viewer::OverlayElement*> order = overlay.DrawingOrder();
    const viewer::OverlayElement* normal = nullptr;
    const viewer::OverlayElement* hover = nullptr;
    const viewer::OverlayElement* tip = nullptr;
    for (size_t i = 0; i + 1 < order.size() && hover == nullptr; ++i) {
        const viewer::OverlayElement& a = *order[i];
        const viewer::OverlayElement& b = *order[i + 1];
        if (!a.isText && !a.hidden && !b.isText && b.hidden && a.imageRecord.x == b.imageRecord.x &&
            a.imageRecord.y == b.imageRecord.y)
            normal = &a, hover = &b;
    }
    for (const viewer::OverlayElement* e : order)
        if (tip == nullptr && e->isText && e->hidden)
            tip = e;
    if (hover == nullptr || tip == nullptr)
        return {};
    return [&overlay, normal = normal->id, hover = hover->id, tip = tip->id, on = false]() mutable {
        on = !on;
        overlay.SetElementHidden(normal, on);
        overlay.SetElementHidden(hover, !on);
        overlay.SetElementHidden(tip, !on);
    };
}

struct FrameFigure {
    std::string name;
    int width, height;
    double median, bare, oneThread;
};

// Frames of `host` at width x height, `change` made before each: painted as the view paints
// itself (what the view asks to be painted again), and bare: the scene on one thread, no
// antialiasing, with the overlay.
FrameFigure MeasureFrames(const std::string& name, viewer::SceneHost& host, int width, int height,
                          const std::function<void()>& change) {
    // The window's backing store on a 24-bit X screen.
    QImage screen(width, height, QImage::Format_RGB32);
    auto paint = [&](viewer::ViewFrame& frame) {
        change();
        const QRegion area = frame.ChangedArea(host, width, height, 1.0);
        QPainter p(&screen);
        frame.Paint(p, host, width, height, 1.0, area);
    };
    viewer::ViewFrame frame;
    const double median = MedianFrame([&] { paint(frame); });
    // The same frames painted on the caller's thread alone: what the bands cost without help.
    viewer::ViewFrame alone;
    alone.SetThreads(1);
    const double oneThread = MedianFrame([&] { paint(alone); });
    const double bare = MedianFrame([&] {
        change();
        QPainter p(&screen);
        viewer::RenderScene(p, host.scene(), host.state(), host.camera(), width, height,
                            viewer::OverlayPictureRects(host.overlay(), width, height), false);
        viewer::PaintOverlay(p, host.overlay(), width, height);
    });
    std::printf("frame %s %dx%d median_ms %.2f bare_ms %.2f ratio %.2f\n", name.c_str(), width,
                height, median, bare, median / bare);
    std::fflush(stdout);
    return {name, width, height, median, bare, oneThread};
}

// The frames of the demo and of the city; false when the demo cannot be set up.
bool MeasureAllFrames(xui::bench::Figures* figures) {
    const QString tree = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath("..");
    const QString plugin = QDir(tree).absoluteFilePath("bin/libZKV3DAppXUI.so");
    viewer::DemoRoot demo;
    std::string error;
    if (!demo.Make(tree, plugin, &error)) {
        std::fprintf(stderr, "bench_viewer: no demo: %s\n", error.c_str());
        return false;
    }
    const QString back = QDir::currentPath();
    QDir::setCurrent(demo.BinFolder());
    std::vector<FrameFigure> frames;
    {
        viewer::HostLog log;
        viewer::ViewerSession session(&log);
        viewer::SceneHost& host = session.host();
        BenchView view;
        host.viewSize = [&view](int* w, int* h) { view.ViewSize(w, h); };
        if (!session.LoadPlugin(demo.PluginPath().toStdString(), &error) ||
            (session.StartPlugin(&view), !session.OpenProject(demo.Project(), &error))) {
            std::fprintf(stderr, "bench_viewer: %s\n", error.c_str());
            QDir::setCurrent(back);
            return false;
        }
        // The busiest view: at the square, the hole open, the start-up menu shown.
        host.FlyToViewpoint("中心广场", false);
        host.Advance(0);
        host.Advance(100);
        host.state().hasHole = true;
        host.state().holeCentre = {host.camera().target.x, host.camera().target.y, 0};
        const viewer::Camera start = host.camera();
        auto turn = [&host] { host.camera().yaw += 0.002; };
        for (auto [w, h] : {std::pair(1280, 800), std::pair(2560, 1600)}) {
            view.width = w, view.height = h;
            host.messages().DeliverEvent(zkv3d::code::kViewChanged);
            host.camera() = start;
            frames.push_back(MeasureFrames("busiest", host, w, h, turn));
        }
        host.camera() = start;
        std::function<void()> hover = HoverOfAButton(host.overlay());
        if (!hover) {
            std::fprintf(stderr, "bench_viewer: the start-up menu shows no button with a tip\n");
            QDir::setCurrent(back);
            return false;
        }
        frames.push_back(MeasureFrames("overlay", host, 2560, 1600, hover));
        session.Close();
    }
    QDir::setCurrent(back);
    {
        viewer::HostLog log;
        viewer::SceneHost host(&log);
        host.SetScene(xui::bench::CityScene(3000));
        frames.push_back(
            MeasureFrames("city3000", host, 1280, 800, [&host] { host.camera().yaw += 0.002; }));
    }
    const char* flush = "2.5 ms of the 16.7 left for the flush to the screen";
    const double goals[] = {8.0, 16.7 - 2.5, 1.0, 16.7};
    for (size_t i = 0; i < frames.size(); ++i) {
        const FrameFigure& f = frames[i];
        const std::string label = "frame " + f.name + " " + std::to_string(f.width) + "x" +
                                  std::to_string(f.height) + " median ms";
        figures->AtMost(label, f.median, goals[i], i == 1 ? flush : "");
        figures->Info("  against bare (one thread, no antialiasing)", f.median / f.bare);
        figures->Info("  the same frame on one thread, ms", f.oneThread);
    }
    figures->Info("threads painting bands (cores)", QThread::idealThreadCount());
    return true;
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
    const bool framed = MeasureAllFrames(&figures);
    figures.Print();
    benchmark::Shutdown();
    return reporter.Complete() && framed ? 0 : 1;
}
