// SPDX-License-Identifier: MIT
#include "QtScreenChanges.h"

#include <QGuiApplication>
#include <QScreen>

namespace orvel {

QtScreenChanges::QtScreenChanges()
{
    auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (!app)
        return; // no display, no screens to follow
    for (QScreen *screen : QGuiApplication::screens())
        watch(screen);
    // A screen added later has to be watched as well, or its geometry changes would go unnoticed.
    QObject::connect(app, &QGuiApplication::screenAdded, &context_, [this](QScreen *s) {
        watch(s);
        notify();
    });
    QObject::connect(app, &QGuiApplication::screenRemoved, &context_, [this](QScreen *) { notify(); });
    QObject::connect(app, &QGuiApplication::primaryScreenChanged, &context_, [this](QScreen *) { notify(); });
}

QtScreenChanges::~QtScreenChanges() = default;

// Bound to context_, the connection ends with this object; it also ends with the screen, so a
// removed screen needs no disconnect.
void QtScreenChanges::watch(QScreen *screen)
{
    QObject::connect(screen, &QScreen::geometryChanged, &context_, [this](const QRect &) { notify(); });
}

void QtScreenChanges::notify()
{
    auto copy = handlers_; // a handler may add or remove observers
    // Handlers added during this round wait for the next change, and one removed by an earlier
    // handler is skipped: if 1 removes 2, the copy still holds 2 but handlers_ does not.
    for (auto &[token, fn] : copy)
        if (handlers_.count(token))
            fn();
}

ScreenChanges::Token QtScreenChanges::observe(std::function<void()> handler)
{
    handlers_[next_] = std::move(handler);
    return next_++;
}

void QtScreenChanges::remove(Token token) { handlers_.erase(token); }

} // namespace orvel
