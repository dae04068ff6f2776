// SPDX-License-Identifier: MIT
#pragma once

#include "platform/KeystrokeSender.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>

class QDBusServiceWatcher;

namespace orvel {

// Paste keystrokes through the desktop portal's remote desktop session,
// keyboard only. The session is opened ahead of time, at construction and in
// the background, because a desktop may ask the user (GNOME does, once per
// session) and because the first key typed on a freshly made virtual
// keyboard can be lost. It lives as long as the program, and is opened again
// when the portal restarts.
class PortalKeystrokeSender final : public QObject, public KeystrokeSender {
    Q_OBJECT
public:
    // `focusedProgramNames` answers for the desktop which program has the
    // keyboard focus: the portal cannot tell. With an `appId`, the sender
    // names the program to the portal first, on a connection of its own.
    explicit PortalKeystrokeSender(std::function<QStringList()> focusedProgramNames, QString appId = {});
    ~PortalKeystrokeSender() override;
    PortalKeystrokeSender(const PortalKeystrokeSender &) = delete;
    PortalKeystrokeSender &operator=(const PortalKeystrokeSender &) = delete;

    // Whether the session has started with a keyboard. When it has not and
    // no attempt is under way, one begins: the answer may change shortly.
    bool mayControlComputer() override;
    QStringList focusedProgramNames() override;
    // Evdev key codes, which the portal types whatever the layout; returns
    // once the portal has taken them all.
    bool sendPaste(PasteKey key) override;

private slots:
    void sessionClosed();

private:
    using Answer = std::function<void(std::uint32_t code, const QVariantMap &results)>;
    void open();
    void abandon();
    void failed();
    void closeSession(const QString &session);
    // Calls a portal method that answers through a Request object's Response
    // signal, within `timeoutMs` for the whole.
    void request(const QString &method, QVariantList arguments, QVariantMap options, int timeoutMs, Answer answer);
    QString requestPath(const QString &token) const;

    std::function<QStringList()> focusedProgramNames_;
    QDBusConnection bus_;
    QString appId_;
    QDBusServiceWatcher *watcher_ = nullptr;
    QString session_;
    bool started_ = false;
    bool opening_ = false;
    // Answers to an abandoned attempt (the portal restarted) are ignored.
    std::uint64_t attempt_ = 0;
};

} // namespace orvel
