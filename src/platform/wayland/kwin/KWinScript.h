// SPDX-License-Identifier: MIT
#pragma once

#include <QJsonValue>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace orvel {

struct KWinScriptShared;

// JavaScript run inside KWin, the only way a Plasma Wayland session tells a
// client about other programs' windows. KWin loads a script from a file over
// D-Bus (org.kde.kwin.Scripting) and the script answers by calling a D-Bus
// method of ours (callDBus), with JSON.
//
// The answers are received by an object on a bus connection of our own,
// living in a thread of its own: a caller waiting for an answer on the main
// thread blocks nothing the answer needs, and no nested event loop runs
// behind the caller's back. Calls may come from any thread.
//
// Inside a script, besides KWin's own API:
//   orvel.reply(value)   answers a query (once; later answers are dropped)
//   orvel.event(value)   reports to a watch's handler (any number of times)
//   orvel.windows()      every window KWin manages (windowList on KWin 6,
//                        clientList on 5)
//   orvel.active()       the active window, or null
//   orvel.activate(w)    makes w the active window
//   orvel.onActivated(f) calls f(window) whenever another window becomes active
//   orvel.onCurrentDesktop(w)  whether w shows on the current desktop and activity
class KWinScript {
public:
    KWinScript();
    ~KWinScript();
    KWinScript(const KWinScript &) = delete;
    KWinScript &operator=(const KWinScript &) = delete;

    static constexpr int defaultTimeoutMs = 1000;

    // Runs `body` once and returns what it passed to orvel.reply. Nothing,
    // with a one-line reason in `why`, when KWin is not there, the script
    // failed, or no answer came within the timeout.
    std::optional<QJsonValue> query(const QString &body, int timeoutMs = defaultTimeoutMs, QString *why = nullptr);

    // Loads `body` to stay running until unwatch(); each orvel.event(value)
    // calls `handler` on the thread that made this object (the main thread),
    // from its event loop. 0 when KWin would not run it.
    using WatchId = std::uint64_t;
    WatchId watch(const QString &body, std::function<void(const QJsonValue &)> handler, QString *why = nullptr);
    // Unknown ids are ignored.
    void unwatch(WatchId id);

private:
    struct Loaded;
    // Makes the receiving side on first use; false when the bus is out of reach.
    bool ensureSink(QString *why);
    // Loads and starts the script; nothing when KWin refused it.
    std::unique_ptr<Loaded> load(const QString &token, const QString &body, QString *why);
    void unload(Loaded &loaded);

    std::shared_ptr<KWinScriptShared> shared_;
    // Where watch handlers run: this object's thread.
    QObject home_;
    std::map<WatchId, std::unique_ptr<Loaded>> watches_;
};

} // namespace orvel
