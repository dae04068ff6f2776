// SPDX-License-Identifier: MIT
#include "XcbClipboard.h"

#include "core/Logging.h"

#include <QCoreApplication>
#include <QString>

#include <poll.h>

#include <algorithm>
#include <cstring>

namespace orvel {

namespace {

constexpr auto transferPatience = std::chrono::seconds(10);
constexpr qsizetype largestChunk = 256 * 1024;
// What any reader may cost, however it asks: readers ask MULTIPLE for a
// handful of targets, so the pairs beyond the first 256 are refused (their
// property set to None, as ICCCM has it for a pair that fails), and a list
// longer than one read of the property (32768 pairs) is refused whole.
constexpr std::size_t mostPairs = 256;
constexpr uint32_t longestPairList = 0x10000; // in 32-bit units
// What one MULTIPLE request may have written at once; beyond it, each piece
// waits for the reader to take the last one (INCR).
constexpr qsizetype multipleBudget = 4 * largestChunk;
// Transfers piece by piece kept at once for one reader window, beyond which
// its requests are refused, and in all, beyond which the least recently
// served transfer is dropped: a reader that never reads holds a slot at most
// until transferPatience has passed or others need it.
constexpr std::size_t mostTransfersPerReader = 16;
constexpr std::size_t mostTransfers = 1024;
// The longest the events are handled in one go before the program's event
// loop gets its turn: a flood of requests waits, the program does not.
constexpr auto pumpSlice = std::chrono::milliseconds(20);
const QString utf8Text = QStringLiteral("text/plain;charset=utf-8");

uint8_t kind(const xcb_generic_event_t *e) { return e->response_type & 0x7f; }

} // namespace

XcbClipboard::XcbClipboard() = default;

XcbClipboard::~XcbClipboard()
{
    handOver();
    drop();
}

void XcbClipboard::drop()
{
    delete notifier_.data(); // and the sweeper with it
    transfers_.clear();
    transferTo_.clear();
    transfersOf_.clear();
    deferred_.clear();
    pumpPosted_ = false;
    x_.reset();
    window_ = XCB_NONE;
    clipboard_.owned = primary_.owned = false;
}

xcb_connection_t *XcbClipboard::connection()
{
    if (x_ && xcb_connection_has_error(x_->get()))
        drop();
    if (x_)
        return x_->get();
    x_ = X11Connection::open();
    if (!x_)
        return nullptr;
    xcb_connection_t *c = x_->get();

    const char *names[] = {"TARGETS", "TIMESTAMP", "MULTIPLE", "INCR", "ATOM_PAIR", "UTF8_STRING", "TEXT",
                           "CLIPBOARD_MANAGER", "SAVE_TARGETS", "_ORVEL_CLOCK", "_ORVEL_SAVE", "CLIPBOARD"};
    xcb_intern_atom_cookie_t cookies[std::size(names)];
    for (std::size_t i = 0; i < std::size(names); ++i)
        cookies[i] = xcb_intern_atom(c, 0, uint16_t(std::strlen(names[i])), names[i]);
    xcb_atom_t atoms[std::size(names)] = {};
    for (std::size_t i = 0; i < std::size(names); ++i) {
        XcbReply<xcb_intern_atom_reply_t> r(xcb_intern_atom_reply(c, cookies[i], nullptr));
        atoms[i] = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    }
    targets_ = atoms[0], timestamp_ = atoms[1], multiple_ = atoms[2], incr_ = atoms[3], atomPair_ = atoms[4],
    utf8_ = atoms[5], text_ = atoms[6], manager_ = atoms[7], saveTargets_ = atoms[8], clock_ = atoms[9],
    saveList_ = atoms[10];
    clipboard_ = Selection{atoms[11]};
    primary_ = Selection{XCB_ATOM_PRIMARY};

    resourceMask_ = xcb_get_setup(c)->resource_id_mask;
    // Well below the server's limit, which with BIG-REQUESTS can reach tens of MiB.
    chunk_ = std::min<qsizetype>(largestChunk, qsizetype(xcb_get_maximum_request_length(c)) * 4 - 1024);

    window_ = xcb_generate_id(c);
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window_, x_->root(), -10, -10, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);

    QCoreApplication *app = QCoreApplication::instance();
    notifier_ = new QSocketNotifier(xcb_get_file_descriptor(c), QSocketNotifier::Read, app);
    // The connections end with the notifier, which ends with this object.
    QObject::connect(notifier_, &QSocketNotifier::activated, notifier_, [this] { pump(); });
    sweeper_ = new QTimer(notifier_);
    sweeper_->setInterval(std::chrono::seconds(1));
    QObject::connect(sweeper_, &QTimer::timeout, notifier_, [this] {
        dropStaleTransfers();
        xcb_flush(x_->get());
    });
    if (app)
        QObject::connect(app, &QCoreApplication::aboutToQuit, notifier_, [this] { handOver(); });
    return c;
}

void XcbClipboard::clear()
{
    // Emptied by owning it with nothing to offer rather than by giving it up:
    // a selection without owner is what clipboard managers refill with their
    // last saved contents, and the old contents must not come back.
    setFormats({});
}

void XcbClipboard::setFormats(Formats formats)
{
    if (!connection())
        return;
    formats_ = std::move(formats);
    managerHas_.assign(formats_.size(), false);
    ++publication_;
    managerSeen_ = {}; // another manager may have come meanwhile
    // The primary selection held the previous contents for one terminal's
    // paste; it must not go on offering them.
    release(primary_);
    rebuildTargets();
    own(clipboard_);
    pump();
}

bool XcbClipboard::copyToPrimary()
{
    if (formats_.empty() || !connection())
        return false;
    const bool owned = own(primary_);
    pump();
    return owned;
}

void XcbClipboard::rebuildTargets()
{
    xcb_connection_t *c = x_->get();
    std::vector<xcb_intern_atom_cookie_t> cookies;
    for (const ClipboardFormat &f : formats_) {
        const QByteArray name = f.type.toLatin1();
        cookies.push_back(xcb_intern_atom(c, 0, uint16_t(name.size()), name.constData()));
    }
    offered_.clear();
    for (std::size_t i = 0; i < formats_.size(); ++i) {
        XcbReply<xcb_intern_atom_reply_t> r(xcb_intern_atom_reply(c, cookies[i], nullptr));
        const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
        const ClipboardFormat &f = formats_[i];
        offered_.push_back({a, a, i, false, f.keep});
        if (f.type == utf8Text) {
            // The names X readers use for text; TEXT lets the owner choose.
            offered_.push_back({utf8_, utf8_, i, false, f.keep});
            offered_.push_back({text_, utf8_, i, false, false});
            offered_.push_back({XCB_ATOM_STRING, XCB_ATOM_STRING, i, true, false});
        }
    }
}

bool XcbClipboard::own(Selection &selection)
{
    xcb_connection_t *c = x_->get();
    const xcb_timestamp_t time = serverTime();
    xcb_set_selection_owner(c, window_, selection.atom, time);
    XcbReply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection.atom), nullptr));
    selection.owned = owner && owner->owner == window_;
    selection.since = time;
    return selection.owned;
}

void XcbClipboard::release(Selection &selection)
{
    if (!selection.owned)
        return;
    selection.owned = false;
    xcb_set_selection_owner(x_->get(), XCB_NONE, selection.atom, selection.since);
}

xcb_timestamp_t XcbClipboard::serverTime()
{
    // A change to one of our own properties comes back with the server's time.
    xcb_connection_t *c = x_->get();
    xcb_change_property(c, XCB_PROP_MODE_APPEND, window_, clock_, XCB_ATOM_INTEGER, 32, 0, nullptr);
    xcb_flush(c);
    Event e = waitFor(
        [this](const xcb_generic_event_t *e) {
            if (kind(e) != XCB_PROPERTY_NOTIFY)
                return false;
            auto *p = reinterpret_cast<const xcb_property_notify_event_t *>(e);
            return p->window == window_ && p->atom == clock_;
        },
        Clock::now() + std::chrono::seconds(2), false);
    return e ? reinterpret_cast<xcb_property_notify_event_t *>(e.get())->time : XCB_CURRENT_TIME;
}

XcbClipboard::Event XcbClipboard::waitFor(const std::function<bool(const xcb_generic_event_t *)> &accept,
                                          Clock::time_point deadline, bool serve)
{
    xcb_connection_t *c = x_->get();
    while (serve && !deferred_.empty()) {
        Event e = std::move(deferred_.front());
        deferred_.pop_front();
        if (accept(e.get()))
            return e;
        dispatch(e.get());
    }
    for (;;) {
        while (Event e{xcb_poll_for_event(c)}) {
            if (accept(e.get()))
                return e;
            if (serve)
                dispatch(e.get());
            else
                deferred_.push_back(std::move(e));
        }
        xcb_flush(c);
        if (xcb_connection_has_error(c))
            return nullptr;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return nullptr;
        pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
        ::poll(&fd, 1, int(left));
    }
}

void XcbClipboard::pump()
{
    if (!x_)
        return;
    xcb_connection_t *c = x_->get();
    const auto until = Clock::now() + pumpSlice;
    while (Clock::now() < until) {
        Event e;
        if (!deferred_.empty()) {
            e = std::move(deferred_.front());
            deferred_.pop_front();
        } else {
            e.reset(xcb_poll_for_event(c));
        }
        if (!e)
            break;
        dispatch(e.get());
    }
    dropStaleTransfers();
    xcb_flush(c);
    if (xcb_connection_has_error(c)) {
        drop(); // the server went away: the next publication connects again
        return;
    }
    // Events xcb has already read leave nothing on the socket for the
    // notifier to see: what the slice left is handled at the loop's next turn.
    if (deferred_.empty())
        if (Event e{xcb_poll_for_queued_event(c)})
            deferred_.push_back(std::move(e));
    if (!deferred_.empty() && !pumpPosted_ && notifier_) {
        pumpPosted_ = true;
        QMetaObject::invokeMethod(
            notifier_,
            [this] {
                pumpPosted_ = false;
                pump();
            },
            Qt::QueuedConnection);
    }
}

void XcbClipboard::dispatch(const xcb_generic_event_t *event)
{
    switch (kind(event)) {
    case XCB_SELECTION_REQUEST:
        answer(reinterpret_cast<const xcb_selection_request_event_t *>(event));
        break;
    case XCB_SELECTION_CLEAR: {
        auto *clear = reinterpret_cast<const xcb_selection_clear_event_t *>(event);
        for (Selection *s : {&clipboard_, &primary_})
            if (s->atom == clear->selection && clear->time >= s->since)
                s->owned = false;
        break;
    }
    case XCB_PROPERTY_NOTIFY:
        advance(reinterpret_cast<const xcb_property_notify_event_t *>(event));
        break;
    case XCB_DESTROY_NOTIFY:
        forget(reinterpret_cast<const xcb_destroy_notify_event_t *>(event)->window);
        break;
    default: // errors of writes to readers that are gone, among others
        break;
    }
}

void XcbClipboard::answer(const xcb_selection_request_event_t *request)
{
    const Selection *selection = request->selection == clipboard_.atom  ? &clipboard_
                                 : request->selection == primary_.atom ? &primary_
                                                                        : nullptr;
    // Readers that give no property are from before ICCCM: the target names it.
    const xcb_atom_t property = request->property ? request->property : request->target;
    bool ok = false;
    qsizetype budget = chunk_;
    if (selection && selection->owned)
        ok = request->target == multiple_
                 ? convertMultiple(request->requestor, property, request->selection)
                 : convert(request->requestor, request->target, property, request->selection, budget);

    xcb_selection_notify_event_t notify{};
    notify.response_type = XCB_SELECTION_NOTIFY;
    notify.time = request->time;
    notify.requestor = request->requestor;
    notify.selection = request->selection;
    notify.target = request->target;
    notify.property = ok ? property : xcb_atom_t(XCB_ATOM_NONE);
    xcb_send_event(x_->get(), 0, request->requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&notify));
    xcb_flush(x_->get());
}

bool XcbClipboard::convert(xcb_window_t requestor, xcb_atom_t target, xcb_atom_t property, xcb_atom_t selection,
                           qsizetype &budget)
{
    if (target == targets_) {
        std::vector<xcb_atom_t> list{targets_, timestamp_, multiple_};
        for (const Target &t : offered_)
            list.push_back(t.atom);
        put(requestor, property, XCB_ATOM_ATOM, 32, list.data(), uint32_t(list.size()));
        return true;
    }
    if (target == timestamp_) {
        const xcb_timestamp_t since = selection == primary_.atom ? primary_.since : clipboard_.since;
        put(requestor, property, XCB_ATOM_INTEGER, 32, &since, 1);
        return true;
    }
    const auto found = std::find_if(offered_.begin(), offered_.end(), [target](const Target &t) { return t.atom == target; });
    if (found == offered_.end())
        return false;
    QByteArray converted;
    const QByteArray *bytes = bytesOf(*found, converted);
    if (!bytes)
        return false;
    // A paste is a program asking; the manager's copy counts once it has it all.
    const bool manager = isManagers(requestor);
    if (!putData(requestor, property, found->type, *bytes, budget, manager ? std::optional(found->format) : std::nullopt))
        return false;
    if (!manager) {
        ++contentReads_;
        qCDebug(lcClipboard) << "window" << Qt::hex << requestor << Qt::dec << "read" << formats_[found->format].type;
    }
    return true;
}

void XcbClipboard::managerCopied(std::size_t format)
{
    managerHas_[format] = true;
    qCDebug(lcClipboard) << "the clipboard manager copied" << formats_[format].type;
}

bool XcbClipboard::isManagers(xcb_window_t window)
{
    if (Clock::now() - managerSeen_ > std::chrono::seconds(1)) {
        xcb_connection_t *c = x_->get();
        XcbReply<xcb_get_selection_owner_reply_t> owner(
            xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, manager_), nullptr));
        managerWindow_ = owner ? owner->owner : xcb_window_t(XCB_NONE);
        managerSeen_ = Clock::now();
    }
    // A manager reads through windows of its own other than the one that
    // holds its role; the client they belong to is what tells.
    return managerWindow_ != XCB_NONE && (window & ~resourceMask_) == (managerWindow_ & ~resourceMask_);
}

bool XcbClipboard::convertMultiple(xcb_window_t requestor, xcb_atom_t property, xcb_atom_t selection)
{
    xcb_connection_t *c = x_->get();
    XcbReply<xcb_get_property_reply_t> pairs(xcb_get_property_reply(
        c, xcb_get_property(c, 0, requestor, property, XCB_GET_PROPERTY_TYPE_ANY, 0, longestPairList), nullptr));
    if (!pairs || pairs->format != 32 || pairs->bytes_after != 0)
        return false;
    const int n = xcb_get_property_value_length(pairs.get()) / 4;
    std::vector<xcb_atom_t> list(static_cast<const xcb_atom_t *>(xcb_get_property_value(pairs.get())),
                                 static_cast<const xcb_atom_t *>(xcb_get_property_value(pairs.get())) + n);
    qsizetype budget = multipleBudget;
    for (std::size_t i = 0; i + 1 < list.size(); i += 2) {
        const bool ok = i / 2 < mostPairs && list[i] != multiple_ && list[i + 1] != XCB_ATOM_NONE &&
                        convert(requestor, list[i], list[i + 1], selection, budget);
        if (!ok)
            list[i + 1] = XCB_ATOM_NONE; // how a reader learns which of its targets failed
    }
    put(requestor, property, atomPair_, 32, list.data(), uint32_t(list.size()));
    return true;
}

const QByteArray *XcbClipboard::bytesOf(const Target &target, QByteArray &converted)
{
    ClipboardFormat &f = formats_[target.format];
    if (f.make) {
        f.bytes = f.make();
        f.make = nullptr; // once, whatever it gave
    }
    if (f.bytes.isEmpty())
        return nullptr;
    if (!target.latin1)
        return &f.bytes;
    converted = QString::fromUtf8(f.bytes).toLatin1();
    return &converted;
}

void XcbClipboard::put(xcb_window_t requestor, xcb_atom_t property, xcb_atom_t type, uint8_t format,
                       const void *data, uint32_t units)
{
    xcb_change_property(x_->get(), XCB_PROP_MODE_REPLACE, requestor, property, type, format, units, data);
}

bool XcbClipboard::putData(xcb_window_t requestor, xcb_atom_t property, xcb_atom_t type, const QByteArray &data,
                           qsizetype &budget, std::optional<std::size_t> managersForm)
{
    if (data.size() <= std::min(chunk_, budget)) {
        put(requestor, property, type, 8, data.constData(), uint32_t(data.size()));
        budget -= data.size();
        if (managersForm)
            managerCopied(*managersForm);
        return true;
    }
    // Too large for one request: announce the size, then hand out one piece
    // each time the reader has taken (deleted) the last.
    const Destination to{requestor, property};
    const auto found = transferTo_.find(to);
    if (found != transferTo_.end()) { // asked again into the same property: it starts over
        Transfer &t = *found->second;
        t.type = type;
        t.data = data;
        t.offset = 0;
        t.touched = Clock::now();
        t.managersForm = managersForm;
        t.publication = publication_;
        transfers_.splice(transfers_.end(), transfers_, found->second);
    } else {
        const auto counted = transfersOf_.find(requestor);
        if (counted != transfersOf_.end() && counted->second.size() >= mostTransfersPerReader)
            return false;
        if (transfers_.size() >= mostTransfers)
            endTransfer(transfers_.begin());
        transfers_.push_back({to, type, data, 0, Clock::now(), managersForm, publication_});
        transferTo_.emplace(to, std::prev(transfers_.end()));
        transfersOf_[requestor].push_back(std::prev(transfers_.end()));
    }
    // The reader's deletions pace the transfer; its window's end ends its
    // transfers at once, so that a window of the same id, made later by
    // another reader, starts afresh. Asked for at each start: a window that
    // went before we watched it leaves its id to the next reader, unwatched.
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(x_->get(), requestor, XCB_CW_EVENT_MASK, &mask);
    const uint32_t size = uint32_t(data.size());
    put(requestor, property, incr_, 32, &size, 1);
    if (sweeper_ && !sweeper_->isActive())
        sweeper_->start();
    return true;
}

void XcbClipboard::advance(const xcb_property_notify_event_t *event)
{
    if (event->state != XCB_PROPERTY_DELETE)
        return;
    const auto found = transferTo_.find({event->window, event->atom});
    if (found == transferTo_.end())
        return;
    const Transfers::iterator it = found->second;
    const qsizetype n = std::min(chunk_, it->data.size() - it->offset);
    put(it->to.window, it->to.property, it->type, 8, it->data.constData() + it->offset, uint32_t(n));
    it->offset += n;
    it->touched = Clock::now();
    if (n == 0) { // the empty piece that ends the transfer has gone out
        if (it->managersForm && it->publication == publication_)
            managerCopied(*it->managersForm);
        endTransfer(it);
    } else {
        transfers_.splice(transfers_.end(), transfers_, it);
    }
    xcb_flush(x_->get());
}

void XcbClipboard::endTransfer(Transfers::iterator transfer)
{
    const xcb_window_t window = transfer->to.window;
    const auto of = transfersOf_.find(window);
    if (of != transfersOf_.end()) {
        std::erase(of->second, transfer);
        if (of->second.empty()) {
            // The reader's window is of no more interest.
            transfersOf_.erase(of);
            const uint32_t none = XCB_EVENT_MASK_NO_EVENT;
            xcb_change_window_attributes(x_->get(), window, XCB_CW_EVENT_MASK, &none);
        }
    }
    transferTo_.erase(transfer->to);
    transfers_.erase(transfer);
}

void XcbClipboard::forget(xcb_window_t reader)
{
    const auto of = transfersOf_.find(reader);
    if (of == transfersOf_.end())
        return;
    for (const Transfers::iterator &transfer : of->second) {
        transferTo_.erase(transfer->to);
        transfers_.erase(transfer);
    }
    transfersOf_.erase(of);
}

void XcbClipboard::dropStaleTransfers()
{
    const auto stale = Clock::now() - transferPatience;
    while (!transfers_.empty() && transfers_.front().touched < stale)
        endTransfer(transfers_.begin());
    if (transfers_.empty() && sweeper_)
        sweeper_->stop();
}

void XcbClipboard::handOver(std::chrono::milliseconds patience)
{
    if (handedOver_ || !x_ || xcb_connection_has_error(x_->get()))
        return;
    handedOver_ = true;
    pump();
    if (!clipboard_.owned)
        return;
    std::vector<xcb_atom_t> keep;
    for (const Target &t : offered_)
        if (t.keep)
            keep.push_back(t.atom);
    xcb_connection_t *c = x_->get();
    XcbReply<xcb_get_selection_owner_reply_t> manager(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, manager_), nullptr));
    if (keep.empty() || !manager || manager->owner == XCB_NONE) {
        qCDebug(lcClipboard) << "quit: no hand-over" << (keep.empty() ? "(nothing to keep)" : "(no clipboard manager)");
        return;
    }

    // A manager that copies each new contents as it comes (as most do) has
    // them already: it would only read them again, and some never answer.
    bool copied = true;
    for (std::size_t i = 0; i < formats_.size(); ++i)
        copied = copied && (!formats_[i].keep || managerHas_[i]);
    if (copied) {
        qCDebug(lcClipboard) << "quit: no hand-over, the clipboard manager" << Qt::hex << manager->owner << Qt::dec
                             << "has copied every form already";
        return;
    }

    const auto deadline = Clock::now() + patience;
    put(window_, saveList_, XCB_ATOM_ATOM, 32, keep.data(), uint32_t(keep.size()));
    xcb_convert_selection(c, window_, manager_, saveTargets_, saveList_, serverTime());
    xcb_flush(c);
    // The manager reads the clipboard from us meanwhile, so requests are served
    // while waiting; its answer says it has what it wanted.
    const bool answered = bool(waitFor(
        [this](const xcb_generic_event_t *e) {
            if (kind(e) != XCB_SELECTION_NOTIFY)
                return false;
            auto *n = reinterpret_cast<const xcb_selection_notify_event_t *>(e);
            return n->requestor == window_ && n->selection == manager_;
        },
        deadline, true));
    qCDebug(lcClipboard) << "quit: the clipboard manager" << Qt::hex << manager->owner << Qt::dec
                         << (answered ? "took" : "did not answer in time for") << keep.size() << "forms";
}

} // namespace orvel
