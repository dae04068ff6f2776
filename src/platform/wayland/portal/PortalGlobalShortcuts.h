// SPDX-License-Identifier: MIT
#pragma once

#include "PortalTrigger.h"
#include "platform/HotkeyRegistrar.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QDBusObjectPath;
class QDBusServiceWatcher;

namespace orvel {

// Global hotkeys through the desktop portal's GlobalShortcuts interface.
//
// The portal binds a session's shortcuts, not single ones, so every change of
// the registered set opens a new session holding the whole set (closing the
// old one). Plasma 5.27's backend binds only what CreateSession's options
// carry; later ones (Plasma 6, GNOME 48) ignore those and bind through
// BindShortcuts, once the program has named itself to the portal. Both
// report version 1 of the interface (Plasma 6.3 with portal 1.20 measured),
// so the shortcuts go in CreateSession and BindShortcuts follows only when
// the session came back without them.
//
// Each combination's portal id is made from the combination itself
// ("ctrl-alt-logo-4"): the desktop keeps the first key it stored under an id
// for good, so an id that outlives a change of combination would stay bound
// to the old key.
//
// registerHotkey blocks until the portal answers, at most `timeoutMs` per
// call; a desktop answers in milliseconds unless it asks the user (GNOME 48,
// for keys it has not bound for Orvel before), who has two minutes to
// answer. While it waits, D-Bus and timers run; presses that arrive meanwhile
// are handed on once it is done.
// Main thread only; made while the application object exists.
class PortalGlobalShortcuts final : public QObject, public HotkeyRegistrar {
    Q_OBJECT
public:
    // `appId`: the program's desktop entry id, without ".desktop".
    explicit PortalGlobalShortcuts(QString appId = QStringLiteral("orvel"), int timeoutMs = 1500);
    ~PortalGlobalShortcuts() override;
    PortalGlobalShortcuts(const PortalGlobalShortcuts &) = delete;
    PortalGlobalShortcuts &operator=(const PortalGlobalShortcuts &) = delete;

    void setPressHandler(std::function<void(std::uint32_t id)> handler) override;
    bool registerHotkey(std::uint32_t id, std::uint32_t keyCode, std::uint32_t modifiers) override;
    // One session for all: GNOME keeps only the keys of the last bind, and
    // asks again for any it does not keep.
    std::vector<bool> registerHotkeys(const std::vector<Request> &requests) override;
    void unregisterHotkey(std::uint32_t id) override;
    // The portal named as silent when the last bind found it not answering.
    std::optional<DesktopKeys> desktopKeys() override;

    // The interface's version; 0 while no portal offers it.
    unsigned portalVersion() const { return version_; }

private slots:
    void activated(const QDBusObjectPath &session, const QString &shortcutId, qulonglong timestamp,
                   const QVariantMap &options);
    void portalOwnerChanged(const QString &service, const QString &oldOwner, const QString &newOwner);

private:
    // The portal's trigger description for each bound id; nothing when the
    // portal failed or did not answer in time.
    using Bound = std::map<QString, QString>;

    bool connectPortal();
    std::optional<Bound> bindAll();
    static Bound boundIn(const QVariantMap &results);
    void rebind();
    void rebindLater();
    void closeSession();
    void closeStaleSession();
    // Calls a method that answers through a Request object and waits for
    // its Response (answerMs, or the usual time when 0); nothing unless the
    // portal answered with success.
    std::optional<QVariantMap> request(const QString &interface, const QString &method, QVariantList arguments,
                                       QVariantMap options, int answerMs = 0);
    std::optional<QVariant> call(const QString &path, const QString &interface, const QString &method,
                                 const QVariantList &arguments);
    void deliverPending();

    const QString appId_;
    const int timeoutMs_;
    QDBusConnection bus_;
    std::unique_ptr<QDBusServiceWatcher> watcher_;
    unsigned version_ = 0;
    QString session_;
    // The session a portal that went away left open in its backend.
    QString staleSession_;
    std::uint32_t nextToken_ = 0;
    int waiting_ = 0;
    // The last bind went unanswered by the portal (not by the user).
    bool silent_ = false;
    // A registration was dropped and the session still binds it.
    bool rebindPending_ = false;
    std::map<std::uint32_t, PortalTrigger> registrations_;
    std::vector<std::uint32_t> pendingPresses_;
    std::function<void(std::uint32_t)> pressHandler_;
};

// Orvel's shortcuts through the desktop's shortcut portal where it has one
// (`portalVersion` of GlobalShortcuts above 0), else a registrar that binds
// none, naming `silentService` as the one that did not answer (empty where
// the desktop simply has no such portal).
std::unique_ptr<HotkeyRegistrar> makePortalHotkeys(unsigned portalVersion, const QString &silentService = {});

} // namespace orvel
