// SPDX-License-Identifier: MIT
#pragma once

#include "platform/Notifier.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace orvel {

// Posts on the desktop's notification server over the session bus.
class DBusNotifier final : public Notifier {
public:
    // desktopId names the installed desktop entry and icon, so that the server
    // can show Orvel's icon and group its notifications under it.
    explicit DBusNotifier(QString desktopId = QStringLiteral("org.orvel.Orvel"));

    void post(const QString &title, const QString &body) override;
    // CloseNotification for the last one, after the posts still on their way.
    void withdraw(std::function<void()> then) override;
    // The server's id of the notification the next post replaces; 0 for none.
    uint replacedId() const { return state_->lastId; }

    // Servers that announce "body-markup" read the body as simple markup,
    // whereas Orvel's texts are plain (and may carry a file name), so for them
    // the markup characters are written as entities; other servers show the
    // body as it is.
    static QString escapeBody(const QString &body);

private:
    struct State {
        std::optional<bool> markup; // learnt from the server's first answer
        uint lastId = 0;            // the server's id of Orvel's last notification
        std::vector<uint> shown;    // the ids of all since the last withdrawal
        int inFlight = 0;           // posts the server has not answered yet
        // Withdrawals waiting for those answers, which carry the id to close.
        std::vector<std::function<void()>> afterPosts;
    };
    static void send(const std::shared_ptr<State> &state, const QString &desktopId, const QString &title,
                     const QString &body);
    static void posted(const std::shared_ptr<State> &state);
    static void close(const std::shared_ptr<State> &state, std::function<void()> then);
    QString desktopId_;
    // Shared with pending calls, which may outlive the notifier.
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

} // namespace orvel
