// A separate program for capture tests: one window of a single colour,
// placed where the test says (where the desktop lets a program place itself).
// It says "ready" once it has painted.
//   orvel-colour-window x y width height red green blue
#include <QApplication>
#include <QPainter>
#include <QWidget>

#include <cstdio>

namespace {

class Solid final : public QWidget {
public:
    explicit Solid(QColor colour) : colour_(colour) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).fillRect(rect(), colour_);
        if (!said_) {
            said_ = true;
            std::printf("ready\n");
            std::fflush(stdout);
        }
    }

private:
    QColor colour_;
    bool said_ = false;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() != 8) {
        std::fprintf(stderr, "usage: orvel-colour-window x y width height red green blue\n");
        return 2;
    }
    Solid window(QColor(a[5].toInt(), a[6].toInt(), a[7].toInt()));
    window.setWindowTitle(QStringLiteral("orvel-colour-window"));
    window.setGeometry(a[1].toInt(), a[2].toInt(), a[3].toInt(), a[4].toInt());
    window.show();
    return app.exec();
}
