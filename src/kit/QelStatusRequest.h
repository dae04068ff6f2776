// SPDX-License-Identifier: MIT
#pragma once

#include "platform/Scheduler.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

namespace orvel {

// One GET for a status document, bounded on every side: the body must come
// with status 200 and stay within a size limit, a server that stops sending
// for `idleTimeout` seconds is given up, and so is a request not complete
// `overallTimeout` seconds after it started (both on the scheduler's clock),
// however steadily the server trickles bytes.
// Redirects are followed only within the same origin. The completion runs
// once, in its own turn of the main event loop, with the body or nothing; it
// never runs when the request object is destroyed first (which aborts the
// transfer). The object deletes itself once the completion has returned.
class QelStatusRequest final : public QObject {
    Q_OBJECT
public:
    using Completion = std::function<void(std::optional<QByteArray> body)>;

    QelStatusRequest(QNetworkAccessManager &network, Scheduler &scheduler, QNetworkRequest request,
                     double idleTimeout, double overallTimeout, qint64 maxBodySize, Completion done,
                     QObject *parent = nullptr);
    ~QelStatusRequest() override;

private:
    void armDeadline();
    void onReadyRead();
    void onFinished();
    void fail();
    void complete(std::optional<QByteArray> body);

    Scheduler &scheduler_;
    double idleTimeout_;
    qint64 maxBodySize_;
    Completion done_;
    QPointer<QNetworkReply> reply_;
    QByteArray body_;
    std::optional<Scheduler::Handle> deadline_;
    std::optional<Scheduler::Handle> overallDeadline_;
    bool finished_ = false;
};

} // namespace orvel
