// SPDX-License-Identifier: MIT
#include "KWinScript.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryFile>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace orvel {

namespace {

// Runs JavaScript inside KWin and brings its results back over the session bus. A script's body is
// wrapped in prelude and epilogue, written to a temporary file, loaded and started, and then calls
// a sink object living on a thread of its own. query() blocks until the sink has filled the answer
// kept under its token, while watch() leaves the script running and has each report posted to
// home_. The mutex in the shared state guards the answers and events that both sides touch.
// ensureSink() must have succeeded before load() or unload(), which use the bus it stores.
const QString kwinService = QStringLiteral("org.kde.KWin");
const QString scriptingInterface = QStringLiteral("org.kde.kwin.Scripting");
const QString scriptInterface = QStringLiteral("org.kde.kwin.Script");
const QString sinkInterface = QStringLiteral("org.orvel.Orvel.KWinScript");
const QString sinkPath = QStringLiteral("/");
// Each call to KWin itself; its answer to a script's question has the caller's own timeout.
constexpr int kwinCallTimeoutMs = 2000;

// Shared by queries and watches of every instance, so no token repeats within the process.
// Starting at 1 leaves 0 free for watch() to report failure.
std::atomic<std::uint64_t> nextToken{1};

// What every script starts with: the way back to us, and the few calls that
// differ between KWin 5 and KWin 6, so the services' scripts read the same on both.
QString prelude(const QString &service, const QString &token)
{
    // reply and fail share one flag, so the first wins: a script that replies and then throws
    // stays answered. event may be sent any number of times. The body is appended later rather
    // than passed through arg(), so percent signs in it stay as they are.
    return QStringLiteral(R"JS((function () {
"use strict";
const orvel = (function () {
  const service = "%1", path = "%2", iface = "%3", token = "%4";
  let replied = false;
  const json = function (v) { return JSON.stringify(v === undefined ? null : v); };
  return {
    reply: function (v) { if (replied) return; replied = true; callDBus(service, path, iface, "reply", token, json(v)); },
    fail: function (e) { if (replied) return; replied = true; callDBus(service, path, iface, "fail", token, String(e)); },
    event: function (v) { callDBus(service, path, iface, "report", token, json(v)); },
    windows: function () { return workspace.windowList ? workspace.windowList() : workspace.clientList(); },
    active: function () { return (workspace.activeWindow !== undefined ? workspace.activeWindow : workspace.activeClient) || null; },
    activate: function (w) { if (workspace.activeWindow !== undefined) workspace.activeWindow = w; else workspace.activeClient = w; },
    onActivated: function (f) { (workspace.windowActivated || workspace.clientActivated).connect(f); },
    onCurrentDesktop: function (w) {
      const activities = w.activities || [];
      if (activities.length && workspace.currentActivity && activities.indexOf(workspace.currentActivity) < 0) return false;
      if (w.onAllDesktops) return true;
      const current = workspace.currentDesktop;
      if (typeof current === "number") return w.desktop === current;
      return (w.desktops || []).some(function (d) { return d === current || (d && current && d.id === current.id); });
    }
  };
})();
try {
)JS")
        .arg(service, sinkPath, sinkInterface, token);
}

// Closes the try and the function the prelude opened. A throwing body thus answers at once instead
// of letting query() run into its timeout; a callback KWin runs later is outside this try. The
// leading newline ends a body whose last line is a comment.
const QString epilogue = QStringLiteral("\n} catch (e) { orvel.fail(e); }\n})();\n");

// For example 5 is parsed as [5] and comes back as the number 5. Text that is not JSON gives an
// empty array, hence an undefined value.
QJsonValue parseValue(const QString &json)
{
    // A document holds an array or an object; a bare value goes inside one.
    return QJsonDocument::fromJson((QStringLiteral("[") + json + QStringLiteral("]")).toUtf8()).array().at(0);
}

} // namespace

// What the calling threads and the sink's thread have in common. The sink holds a plain reference
// to it, so the destructor stops that thread before anything here goes.
struct KWinScriptShared {
    std::mutex mutex;
    std::condition_variable answered;
    struct Answer {
        // Tells an answer from the blank slot query() puts in; ok and text mean something only
        // once this is set.
        bool done = false;
        bool ok = false;
        QString text; // the JSON, or why the script failed
    };
    // An entry exists only while its query() is running, as one in events does only while its
    // watch is being loaded or lives.
    std::map<QString, Answer> answers;
    std::map<QString, std::function<void(const QString &)>> events;

    // Held while connecting, so that simultaneous first callers set up one connection. Kept apart
    // from the other mutex, which the sink needs for deliveries.
    std::mutex setupMutex;
    QThread thread;
    QObject *sink = nullptr; // a KWinScriptSink
    QString connectionName;
    std::optional<QDBusConnection> bus;
    // KWin 6 names a loaded script /Scripting/ScriptN, KWin 5 /N.
    std::atomic<bool> shortPaths{false};

    ~KWinScriptShared()
    {
        // Unregistering comes first, so that no new call is directed at the sink while its thread
        // winds down.
        if (bus) {
            bus->unregisterObject(sinkPath);
            bus.reset();
            QDBusConnection::disconnectFromBus(connectionName);
        }
        thread.quit();
        thread.wait();
        delete sink; // its thread has stopped
    }
};

// Receives the scripts' calls, on its own thread.
class KWinScriptSink final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.orvel.Orvel.KWinScript")
public:
    explicit KWinScriptSink(KWinScriptShared &shared) : shared_(shared) {}

public slots:
    // The slots' names and argument order must match the callDBus calls in the prelude.
    Q_SCRIPTABLE void reply(const QString &token, const QString &json) { answer(token, true, json); }
    Q_SCRIPTABLE void fail(const QString &token, const QString &message) { answer(token, false, message); }
    // Not "event": that would hide QObject::event.
    Q_SCRIPTABLE void report(const QString &token, const QString &json)
    {
        // The stored function runs with the mutex held, so it must neither block nor call back
        // into query() or unwatch(), which would lock it again. The one watch() stores merely
        // queues a call.
        std::lock_guard lock(shared_.mutex);
        const auto it = shared_.events.find(token);
        if (it != shared_.events.end())
            it->second(json);
    }

private:
    void answer(const QString &token, bool ok, const QString &text)
    {
        {
            std::lock_guard lock(shared_.mutex);
            const auto it = shared_.answers.find(token);
            // A late answer to a question given up on, or a second one: nobody waits for it.
            if (it == shared_.answers.end() || it->second.done)
                return;
            it->second = {true, ok, text};
        }
        // Several queries may wait on this one condition, each for its own token: waking a single
        // waiter could pick the wrong one.
        shared_.answered.notify_all();
    }

    KWinScriptShared &shared_;
};

// A script KWin has been given, with what is needed to take it back: the name to unload it by and
// the file it is read from. Only watches fill in the handler.
struct KWinScript::Loaded {
    QString name;
    std::unique_ptr<QTemporaryFile> file;
    std::function<void(const QJsonValue &)> handler;
    QString token;
};

KWinScript::KWinScript() : shared_(std::make_shared<KWinScriptShared>()) {}

KWinScript::~KWinScript()
{
    // unwatch() erases the entry it is given, which ends the loop. It needs the shared bus, so
    // this runs before shared_ is released.
    while (!watches_.empty())
        unwatch(watches_.begin()->first);
}

bool KWinScript::ensureSink(QString *why)
{
    std::lock_guard lock(shared_->setupMutex);
    if (shared_->bus)
        return true;
    static std::atomic<int> connections{0};
    // A fresh name for each attempt, because Qt hands back the existing connection when a name is
    // already known.
    const QString name = QStringLiteral("orvel-kwin-script-%1").arg(++connections);
    // The address as it is now: connecting by bus type takes the one libdbus
    // read first in this process, which is gone when the session was replaced.
    const QString address = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
    QDBusConnection bus = address.isEmpty() ? QDBusConnection::connectToBus(QDBusConnection::SessionBus, name)
                                            : QDBusConnection::connectToBus(address, name);
    if (!bus.isConnected()) {
        if (why)
            *why = QStringLiteral("no session bus: ") + bus.lastError().message();
        QDBusConnection::disconnectFromBus(name);
        return false;
    }
    // A sink left by an attempt that failed at registration is used again, its thread already
    // running.
    if (!shared_->sink) {
        shared_->sink = new KWinScriptSink(*shared_);
        // Qt delivers D-Bus calls on the thread the object lives in. On the caller's own thread,
        // an answer could not arrive while query() blocks there.
        shared_->sink->moveToThread(&shared_->thread);
        shared_->thread.setObjectName(QStringLiteral("KWinScript"));
        shared_->thread.start();
    }
    if (!bus.registerObject(sinkPath, shared_->sink, QDBusConnection::ExportScriptableSlots)) {
        if (why)
            *why = QStringLiteral("cannot receive KWin's answers on the session bus");
        QDBusConnection::disconnectFromBus(name);
        return false;
    }
    shared_->connectionName = name;
    // Stored last: a bus present here means that every step above succeeded.
    shared_->bus = bus;
    return true;
}

// The caller enters the token in answers or events first, since the script may call back before
// this returns. Null means that nothing was left running, with the reason in why.
std::unique_ptr<KWinScript::Loaded> KWinScript::load(const QString &token, const QString &body, QString *why)
{
    auto fail = [why](const QString &reason) -> std::unique_ptr<Loaded> {
        if (why)
            *why = reason;
        return nullptr;
    };
    auto loaded = std::make_unique<Loaded>();
    loaded->token = token;
    loaded->name = QStringLiteral("orvel-") + token;
    // KWin reads the file after run() has returned: it stays until the script
    // is unloaded. The session's runtime folder is the user's own and seen by
    // KWin even where the temporary folder is private to a service.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QString folder = !runtime.isEmpty() && QDir(runtime).exists() ? runtime : QDir::tempPath();
    loaded->file = std::make_unique<QTemporaryFile>(folder + QStringLiteral("/orvel-kwin-XXXXXX.js"));
    if (!loaded->file->open())
        return fail(QStringLiteral("cannot write a script for KWin: ") + loaded->file->errorString());
    // The script calls back to this connection's unique bus name, so no well-known name has to be
    // owned.
    loaded->file->write((prelude(shared_->bus->baseService(), token) + body + epilogue).toUtf8());
    if (!loaded->file->flush())
        return fail(QStringLiteral("cannot write a script for KWin: ") + loaded->file->errorString());

    QDBusConnection &bus = *shared_->bus;
    QDBusMessage load = QDBusMessage::createMethodCall(kwinService, QStringLiteral("/Scripting"), scriptingInterface,
                                                       QStringLiteral("loadScript"));
    load << loaded->file->fileName() << loaded->name;
    const QDBusMessage loadReply = bus.call(load, QDBus::Block, kwinCallTimeoutMs);
    if (loadReply.type() != QDBusMessage::ReplyMessage)
        return fail(QStringLiteral("KWin did not load a script: ") + loadReply.errorMessage());
    const int id = loadReply.arguments().value(0).toInt();
    if (id < 0)
        return fail(QStringLiteral("KWin refused to load a script"));

    // Once a path answers, the other generation's is not tried again.
    const bool shortFirst = shared_->shortPaths;
    // For id 7 these are /Scripting/Script7 and then /7, or the reverse once the short form has
    // worked.
    const QString paths[2] = {shortFirst ? QStringLiteral("/%1").arg(id) : QStringLiteral("/Scripting/Script%1").arg(id),
                              shortFirst ? QStringLiteral("/Scripting/Script%1").arg(id) : QStringLiteral("/%1").arg(id)};
    QString error;
    for (const QString &path : paths) {
        const QDBusMessage run = QDBusMessage::createMethodCall(kwinService, path, scriptInterface, QStringLiteral("run"));
        const QDBusMessage runReply = bus.call(run, QDBus::Block, kwinCallTimeoutMs);
        if (runReply.type() == QDBusMessage::ReplyMessage) {
            // /7 has one slash, /Scripting/Script7 has two.
            shared_->shortPaths = path.count(QLatin1Char('/')) == 1;
            return loaded;
        }
        error = runReply.errorMessage();
    }
    // Loaded but not started: taken out again, so that KWin does not keep it under its name.
    unload(*loaded);
    return fail(QStringLiteral("KWin did not run a script: ") + error);
}

// The reply is not looked at, and the file is deleted only after the call has returned or timed
// out.
void KWinScript::unload(Loaded &loaded)
{
    QDBusMessage unload = QDBusMessage::createMethodCall(kwinService, QStringLiteral("/Scripting"), scriptingInterface,
                                                         QStringLiteral("unloadScript"));
    unload << loaded.name;
    shared_->bus->call(unload, QDBus::Block, kwinCallTimeoutMs);
    loaded.file.reset();
}

// timeoutMs covers only the wait after loading. With 500, a call whose D-Bus steps all run to
// their limit takes 2000 for loading, twice 2000 for the two paths, 500 waiting and 2000 for
// unloading: 8500 ms, besides connecting.
std::optional<QJsonValue> KWinScript::query(const QString &body, int timeoutMs, QString *why)
{
    if (!ensureSink(why))
        return std::nullopt;
    const QString token = QStringLiteral("%1-%2").arg(QCoreApplication::applicationPid()).arg(nextToken++);
    {
        std::lock_guard lock(shared_->mutex);
        // The slot has to exist before the script runs: answer() drops a token it does not find.
        shared_->answers[token] = {};
    }
    std::unique_ptr<Loaded> loaded = load(token, body, why);
    KWinScriptShared::Answer answer;
    {
        std::unique_lock lock(shared_->mutex);
        // The condition is checked before sleeping, so an answer that came during load() is taken
        // at once.
        if (loaded)
            shared_->answered.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                       [&] { return shared_->answers[token].done; });
        answer = shared_->answers[token];
        // Erased after a failed load too; from here on a late answer finds no slot.
        shared_->answers.erase(token);
    }
    if (!loaded)
        return std::nullopt;
    // Before the outcome is judged, so that a script that failed or never answered is removed as
    // well.
    unload(*loaded);
    if (!answer.done) {
        if (why)
            *why = QStringLiteral("KWin did not answer within %1 ms").arg(timeoutMs);
        return std::nullopt;
    }
    if (!answer.ok) {
        if (why)
            *why = QStringLiteral("a KWin script failed: ") + answer.text;
        return std::nullopt;
    }
    return parseValue(answer.text);
}

KWinScript::WatchId KWinScript::watch(const QString &body, std::function<void(const QJsonValue &)> handler, QString *why)
{
    if (!ensureSink(why))
        return 0;
    const WatchId id = nextToken++;
    const QString token = QStringLiteral("%1-%2").arg(QCoreApplication::applicationPid()).arg(id);
    {
        std::lock_guard lock(shared_->mutex);
        // From the receiving thread to ours; the handler is looked up when the
        // call runs, so none runs after unwatch() or once this object is gone.
        shared_->events[token] = [this, id](const QString &json) {
            QMetaObject::invokeMethod(&home_, [this, id, json] {
                const auto it = watches_.find(id);
                if (it == watches_.end())
                    return;
                // A copy: the handler may unwatch, which destroys the stored one.
                const auto handler = it->second->handler;
                if (handler)
                    handler(parseValue(json));
            }, Qt::QueuedConnection);
        };
    }
    std::unique_ptr<Loaded> loaded = load(token, body, why);
    if (!loaded) {
        std::lock_guard lock(shared_->mutex);
        // Reports already queued find no entry in watches_ and do nothing.
        shared_->events.erase(token);
        return 0;
    }
    // Set after the script has started. When watch() is called on the thread of home_, a report
    // arriving meanwhile stays queued until this function has returned, and then finds the entry.
    loaded->handler = std::move(handler);
    watches_[id] = std::move(loaded);
    return id;
}

void KWinScript::unwatch(WatchId id)
{
    const auto it = watches_.find(id);
    // An unknown id, 0 or one already removed does nothing.
    if (it == watches_.end())
        return;
    // Out of the map before the blocking unload, so that reports still queued no longer reach the
    // handler.
    std::unique_ptr<Loaded> loaded = std::move(it->second);
    watches_.erase(it);
    {
        // Waits for a report being handed over at this moment; after the erase no further one is
        // queued.
        std::lock_guard lock(shared_->mutex);
        shared_->events.erase(loaded->token);
    }
    unload(*loaded);
}

} // namespace orvel

#include "KWinScript.moc"
