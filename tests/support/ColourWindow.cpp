// SPDX-License-Identifier: MIT
// A separate program for capture tests: one window painted all in one
// colour, so a test knows every pixel of it.
//   orvel-colour-window x y width height red green blue
// Its title is "orvel-colour-window R,G,B" and its Wayland app_id / X class
// the program's name. The position holds on X11; on Wayland the compositor
// places windows, so a test moves it there itself. It says "ready" on
// stdout once the window has been painted.
#include <QGuiApplication>
#include <QPainter>
#include <QRasterWindow>
#include <QTimer>

#include <cstdio>

namespace {

class ColourWindow final : public QRasterWindow {
public:
    explicit ColourWindow(QColor colour) : colour_(colour) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).fillRect(QRect(QPoint(0, 0), size()), colour_);
        if (!painted_) {
            painted_ = true;
            QTimer::singleShot(0, [] {
                std::printf("ready\n");
                std::fflush(stdout);
            });
        }
    }

private:
    QColor colour_;
    bool painted_ = false;
};

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() != 8) {
        std::fprintf(stderr, "usage: orvel-colour-window x y width height red green blue\n");
        return 2;
    }
    const QColor colour(a[5].toInt(), a[6].toInt(), a[7].toInt());
    ColourWindow window(colour);
    window.setTitle(QStringLiteral("orvel-colour-window %1,%2,%3").arg(colour.red()).arg(colour.green()).arg(colour.blue()));
    window.setGeometry(a[1].toInt(), a[2].toInt(), a[3].toInt(), a[4].toInt());
    window.show();
    return app.exec();
}
