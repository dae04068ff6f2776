// SPDX-License-Identifier: MIT
// A separate program for end-to-end tests: one window holding a text field,
// placed where the test says. It reports what happens to it on stdout, one
// line per event, so the test can see clicks and pastes land. "ready" always
// comes first; "focus" says the field has the keyboard focus, for tests that
// type into it without clicking it first.

//   orvel-paste-target x y width height [fullscreen]
#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTextStream>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>

namespace {

QTextStream &out()
{
    static QTextStream s(stdout);
    return s;
}

void say(const QString &line)
{
    out() << line << '\n';
    out().flush();
}

bool ready = false;
bool focusToSay = false;

// Held back until "ready" has gone out: tests read that first line alone.
void sayFocus()
{
    if (ready)
        say(QStringLiteral("focus"));
    else
        focusToSay = true;
}

class Field final : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    void mousePressEvent(QMouseEvent *e) override
    {
        say(QStringLiteral("click %1,%2").arg(e->position().x()).arg(e->position().y()));
        QLineEdit::mousePressEvent(e);
    }
    void keyPressEvent(QKeyEvent *e) override
    {
        if (e->key() == Qt::Key_Escape)
            say(QStringLiteral("escape"));
        QLineEdit::keyPressEvent(e);
    }
    void focusInEvent(QFocusEvent *e) override
    {
        sayFocus();
        QLineEdit::focusInEvent(e);
    }
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() != 5 && !(a.size() == 6 && a[5] == QLatin1String("fullscreen"))) {
        std::fprintf(stderr, "usage: orvel-paste-target x y width height [fullscreen]\n");
        return 2;
    }
    QWidget window;
    window.setWindowTitle(QStringLiteral("orvel-paste-target"));
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *field = new Field(&window);
    field->setMinimumHeight(a[4].toInt());
    layout->addWidget(field);
    window.setGeometry(a[1].toInt(), a[2].toInt(), a[3].toInt(), a[4].toInt());
    QObject::connect(field, &QLineEdit::textChanged, [](const QString &t) { say(QStringLiteral("text ") + t + QStringLiteral("|")); });
    if (a.size() == 6)
        window.showFullScreen();
    else
        window.show();
    QTimer::singleShot(0, [&window] {
        say(QStringLiteral("ready 0x") + QString::number(window.winId(), 16));
        ready = true;
        if (focusToSay)
            say(QStringLiteral("focus"));
    });
    return app.exec();
}
