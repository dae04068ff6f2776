// SPDX-License-Identifier: MIT
#include "ClipboardManagerPeer.h"

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

using orvel::X11Connection;
using orvel::XcbReply;

namespace {

// Limit for a single waitFor call, not for a whole hand-over: in a transfer made of pieces, the
// wait for each piece starts with the full 20 seconds again.
constexpr auto patience = std::chrono::seconds(20);

// The top bit marks an event that came through SendEvent, as a SelectionNotify from another client
// does. It arrives as 159 (31 + 128), and without the mask it would never equal
// XCB_SELECTION_NOTIFY, which is 31.
uint8_t kind(const xcb_generic_event_t *e) { return e->response_type & 0x7f; }

} // namespace

// Takes the CLIPBOARD_MANAGER selection on its own connection, then leaves that connection to a
// worker thread running run(). The calls to serverTime() here come before the thread starts, so
// two threads never read events at the same time. If the connection, the pipe or the ownership
// fails, no thread is started and the destructor has nothing to join.
ClipboardManagerPeer::ClipboardManagerPeer(Manner manner) : manner_(manner)
{
    int stop[2];
    x_ = X11Connection::open();
    if (!x_ || ::pipe(stop) != 0)
        return;
    stopRead_ = orvel::UniqueFd(stop[0]);
    stopWrite_ = orvel::UniqueFd(stop[1]);
    c_ = x_->get();
    clipboard_ = x_->atom("CLIPBOARD");
    manager_ = x_->atom("CLIPBOARD_MANAGER");
    saveTargets_ = x_->atom("SAVE_TARGETS");
    targets_ = x_->atom("TARGETS");
    multiple_ = x_->atom("MULTIPLE");
    timestamp_ = x_->atom("TIMESTAMP");
    transfer_ = x_->atom("_PEER_TRANSFER");
    clock_ = x_->atom("_PEER_CLOCK");
    incr_ = x_->atom("INCR");

    window_ = xcb_generate_id(c_);
    // serverTime() and the piecewise transfer in fetch() both wait for PropertyNotify on this
    // window, and without this mask the server would send none.
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(c_, XCB_COPY_FROM_PARENT, window_, x_->root(), 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
    xcb_set_selection_owner(c_, window_, manager_, serverTime());
    // Setting an owner brings no reply, and the server silently ignores a request with an outdated
    // time, so the only proof of success is to ask who owns the selection now.
    XcbReply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(c_, xcb_get_selection_owner(c_, manager_), nullptr));
    ok_ = owner && owner->owner == window_;
    if (ok_)
        thread_ = std::thread([this] { run(); });
}

ClipboardManagerPeer::~ClipboardManagerPeer()
{
    if (thread_.joinable()) {
        const char stop = 1;
        // The byte wakes the poll in run(), which otherwise sleeps without a time limit. A request
        // being handled is finished first, so the join can last as long as its waits.
        [[maybe_unused]] auto n = ::write(stopWrite_.get(), &stop, 1);
        thread_.join();
    }
}

std::map<QString, QByteArray> ClipboardManagerPeer::saved() const
{
    // The worker replaces the items during a hand-over, so the caller gets a copy made under the
    // lock. If two items had the same name, the later one would win.
    std::lock_guard lock(mutex_);
    std::map<QString, QByteArray> out;
    for (const Item &item : items_)
        out[item.name] = item.data;
    return out;
}

int ClipboardManagerPeer::handOvers() const
{
    std::lock_guard lock(mutex_);
    return handOvers_;
}

// Counts SAVE_TARGETS requests as they come in, including those left unanswered or failed;
// handOvers() counts only those whose copies were stored.
int ClipboardManagerPeer::asked() const { return asked_; }

void ClipboardManagerPeer::run()
{
    pollfd fds[2] = {{xcb_get_file_descriptor(c_), POLLIN, 0}, {stopRead_.get(), POLLIN, 0}};
    for (;;) {
        // Events put aside by waitFor, including those from the constructor, are handled before
        // new ones are read.
        while (!deferred_.empty()) {
            Event e = std::move(deferred_.front());
            deferred_.pop_front();
            handle(e.get());
        }
        while (Event e{xcb_poll_for_event(c_)})
            handle(e.get());
        if (xcb_connection_has_error(c_))
            return;
        // Handling an event can itself read the socket empty and put events aside. Polling now
        // would sleep on a quiet socket while they wait in the queue.
        if (!deferred_.empty())
            continue;
        ::poll(fds, 2, -1);
        if (fds[1].revents)
            return;
    }
}

void ClipboardManagerPeer::handle(const xcb_generic_event_t *event)
{
    switch (kind(event)) {
    case XCB_SELECTION_REQUEST:
        answer(reinterpret_cast<const xcb_selection_request_event_t *>(event));
        break;
    case XCB_SELECTION_CLEAR:
        // Losing the clipboard stops the serving, but the items stay, so saved() still reports the
        // last hand-over.
        if (reinterpret_cast<const xcb_selection_clear_event_t *>(event)->selection == clipboard_)
            owner_ = false;
        break;
    default:
        break;
    }
}

void ClipboardManagerPeer::answer(const xcb_selection_request_event_t *request)
{
    bool done = false;
    if (request->selection == manager_ && request->target == saveTargets_) {
        ++asked_;
        if (manner_ == Manner::silent)
            return; // the request is never answered
        // The copying ends before the notify below goes out, so the requestor hears of success
        // only once the data is held here.
        done = saveClipboard(request);
    }
    else if (request->selection == manager_ && request->target == targets_) {
        const xcb_atom_t offered[] = {targets_, saveTargets_};
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, request->requestor, request->property, XCB_ATOM_ATOM, 32, 2,
                            offered);
        done = true;
    } else if (request->selection == clipboard_ && owner_)
        done = serve(request);

    xcb_selection_notify_event_t notify{};
    notify.response_type = XCB_SELECTION_NOTIFY;
    notify.time = request->time;
    notify.requestor = request->requestor;
    notify.selection = request->selection;
    notify.target = request->target;
    notify.property = done ? request->property : xcb_atom_t(XCB_ATOM_NONE);
    xcb_send_event(c_, false, request->requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&notify));
    // xcb only buffers requests, and the worker may go to sleep right after this, leaving the
    // answer unsent.
    xcb_flush(c_);
}

bool ClipboardManagerPeer::serve(const xcb_selection_request_event_t *request)
{
    std::lock_guard lock(mutex_);
    const xcb_atom_t property = request->property ? request->property : request->target;
    if (request->target == targets_) {
        std::vector<xcb_atom_t> offered{targets_};
        for (const Item &item : items_)
            offered.push_back(item.target);
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, request->requestor, property, XCB_ATOM_ATOM, 32,
                            uint32_t(offered.size()), offered.data());
        return true;
    }
    // A property's length is counted in units of its format, not in bytes: 12 bytes of format 32
    // are 12 / (32 / 8) = 3 units. fetch() rejects format 0, which would make this a division by
    // zero.
    for (const Item &item : items_) {
        if (item.target != request->target)
            continue;
        // Whole in one property: the copies are far below the request size limit.
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, request->requestor, property, item.type, item.format,
                            uint32_t(item.data.size() / (item.format / 8)), item.data.constData());
        return true;
    }
    return false;
}

// Fails only when no list of targets can be had, and then the former items and owner stay as they
// were. A single target that can't be fetched is left out and the hand-over still succeeds.
bool ClipboardManagerPeer::saveClipboard(const xcb_selection_request_event_t *request)
{
    const xcb_timestamp_t now = serverTime();
    // The owner may name the targets worth keeping; without a list, all of them.
    std::vector<xcb_atom_t> wanted;
    if (request->property != XCB_ATOM_NONE)
        wanted = atomsOf(request->requestor, request->property);
    if (wanted.empty()) {
        std::optional<Item> list = fetch(targets_, now);
        if (!list)
            return false;
        // xcb delivers format 32 values as packed 4-byte items, so a 12-byte list holds 3 atoms.
        const auto *atoms = reinterpret_cast<const xcb_atom_t *>(list->data.constData());
        wanted.assign(atoms, atoms + list->data.size() / sizeof(xcb_atom_t));
    }

    std::vector<Item> copies;
    for (xcb_atom_t target : wanted) {
        // These describe or drive a selection rather than hold its content; serve() builds its own
        // TARGETS list from the items.
        if (target == targets_ || target == multiple_ || target == timestamp_ || target == saveTargets_)
            continue;
        if (std::optional<Item> item = fetch(target, now))
            copies.push_back(std::move(*item));
    }
    {
        // The lock covers only the exchange, not the fetching, which can take many seconds and
        // would block saved() and handOvers().
        std::lock_guard lock(mutex_);
        items_ = std::move(copies);
        ++handOvers_;
    }
    // Owner before the reply, so the clipboard is never without one when the
    // first owner leaves.
    xcb_set_selection_owner(c_, window_, clipboard_, serverTime());
    owner_ = true;
    return true;
}

std::optional<ClipboardManagerPeer::Item> ClipboardManagerPeer::fetch(xcb_atom_t target, xcb_timestamp_t time)
{
    // Clears what an earlier conversion may have left, so that the value read below belongs to
    // this one.
    xcb_delete_property(c_, window_, transfer_);
    xcb_convert_selection(c_, window_, clipboard_, target, transfer_, time);
    xcb_flush(c_);
    Event answered = waitFor([&](const xcb_generic_event_t *e) {
        const auto *n = reinterpret_cast<const xcb_selection_notify_event_t *>(e);
        return kind(e) == XCB_SELECTION_NOTIFY && n->requestor == window_ && n->target == target;
    });
    if (!answered || reinterpret_cast<xcb_selection_notify_event_t *>(answered.get())->property == XCB_ATOM_NONE)
        return std::nullopt;

    // The length is in 4-byte units, about 2 GiB, so the value comes whole. Reading also deletes
    // the property, which for an INCR answer tells the owner to send the first piece.
    XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        c_, xcb_get_property(c_, true, window_, transfer_, XCB_GET_PROPERTY_TYPE_ANY, 0, 0x1fffffff), nullptr));
    if (!reply || reply->format == 0)
        return std::nullopt;
    if (reply->type != incr_)
        return Item{target, name(target), reply->type, reply->format,
                    QByteArray(static_cast<const char *>(xcb_get_property_value(reply.get())),
                               xcb_get_property_value_length(reply.get()))};

    // Large data comes in pieces: each new value is one, taken by deleting
    // it; an empty piece ends the transfer.
    Item item{target, name(target), XCB_ATOM_NONE, 8, {}};
    for (;;) {
        // The notify for the INCR marker came before the SelectionNotify and was put aside by the
        // earlier wait, so it isn't mistaken for a piece.
        Event piece = waitFor([&](const xcb_generic_event_t *e) {
            const auto *p = reinterpret_cast<const xcb_property_notify_event_t *>(e);
            return kind(e) == XCB_PROPERTY_NOTIFY && p->window == window_ && p->atom == transfer_ &&
                   p->state == XCB_PROPERTY_NEW_VALUE;
        });
        if (!piece)
            return std::nullopt;
        XcbReply<xcb_get_property_reply_t> part(xcb_get_property_reply(
            c_, xcb_get_property(c_, true, window_, transfer_, XCB_GET_PROPERTY_TYPE_ANY, 0, 0x1fffffff), nullptr));
        if (!part)
            return std::nullopt;
        const int length = xcb_get_property_value_length(part.get());
        if (length == 0)
            return item;
        item.type = part->type;
        item.format = part->format;
        item.data.append(static_cast<const char *>(xcb_get_property_value(part.get())), length);
    }
}

std::vector<xcb_atom_t> ClipboardManagerPeer::atomsOf(xcb_window_t window, xcb_atom_t property)
{
    XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        c_, xcb_get_property(c_, false, window, property, XCB_ATOM_ATOM, 0, 4096), nullptr));
    // A missing property has type None and gives an empty list, which makes saveClipboard() ask
    // the owner for TARGETS instead.
    if (!reply || reply->type != XCB_ATOM_ATOM)
        return {};
    const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply.get()));
    return {atoms, atoms + xcb_get_property_value_length(reply.get()) / sizeof(xcb_atom_t)};
}

xcb_timestamp_t ClipboardManagerPeer::serverTime()
{
    // A zero-length append changes nothing but brings a PropertyNotify that
    // carries the server's current time.
    xcb_change_property(c_, XCB_PROP_MODE_APPEND, window_, clock_, XCB_ATOM_STRING, 8, 0, nullptr);
    xcb_flush(c_);
    Event e = waitFor([&](const xcb_generic_event_t *e) {
        const auto *p = reinterpret_cast<const xcb_property_notify_event_t *>(e);
        return kind(e) == XCB_PROPERTY_NOTIFY && p->window == window_ && p->atom == clock_;
    });
    return e ? reinterpret_cast<xcb_property_notify_event_t *>(e.get())->time : XCB_CURRENT_TIME;
}

// Reads only fresh events, never the queue; those not accepted are kept in order for run(), so
// requests arriving in the meantime aren't lost. Returns null on timeout or a broken connection.
ClipboardManagerPeer::Event ClipboardManagerPeer::waitFor(const std::function<bool(const xcb_generic_event_t *)> &accept)
{
    const auto deadline = std::chrono::steady_clock::now() + patience;
    pollfd fd{xcb_get_file_descriptor(c_), POLLIN, 0};
    while (std::chrono::steady_clock::now() < deadline && !xcb_connection_has_error(c_)) {
        while (Event e{xcb_poll_for_event(c_)}) {
            if (accept(e.get()))
                return e;
            deferred_.push_back(std::move(e));
        }
        ::poll(&fd, 1, 100);
    }
    return nullptr;
}

QString ClipboardManagerPeer::name(xcb_atom_t atom) const
{
    XcbReply<xcb_get_atom_name_reply_t> reply(xcb_get_atom_name_reply(c_, xcb_get_atom_name(c_, atom), nullptr));
    if (!reply)
        return {};
    // The name in the reply has no terminating zero, so its length must be passed along.
    return QString::fromLatin1(xcb_get_atom_name_name(reply.get()), xcb_get_atom_name_name_length(reply.get()));
}
