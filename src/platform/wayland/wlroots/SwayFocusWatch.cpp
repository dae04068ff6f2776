// SPDX-License-Identifier: MIT
#include "SwayFocusWatch.h"

#include "core/Logging.h"
#include "core/VirtualKeyMap.h"

#include <QCoreApplication>

#include <vector>

namespace orvel {

namespace {

// What the binding runs: nothing, but sway reports it. Should Orvel die
// during a wait, Escape stays bound until sway's config is reloaded; a
// binding that also unbinds itself would spare that, but sway does not
// report one.
const QString escapeMarker = QStringLiteral("nop orvel-escape");
QString escapeBinding() { return QStringLiteral("bindsym --no-repeat Escape ") + escapeMarker; }

} // namespace

SwayFocusWatch::SwayFocusWatch(QString socketPath) : socketPath_(std::move(socketPath)) {}

SwayFocusWatch::~SwayFocusWatch()
{
    // Quitting during a wait gives the key back too.
    if (!keyMonitors_.empty())
        SwayIpc(socketPath_).runCommand(QStringLiteral("unbindsym Escape"));
}

GlobalInputMonitor::Token SwayFocusWatch::addLeftMouseUpMonitor(std::function<void()> handler)
{
    if (!handler || !open())
        return 0;
    const Token token = nextToken_++;
    monitors_.emplace(token, std::move(handler));
    return token;
}

GlobalInputMonitor::Token SwayFocusWatch::addKeyDownMonitor(std::function<void(std::uint32_t)> handler)
{
    if (!handler || !open())
        return 0;
    if (!SwayIpc(socketPath_).runCommand(escapeBinding())) {
        qCDebug(lcPaste) << "key watch: sway would not bind Escape";
        closeWhenUnused();
        return 0;
    }
    const Token token = nextToken_++;
    keyMonitors_.emplace(token, std::move(handler));
    return token;
}

void SwayFocusWatch::removeMonitor(Token token)
{
    if (keyMonitors_.erase(token)) {
        if (keyMonitors_.empty())
            SwayIpc(socketPath_).runCommand(QStringLiteral("unbindsym Escape"));
    } else if (!monitors_.erase(token)) {
        return;
    }
    closeWhenUnused();
}

bool SwayFocusWatch::open()
{
    if (stream_ && stream_->isOpen())
        return true;
    stream_.reset();
    if (socketPath_.isEmpty())
        return false;
    auto stream = std::make_unique<SwayEventStream>(
        socketPath_, QStringList{QStringLiteral("window"), QStringLiteral("binding")},
        [this](std::uint32_t type, const QJsonObject &payload) { onEvent(type, payload); });
    if (!stream->isOpen())
        return false;
    // Subscribed first, asked second: a move in between is reported, and
    // reported once, as it then names the container already noted.
    SwayIpc ipc(socketPath_);
    focused_ = 0;
    if (const std::optional<QJsonArray> seats = ipc.seats(); seats && !seats->isEmpty())
        focused_ = seats->first().toObject().value(QLatin1String("focus")).toInteger();
    stream_ = std::move(stream);
    return true;
}

void SwayFocusWatch::onEvent(std::uint32_t type, const QJsonObject &payload)
{
    if (type == SwayMessage::bindingEvent) {
        const QJsonObject binding = payload.value(QLatin1String("binding")).toObject();
        if (binding.value(QLatin1String("command")).toString().startsWith(escapeMarker))
            escapePressed();
        return;
    }
    if (type != SwayMessage::windowEvent || payload.value(QLatin1String("change")).toString() != QLatin1String("focus"))
        return;
    const QJsonObject container = payload.value(QLatin1String("container")).toObject();
    const qint64 id = container.value(QLatin1String("id")).toInteger();
    if (id == focused_)
        return;
    focused_ = id;
    // Orvel's own windows taking the focus (its countdown, its overlay) are
    // not the user picking a target.
    if (container.value(QLatin1String("pid")).toInteger() == QCoreApplication::applicationPid())
        return;
    focusMoved();
}

// Handlers may add or remove monitors, their own included: walk a snapshot of
// the tokens, skip those removed meanwhile, and call a copy of each handler.
void SwayFocusWatch::focusMoved()
{
    std::vector<Token> tokens;
    for (const auto &[token, handler] : monitors_)
        tokens.push_back(token);
    for (const Token token : tokens) {
        const auto it = monitors_.find(token);
        if (it == monitors_.end())
            continue;
        const std::function<void()> handler = it->second;
        handler();
    }
}

void SwayFocusWatch::escapePressed()
{
    std::vector<Token> tokens;
    for (const auto &[token, handler] : keyMonitors_)
        tokens.push_back(token);
    for (const Token token : tokens) {
        const auto it = keyMonitors_.find(token);
        if (it == keyMonitors_.end())
            continue;
        const std::function<void(std::uint32_t)> handler = it->second;
        handler(virtualKey::escape);
    }
}

void SwayFocusWatch::closeWhenUnused()
{
    if (monitors_.empty() && keyMonitors_.empty())
        stream_.reset();
}

} // namespace orvel
