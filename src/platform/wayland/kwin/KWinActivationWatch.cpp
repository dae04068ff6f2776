// SPDX-License-Identifier: MIT
#include "KWinActivationWatch.h"

#include "KWinScript.h"
#include "core/VirtualKeyMap.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>

#include <vector>

namespace orvel {

namespace {

// Our own windows are left out in the script, before anything crosses the bus.
QString watchScript()
{
    return QStringLiteral("orvel.onActivated(function (w) { if (w && w.pid !== %1) orvel.event(w.pid); });\n")
        .arg(QCoreApplication::applicationPid());
}

// KWin drops the shortcut with the script that made it, and gives the key
// back to the windows.
QString escapeScript()
{
    //: The name of Escape's shortcut in KDE's shortcut settings while a paste waits for the click
    const QString title = QCoreApplication::translate("KWinActivationWatch", "Orvel: cancel the waiting paste");
    // As a JavaScript string: JSON's, in an array for QJsonDocument.
    const QByteArray array = QJsonDocument(QJsonArray{title}).toJson(QJsonDocument::Compact);
    return QStringLiteral("registerShortcut(\"orvel-cancel-paste\", %1, \"Escape\",\n"
                          "                 function () { orvel.event(\"escape\"); });\n")
        .arg(QString::fromUtf8(array.mid(1, array.size() - 2)));
}

} // namespace

KWinActivationWatch::KWinActivationWatch(std::shared_ptr<KWinScript> script) : script_(std::move(script)) {}

KWinActivationWatch::~KWinActivationWatch()
{
    if (watch_)
        script_->unwatch(watch_);
    if (keyWatch_)
        script_->unwatch(keyWatch_);
}

GlobalInputMonitor::Token KWinActivationWatch::addLeftMouseUpMonitor(std::function<void()> handler)
{
    if (!watch_) {
        watch_ = script_->watch(watchScript(), [this](const QJsonValue &) { activated(); });
        if (!watch_)
            return 0;
    }
    const Token token = nextToken_++;
    handlers_[token] = std::move(handler);
    return token;
}

GlobalInputMonitor::Token KWinActivationWatch::addKeyDownMonitor(std::function<void(std::uint32_t)> handler)
{
    if (!keyWatch_) {
        keyWatch_ = script_->watch(escapeScript(), [this](const QJsonValue &) { escapePressed(); });
        if (!keyWatch_)
            return 0;
    }
    const Token token = nextToken_++;
    keyHandlers_[token] = std::move(handler);
    return token;
}

void KWinActivationWatch::removeMonitor(Token token)
{
    if (keyHandlers_.erase(token)) {
        if (keyHandlers_.empty() && keyWatch_)
            script_->unwatch(std::exchange(keyWatch_, 0));
        return;
    }
    if (!handlers_.erase(token) || !handlers_.empty() || !watch_)
        return;
    script_->unwatch(std::exchange(watch_, 0));
}

void KWinActivationWatch::escapePressed()
{
    std::vector<Token> tokens;
    for (const auto &[token, handler] : keyHandlers_)
        tokens.push_back(token);
    for (Token token : tokens) {
        const auto it = keyHandlers_.find(token);
        if (it != keyHandlers_.end()) {
            const std::function<void(std::uint32_t)> handler = it->second;
            handler(virtualKey::escape);
        }
    }
}

void KWinActivationWatch::activated()
{
    // A handler may remove monitors, its own included: run the ones present now that are still there.
    std::vector<Token> tokens;
    for (const auto &[token, handler] : handlers_)
        tokens.push_back(token);
    for (Token token : tokens) {
        const auto it = handlers_.find(token);
        if (it != handlers_.end()) {
            const std::function<void()> handler = it->second;
            handler();
        }
    }
}

} // namespace orvel
