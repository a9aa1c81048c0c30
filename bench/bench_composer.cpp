// Composer figure, a ratio against a baseline measured in the same run: the three images of one
// item (ComposeButton of its caption in the normal, hover and pressed states, items with
// different captions in turn) / three bare QPainter drawings of the caption on new images of
// the same size; and the same items composed for a view of pixel ratio 2 / at ratio 1.
#include <benchmark/benchmark.h>

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/Figures.h"
#include "bench/RatioReporter.h"
#include "composer/CAutoWidthImage.h"
#include "tests/support/TempUiRoot.h"

namespace {

using namespace xui;

const char* const kCaption = "返回上级菜单";

// The shaded blank picture the benchmark composes on, written for the three states.
void WriteBlankPictures(const testing::TempUiRoot& root) {
    QImage blank(64, 32, QImage::Format_ARGB32);
    blank.fill(Qt::transparent);
    QPainter painter(&blank);
    QLinearGradient fill(0, 0, 0, 32);
    fill.setColorAt(0, QColor(64, 116, 176));
    fill.setColorAt(1, QColor(24, 54, 98));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(0.5, 0.5, 63, 31), 8, 8);
    painter.end();
    for (int state : {kButtonNormal, kButtonHover, kButtonPressed})
        root.WriteBlank(state, blank);
}

// Captions of 64 different items, composed in turn.
std::vector<std::string> Captions() {
    std::vector<std::string> captions;
    for (int i = 0; i < 64; ++i)
        captions.push_back(std::string(kCaption) + std::to_string(i));
    return captions;
}

// The three images of items in turn, composed for a view of `pixelRatio`.
void ComposeInTurn(benchmark::State& state, double pixelRatio) {
    CAutoWidthImage* composer = GetButtonComposer();
    const std::vector<std::string> captions = Captions();
    size_t made = 0;
    for (auto _ : state) {
        const std::string& caption = captions[made % captions.size()];
        for (int buttonState : {kButtonNormal, kButtonHover, kButtonPressed}) {
            benchmark::DoNotOptimize(composer->ComposeButton(caption, buttonState, pixelRatio));
        }
        // The owned images are freed now and then, outside the timing; the blank pictures are
        // loaded again then, as the on-screen menu's rebuilds do.
        if (++made % 256 == 0) {
            state.PauseTiming();
            composer->ClearCache();
            for (int buttonState : {kButtonNormal, kButtonHover, kButtonPressed}) {
                composer->ComposeButton(caption, buttonState, pixelRatio);
            }
            state.ResumeTiming();
        }
    }
    composer->ClearCache();
}

void BM_ComposeButton(benchmark::State& state) {
    ComposeInTurn(state, 1.0);
}
BENCHMARK(BM_ComposeButton)->Unit(benchmark::kMicrosecond);

// The same for a high-density view: four times the pixels, the blank picture scaled up.
void BM_ComposeButtonAtRatio2(benchmark::State& state) {
    ComposeInTurn(state, 2.0);
}
BENCHMARK(BM_ComposeButtonAtRatio2)->Unit(benchmark::kMicrosecond);

void BM_BarePainter(benchmark::State& state) {
    CAutoWidthImage* composer = GetButtonComposer();
    const QImage* sample = composer->ComposeButton(kCaption, kButtonNormal);
    const QSize size = sample->size();
    const ButtonFontSettings& settings = composer->FontSettings();
    QFont font(QString::fromStdString(settings.faceName));
    font.setPixelSize(static_cast<int>(settings.size));
    std::vector<QString> captions;
    for (const std::string& caption : Captions())
        captions.push_back(QString::fromStdString(caption));
    size_t made = 0;
    for (auto _ : state) {
        const QString& caption = captions[made++ % captions.size()];
        for (int buttonState = 0; buttonState < 3; ++buttonState) {
            QImage image(size, QImage::Format_ARGB32);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            painter.setFont(font);
            painter.setPen(QColor::fromRgba(settings.captionColor));
            painter.drawText(QRectF(0, 8, size.width(), size.height()), Qt::AlignHCenter, caption);
            painter.end();
            benchmark::DoNotOptimize(image.constBits());
        }
    }
    composer->ClearCache();
}
BENCHMARK(BM_BarePainter)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Captions need a Qt GUI application, which the program runs as a Qt host does.
    QGuiApplication app(argc, argv);
    bool complete = false;
    {
        testing::TempUiRoot root;
        WriteBlankPictures(root);
        xui::bench::RatioReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        xui::bench::Figures figures;
        figures.Info("ComposeButton (3 states of an item) / 3 bare QPainter captions",
                     reporter.Ratio("BM_ComposeButton", "BM_BarePainter"));
        figures.Info("ComposeButton at pixel ratio 2 / at pixel ratio 1",
                     reporter.Ratio("BM_ComposeButtonAtRatio2", "BM_ComposeButton"));
        figures.Print();
        complete = reporter.Complete();
        // Ends the composer while the root still exists.
        GetButtonComposer(true);
    }
    benchmark::Shutdown();
    return complete ? 0 : 1;
}
