// SPDX-License-Identifier: MIT
#pragma once

#include "core/UniqueFd.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QSocketNotifier;

namespace orvel {

// sway's IPC socket ($SWAYSOCK): each message is the magic "i3-ipc", the
// payload's length and the message type (both 32-bit, host order), then a
// JSON payload.
namespace SwayMessage {
constexpr std::uint32_t runCommand = 0;
constexpr std::uint32_t subscribe = 2;
constexpr std::uint32_t getOutputs = 3;
constexpr std::uint32_t getTree = 4;
constexpr std::uint32_t getVersion = 7;
constexpr std::uint32_t getConfig = 9;
constexpr std::uint32_t getSeats = 101;
// Events carry the high bit; the rest names the kind.
constexpr std::uint32_t eventBit = 0x80000000u;
constexpr std::uint32_t windowEvent = eventBit | 3;
constexpr std::uint32_t bindingEvent = eventBit | 5;
} // namespace SwayMessage

// Questions to sway over its IPC socket, answered synchronously: each waits
// at most `timeoutMs` for the whole reply, so a stuck compositor cannot
// freeze the program. The connection is opened at first use and dropped
// after any failure (a late reply would be taken for the next one's).
class SwayIpc {
public:
    explicit SwayIpc(QString socketPath = qEnvironmentVariable("SWAYSOCK"), int timeoutMs = 1000);
    ~SwayIpc();
    SwayIpc(const SwayIpc &) = delete;
    SwayIpc &operator=(const SwayIpc &) = delete;

    // Whether there is a sway to ask at all.
    bool hasSocket() const { return !socketPath_.isEmpty(); }
    const QString &socketPath() const { return socketPath_; }

    // The reply's payload; nothing when sway did not answer in time or at all.
    std::optional<QJsonDocument> request(std::uint32_t type, const QByteArray &payload = {});
    std::optional<QJsonObject> tree();
    std::optional<QJsonArray> outputs();
    std::optional<QJsonArray> seats();
    // Whether sway ran every command of the line.
    bool runCommand(const QString &command);

    // The names the focused view's program goes by (its app_id, or the
    // instance and class of an Xwayland window); empty when no view has the focus.
    QStringList focusedProgramNames();

private:
    QString socketPath_;
    int timeoutMs_;
    UniqueFd socket_;
};

// A second connection that sway pushes events of the subscribed kinds to,
// read on the main thread as they arrive. When sway goes away the stream
// ends (isOpen turns false) and says nothing more. The handler may destroy
// the stream.
class SwayEventStream {
public:
    using Handler = std::function<void(std::uint32_t type, const QJsonObject &payload)>;
    // `events`: the names sway subscribes to ("window", "workspace"...).
    SwayEventStream(const QString &socketPath, const QStringList &events, Handler handler, int timeoutMs = 1000);
    ~SwayEventStream();
    SwayEventStream(const SwayEventStream &) = delete;
    SwayEventStream &operator=(const SwayEventStream &) = delete;

    bool isOpen() const { return bool(socket_); }

private:
    void readEvents();
    void close();

    Handler handler_;
    UniqueFd socket_;
    std::unique_ptr<QSocketNotifier> notifier_;
    QByteArray pending_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace orvel
