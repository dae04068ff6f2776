// SPDX-License-Identifier: MIT
#include "QtLocalKeyMonitor.h"

#include "core/VirtualKeyMap.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QScopedValueRollback>

#include <vector>

namespace orvel {

namespace {

constexpr std::uint32_t xcbKeycodeOffset = 8;

} // namespace

QtLocalKeyMonitor::QtLocalKeyMonitor() = default;

QtLocalKeyMonitor::~QtLocalKeyMonitor() { setFilterInstalled(false); }

LocalKeyMonitor::Token QtLocalKeyMonitor::addKeyDownMonitor(std::function<bool(std::uint32_t)> handler)
{
    if (!handler || !QCoreApplication::instance())
        return 0;
    const Token token = nextToken_++;
    handlers_.emplace(token, std::move(handler));
    setFilterInstalled(true);
    return token;
}

void QtLocalKeyMonitor::removeMonitor(Token token)
{
    // Removed from inside a handler, the filter stays until the key press
    // being handled has been delivered, or swallowed as the handlers said.
    if (handlers_.erase(token) && handlers_.empty() && !runningHandlers_)
        setFilterInstalled(false);
}

void QtLocalKeyMonitor::setFilterInstalled(bool installed)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (installed == filterInstalled_ || !app)
        return;
    if (installed)
        app->installEventFilter(this);
    else
        app->removeEventFilter(this);
    filterInstalled_ = installed;
    lastPress_.reset();
}

bool QtLocalKeyMonitor::eventFilter(QObject *, QEvent *event)
{
    // Shortcut overrides come first, so that a key bound to a shortcut (which
    // then never arrives as a key press) is still seen.
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return false;
    const bool swallowed = handle(static_cast<QKeyEvent *>(event));
    // A swallowed override is followed by its key press, which must be
    // swallowed too; the last handler gone, the filter may go after that.
    if (handlers_.empty() && (event->type() == QEvent::KeyPress || !swallowed))
        setFilterInstalled(false);
    return swallowed;
}

bool QtLocalKeyMonitor::handle(QKeyEvent *event)
{
    const std::uint32_t scanCode = event->nativeScanCode();
    if (scanCode < xcbKeycodeOffset)
        return false;
    const std::optional<std::uint32_t> keyCode = virtualKeyCode(scanCode - xcbKeycodeOffset);
    if (!keyCode)
        return false;

    const bool seen = lastPress_ && lastPress_->timestamp == event->timestamp() && lastPress_->scanCode == scanCode;
    if (!seen)
        lastPress_ = Press{event->timestamp(), scanCode, runHandlers(*keyCode)};
    if (!lastPress_ || !lastPress_->swallowed)
        return false;
    // An accepted override tells Qt the key is wanted as a key press, so no
    // shortcut fires; that key press is swallowed here in turn.
    if (event->type() == QEvent::ShortcutOverride)
        event->accept();
    return true;
}

// Handlers may add or remove monitors, their own included: walk a snapshot of
// the tokens and call a copy of each handler still registered.
bool QtLocalKeyMonitor::runHandlers(std::uint32_t keyCode)
{
    std::vector<Token> tokens;
    for (const auto &[token, handler] : handlers_)
        tokens.push_back(token);
    bool swallowed = false;
    const QScopedValueRollback running(runningHandlers_, true);
    for (const Token token : tokens) {
        const auto it = handlers_.find(token);
        if (it == handlers_.end())
            continue;
        const std::function<bool(std::uint32_t)> handler = it->second;
        swallowed = handler(keyCode) || swallowed;
    }
    return swallowed;
}

} // namespace orvel
