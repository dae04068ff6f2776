// SPDX-License-Identifier: MIT
#include "DataControlClipboard.h"

#include "core/Logging.h"
#include "wlr-data-control-unstable-v1-client.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QString>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

namespace orvel {

namespace {

using Clock = std::chrono::steady_clock;

// A reader that took nothing for this long has given up or hung: its
// transfer is dropped so that its data and pipe are not held forever.
constexpr auto transferPatience = std::chrono::seconds(10);
constexpr int sweepMs = 2000;

const QString utf8Text = QStringLiteral("text/plain;charset=utf-8");

// Writing to a pipe whose reader has gone raises SIGPIPE, which ends the
// program by default. Held back in this thread while writing, and a SIGPIPE
// our writes raised is taken away before it is let through again, so that
// the process-wide disposition, which belongs to the application, stays as
// it is.
class PipeSignalHeld {
public:
    PipeSignalHeld()
    {
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe, &previous_);
        sigset_t pending;
        sigpending(&pending);
        wasPending_ = sigismember(&pending, SIGPIPE) == 1;
    }
    ~PipeSignalHeld()
    {
        if (!wasPending_) {
            sigset_t pipe;
            sigemptyset(&pipe);
            sigaddset(&pipe, SIGPIPE);
            const timespec now{};
            while (sigtimedwait(&pipe, nullptr, &now) == SIGPIPE) {
            }
        }
        pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
    }
    PipeSignalHeld(const PipeSignalHeld &) = delete;
    PipeSignalHeld &operator=(const PipeSignalHeld &) = delete;

private:
    sigset_t previous_;
    bool wasPending_ = false;
};

// Disconnected at once, deleted when the event loop is next free: it may be
// the very notifier whose signal is being handled.
void discard(QPointer<QSocketNotifier> &notifier)
{
    if (!notifier)
        return;
    notifier->setEnabled(false);
    QObject::disconnect(notifier, nullptr, nullptr, nullptr);
    notifier->deleteLater();
    notifier = nullptr;
}

} // namespace

void dataControl::destroySeat(wl_seat *p) { wl_seat_destroy(p); }
void dataControl::destroyManager(zwlr_data_control_manager_v1 *p) { zwlr_data_control_manager_v1_destroy(p); }
void dataControl::destroyDevice(zwlr_data_control_device_v1 *p) { zwlr_data_control_device_v1_destroy(p); }
void dataControl::destroySource(zwlr_data_control_source_v1 *p) { zwlr_data_control_source_v1_destroy(p); }
void dataControl::destroyOffer(zwlr_data_control_offer_v1 *p) { zwlr_data_control_offer_v1_destroy(p); }

DataControlClipboard::Transfer::~Transfer()
{
    discard(notifier);
    if (fd >= 0)
        ::close(fd);
}

DataControlClipboard::DataControlClipboard() = default;

DataControlClipboard::~DataControlClipboard()
{
    // Nothing to wait for: readers still being fed see their pipe end.
    drop();
}

void DataControlClipboard::drop()
{
    transfers_.clear();
    discard(reader_);
    discard(writer_);
    if (sweeper_) {
        sweeper_->stop();
        QObject::disconnect(sweeper_, nullptr, nullptr, nullptr);
        sweeper_->deleteLater();
        sweeper_ = nullptr;
    }
    clipboard_ = {};
    primary_ = {};
    fresh_.reset();
    clipboardOffer_.reset();
    primaryOffer_.reset();
    device_.reset();
    manager_.reset();
    seat_.reset();
    display_.reset();
    hasPrimary_ = false;
    lost_ = false;
}

bool DataControlClipboard::connected()
{
    if (display_ && (lost_ || wl_display_get_error(display_->get()) != 0))
        drop(); // the compositor went away or restarted: start afresh
    if (display_)
        return true;
    std::string why;
    display_ = WaylandDisplay::connect(why);
    if (!display_)
        return false;
    manager_.reset(static_cast<zwlr_data_control_manager_v1 *>(
        display_->bind(&zwlr_data_control_manager_v1_interface, 2)));
    seat_.reset(static_cast<wl_seat *>(display_->bind(&wl_seat_interface, 1)));
    if (!manager_ || !seat_) {
        drop();
        return false;
    }
    device_.reset(zwlr_data_control_manager_v1_get_data_device(manager_.get(), seat_.get()));
    static const zwlr_data_control_device_v1_listener listener = {&onDataOffer, &onSelection, &onFinished,
                                                                  &onPrimarySelection};
    zwlr_data_control_device_v1_add_listener(device_.get(), &listener, this);
    // A fresh device is told the current selections, the primary one only
    // where the compositor keeps it.
    if (!display_->roundtrip()) {
        drop();
        return false;
    }

    QCoreApplication *app = QCoreApplication::instance();
    const int fd = wl_display_get_fd(display_->get());
    reader_ = new QSocketNotifier(fd, QSocketNotifier::Read, app);
    QObject::connect(reader_, &QSocketNotifier::activated, reader_, [this] { pump(); });
    writer_ = new QSocketNotifier(fd, QSocketNotifier::Write, app);
    writer_->setEnabled(false);
    QObject::connect(writer_, &QSocketNotifier::activated, writer_, [this] { flush(); });
    sweeper_ = new QTimer(app);
    sweeper_->setInterval(sweepMs);
    QObject::connect(sweeper_, &QTimer::timeout, sweeper_, [this] { sweep(); });
    return true;
}

void DataControlClipboard::pump()
{
    if (!display_)
        return;
    wl_display *d = display_->get();
    while (wl_display_prepare_read(d) != 0)
        wl_display_dispatch_pending(d);
    // Never blocks: the connection reads only what has arrived.
    wl_display_read_events(d);
    wl_display_dispatch_pending(d);
    flush();
    if (lost_ || wl_display_get_error(d) != 0)
        drop(); // the next publication connects again
}

void DataControlClipboard::flush()
{
    if (!display_)
        return;
    // A compositor slow to read fills the socket: the rest goes out when it
    // has room again, from the main loop.
    const bool full = wl_display_flush(display_->get()) < 0 && errno == EAGAIN;
    if (writer_)
        writer_->setEnabled(full);
}

void DataControlClipboard::clear()
{
    // Emptied by offering nothing rather than by giving the selection up: an
    // empty selection is what clipboard managers refill with their last saved
    // contents, and the old contents must not come back.
    setFormats({});
}

void DataControlClipboard::setFormats(Formats formats)
{
    if (!connected())
        return;
    pump(); // cancellations that arrived meanwhile

    auto what = std::make_shared<Publication>();
    what->formats = std::move(formats);
    const auto named = [&](const QByteArray &mime) {
        return std::any_of(what->names.begin(), what->names.end(), [&](const auto &n) { return n.mime == mime; });
    };
    const auto given = [&](const char *mime) {
        return std::any_of(what->formats.begin(), what->formats.end(),
                           [&](const ClipboardFormat &f) { return f.type == QLatin1String(mime); });
    };
    for (std::size_t i = 0; i < what->formats.size(); ++i) {
        const QByteArray mime = what->formats[i].type.toUtf8();
        if (named(mime))
            continue;
        what->names.push_back({mime, i, false});
        if (what->formats[i].type != utf8Text)
            continue;
        // The names older readers, and X programs through Xwayland, ask text
        // by; a form given under one of them is served as given.
        for (const char *alias : {"text/plain", "UTF8_STRING", "TEXT", "STRING"})
            if (!given(alias) && !named(alias))
                what->names.push_back({alias, i, qstrcmp(alias, "STRING") == 0});
    }

    // The primary selection held the previous contents for one terminal's
    // paste; it must not go on offering them.
    release(primary_);
    Source source = offer(what);
    zwlr_data_control_device_v1_set_selection(device_.get(), source.get());
    // The previous source goes after the new one is in place, so the
    // clipboard is never empty in between.
    clipboard_ = {std::move(source), std::move(what)};
    flush();
}

bool DataControlClipboard::copyToPrimary()
{
    if (!connected() || !hasPrimary_)
        return false;
    pump();
    if (!clipboard_.what || clipboard_.what->names.empty())
        return false;
    Source source = offer(clipboard_.what);
    zwlr_data_control_device_v1_set_primary_selection(device_.get(), source.get());
    primary_ = {std::move(source), clipboard_.what};
    flush();
    return true;
}

DataControlClipboard::Source DataControlClipboard::offer(const std::shared_ptr<Publication> &what)
{
    Source source(zwlr_data_control_manager_v1_create_data_source(manager_.get()));
    static const zwlr_data_control_source_v1_listener listener = {&onSend, &onCancelled};
    zwlr_data_control_source_v1_add_listener(source.get(), &listener, this);
    for (const Publication::Name &name : what->names)
        zwlr_data_control_source_v1_offer(source.get(), name.mime.constData());
    return source;
}

void DataControlClipboard::release(Selection &selection)
{
    // A destroyed source empties its selection only while it is the current
    // one: another program's selection set meanwhile stays.
    selection = {};
}

void DataControlClipboard::send(zwlr_data_control_source_v1 *source, const char *mime, int fd)
{
    auto transfer = std::make_unique<Transfer>();
    transfer->fd = fd; // closed with the transfer, whatever happens below
    const Selection *selection = source == clipboard_.source.get() ? &clipboard_
                                 : source == primary_.source.get() ? &primary_
                                                                    : nullptr;
    if (!selection || !selection->what)
        return;
    Publication &what = *selection->what;
    const auto name = std::find_if(what.names.begin(), what.names.end(),
                                   [mime](const Publication::Name &n) { return n.mime == mime; });
    if (name == what.names.end())
        return;
    ClipboardFormat &form = what.formats[name->format];
    if (form.make) {
        form.bytes = form.make();
        form.make = nullptr; // once, whatever it gave
    }
    if (form.bytes.isEmpty())
        return; // the reader sees an empty transfer
    ++contentReads_;
    qCDebug(lcClipboard) << "a reader asked for" << mime;
    transfer->data = name->latin1 ? QString::fromUtf8(form.bytes).toLatin1() : form.bytes;
    transfer->touched = Clock::now();
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) < 0)
        return;

    Transfer *t = transfer.get();
    transfers_.push_back(std::move(transfer));
    write(*t);
    if (t->offset >= t->data.size() || t->fd < 0) {
        finish(t);
        return;
    }
    // The rest whenever the reader has taken some.
    t->notifier = new QSocketNotifier(fd, QSocketNotifier::Write, QCoreApplication::instance());
    QObject::connect(t->notifier, &QSocketNotifier::activated, t->notifier, [this, t] {
        write(*t);
        if (t->offset >= t->data.size() || t->fd < 0)
            finish(t);
    });
    if (sweeper_ && !sweeper_->isActive())
        sweeper_->start();
}

void DataControlClipboard::write(Transfer &transfer)
{
    const PipeSignalHeld held;
    while (transfer.offset < transfer.data.size()) {
        const ssize_t n = ::write(transfer.fd, transfer.data.constData() + transfer.offset,
                                  std::size_t(transfer.data.size() - transfer.offset));
        if (n > 0) {
            transfer.offset += n;
            transfer.touched = Clock::now();
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return; // the pipe is full: the reader has not caught up yet
        } else {
            // The reader closed its end early (EPIPE) or the pipe broke:
            // nothing more to give it.
            ::close(transfer.fd);
            transfer.fd = -1;
            return;
        }
    }
}

void DataControlClipboard::finish(Transfer *transfer)
{
    // Closing the pipe is how the reader learns it has everything.
    transfers_.remove_if([transfer](const std::unique_ptr<Transfer> &t) { return t.get() == transfer; });
    if (transfers_.empty() && sweeper_)
        sweeper_->stop();
}

void DataControlClipboard::sweep()
{
    const auto stale = Clock::now() - transferPatience;
    transfers_.remove_if([stale](const std::unique_ptr<Transfer> &t) { return t->touched < stale; });
    if (transfers_.empty() && sweeper_)
        sweeper_->stop();
}

void DataControlClipboard::onSend(void *data, zwlr_data_control_source_v1 *source, const char *mime, std::int32_t fd)
{
    static_cast<DataControlClipboard *>(data)->send(source, mime, fd);
}

void DataControlClipboard::onCancelled(void *data, zwlr_data_control_source_v1 *source)
{
    // Another program took the selection: what Orvel offered there is
    // forgotten. The primary selection keeps its share while it lasts.
    auto *self = static_cast<DataControlClipboard *>(data);
    if (source == self->clipboard_.source.get())
        self->clipboard_ = {};
    else if (source == self->primary_.source.get())
        self->primary_ = {};
}

void DataControlClipboard::onDataOffer(void *data, zwlr_data_control_device_v1 *, zwlr_data_control_offer_v1 *offer)
{
    // Announced right before the selection it stands for.
    static_cast<DataControlClipboard *>(data)->fresh_.reset(offer);
}

void DataControlClipboard::onSelection(void *data, zwlr_data_control_device_v1 *, zwlr_data_control_offer_v1 *offer)
{
    auto *self = static_cast<DataControlClipboard *>(data);
    self->clipboardOffer_.reset(offer && offer == self->fresh_.get() ? self->fresh_.release() : nullptr);
}

void DataControlClipboard::onFinished(void *data, zwlr_data_control_device_v1 *)
{
    static_cast<DataControlClipboard *>(data)->lost_ = true;
}

void DataControlClipboard::onPrimarySelection(void *data, zwlr_data_control_device_v1 *,
                                              zwlr_data_control_offer_v1 *offer)
{
    auto *self = static_cast<DataControlClipboard *>(data);
    self->hasPrimary_ = true;
    self->primaryOffer_.reset(offer && offer == self->fresh_.get() ? self->fresh_.release() : nullptr);
}

} // namespace orvel
