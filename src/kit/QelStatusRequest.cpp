// SPDX-License-Identifier: MIT
#include "QelStatusRequest.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <utility>

namespace orvel {

QelStatusRequest::QelStatusRequest(QNetworkAccessManager &network, Scheduler &scheduler, QNetworkRequest request,
                                   double idleTimeout, double overallTimeout, qint64 maxBodySize, Completion done,
                                   QObject *parent)
    : QObject(parent), scheduler_(scheduler), idleTimeout_(idleTimeout), maxBodySize_(maxBodySize), done_(std::move(done))
{
    // A redirect may change the path, never the server: the document is only
    // trusted from the configured origin.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    // The idle limit lives on the scheduler below, where tests can move the clock.
    request.setTransferTimeout(0);

    reply_ = network.get(request);
    reply_->setParent(this);
    connect(reply_, &QNetworkReply::readyRead, this, &QelStatusRequest::onReadyRead);
    connect(reply_, &QNetworkReply::downloadProgress, this, [this] { armDeadline(); });
    connect(reply_, &QNetworkReply::metaDataChanged, this, [this] {
        // Refuse an announced oversize body before any of it arrives.
        const QVariant length = reply_->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > maxBodySize_)
            fail();
    });
    connect(reply_, &QNetworkReply::finished, this, &QelStatusRequest::onFinished);
    armDeadline();
    overallDeadline_ = scheduler_.after(overallTimeout, [self = QPointer<QelStatusRequest>(this)] {
        if (self) {
            self->overallDeadline_.reset();
            self->fail();
        }
    });
}

QelStatusRequest::~QelStatusRequest()
{
    finished_ = true; // the abort below must not call back into a dying owner
    if (deadline_)
        scheduler_.cancel(*deadline_);
    if (overallDeadline_)
        scheduler_.cancel(*overallDeadline_);
    if (reply_)
        reply_->abort();
}

void QelStatusRequest::armDeadline()
{
    if (finished_)
        return;
    if (deadline_)
        scheduler_.cancel(*deadline_);
    deadline_ = scheduler_.after(idleTimeout_, [self = QPointer<QelStatusRequest>(this)] {
        if (self) {
            self->deadline_.reset();
            self->fail();
        }
    });
}

void QelStatusRequest::onReadyRead()
{
    if (finished_ || !reply_)
        return;
    // Read no further than one byte past the limit: that byte is enough to refuse.
    body_ += reply_->read(maxBodySize_ + 1 - body_.size());
    if (body_.size() > maxBodySize_)
        fail();
    else
        armDeadline();
}

void QelStatusRequest::onFinished()
{
    if (finished_ || !reply_)
        return;
    if (reply_->error() != QNetworkReply::NoError
        || reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200) {
        fail();
        return;
    }
    body_ += reply_->read(maxBodySize_ + 1 - body_.size());
    if (body_.size() > maxBodySize_) {
        fail();
        return;
    }
    complete(std::move(body_));
}

void QelStatusRequest::fail() { complete(std::nullopt); }

void QelStatusRequest::complete(std::optional<QByteArray> body)
{
    if (finished_)
        return;
    finished_ = true;
    if (deadline_)
        scheduler_.cancel(*std::exchange(deadline_, std::nullopt));
    if (overallDeadline_)
        scheduler_.cancel(*std::exchange(overallDeadline_, std::nullopt));
    if (reply_) {
        reply_->disconnect(this);
        reply_->abort();
    }
    // The completion may run a modal alert: give it a fresh turn of the event
    // loop rather than the network reply's own signal.
    QMetaObject::invokeMethod(
        this,
        [this, body = std::move(body)]() mutable {
            const QPointer<QelStatusRequest> self(this);
            auto done = std::move(done_);
            done_ = nullptr;
            if (done)
                done(std::move(body));
            // The owner, and this with it, may have gone while an alert ran.
            if (self)
                deleteLater();
        },
        Qt::QueuedConnection);
}

} // namespace orvel
