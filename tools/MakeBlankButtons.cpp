// Draws the three blank button pictures (normal, hover, pressed) the composer stretches to
// each caption: rounded, shaded buttons whose middle columns are uniform, so that repeating
// the middle column widens them cleanly. Usage: xui_make_blank_buttons <output folder>
#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QString>

#include <cstdio>

namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 32;
constexpr double kRadius = 8.0;

struct Look {
    const char* file;
    QColor top;  // body gradient, top to bottom
    QColor bottom;
    QColor border;
    QColor gloss;  // highlight over the upper half; a pressed button has a shadow instead
    bool pressed;
};

QImage Draw(const Look& look) {
    QImage image(kWidth, kHeight, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    const QRectF body(0.5, 0.5, kWidth - 1.0, kHeight - 1.0);
    QPainterPath outline;
    outline.addRoundedRect(body, kRadius, kRadius);

    QLinearGradient fill(0, 0, 0, kHeight);
    fill.setColorAt(0.0, look.top);
    fill.setColorAt(1.0, look.bottom);
    painter.fillPath(outline, fill);

    // Gloss on the upper half (raised) or a soft shadow under the top edge (pressed in).
    QPainterPath upper;
    upper.addRoundedRect(QRectF(1.5, 1.5, kWidth - 3.0, kHeight / 2.0), kRadius - 1, kRadius - 1);
    QLinearGradient sheen(0, 1, 0, kHeight / 2.0 + 1);
    QColor fade = look.gloss;
    fade.setAlpha(0);
    sheen.setColorAt(0.0, look.gloss);
    sheen.setColorAt(1.0, fade);
    painter.fillPath(upper, sheen);

    painter.setPen(QPen(look.border, 1.0));
    painter.drawPath(outline);

    // A one-pixel inner line: light along the top of a raised button, along the bottom of a
    // pressed one.
    QColor inner = look.pressed ? QColor(255, 255, 255, 110) : QColor(255, 255, 255, 90);
    painter.setPen(QPen(inner, 1.0));
    const double y = look.pressed ? kHeight - 2.0 : 2.0;
    painter.drawLine(QPointF(kRadius, y), QPointF(kWidth - kRadius, y));
    painter.end();
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    QGuiApplication app(argc, argv);
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const Look looks[] = {
        {"空白菜单按钮-常态.png", QColor(64, 116, 176, 235), QColor(24, 54, 98, 235),
         QColor(12, 30, 60), QColor(255, 255, 255, 70), false},
        {"空白菜单按钮-悬停.png", QColor(102, 170, 236, 245), QColor(38, 100, 178, 245),
         QColor(170, 220, 255), QColor(255, 255, 255, 110), false},
        {"空白菜单按钮-按下.png", QColor(232, 190, 84, 250), QColor(252, 232, 160, 250),
         QColor(120, 78, 10), QColor(90, 50, 0, 70), true},
    };
    for (const Look& look : looks) {
        const QString path = folder + "/" + QString::fromUtf8(look.file);
        if (!Draw(look).save(path, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", path.toLocal8Bit().constData());
            return 1;
        }
    }
    return 0;
}
