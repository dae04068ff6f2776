// SPDX-License-Identifier: MIT
#include "SelectionReader.h"

#include "platform/x11/X11Connection.h"

#include <poll.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

using orvel::X11Connection;
using orvel::XcbReply;
using Clock = std::chrono::steady_clock;
using Event = XcbReply<xcb_generic_event_t>;

// Reads go through three steps on one X connection: convert asks the owner and waits for its
// SelectionNotify, take fetches and deletes a property, and collect repeats that for owners that
// send in pieces. All three share one window and one event queue, so their order matters. A single
// deadline, set when a read begins, covers the whole exchange rather than each wait. Without a
// connection, `x` stays null and both reads return nothing.
struct SelectionReader::Private {
    explicit Private(std::chrono::milliseconds p) : patience(p) {}
    std::chrono::milliseconds patience;
    std::unique_ptr<X11Connection> x;
    xcb_connection_t *c = nullptr;
    xcb_window_t window = XCB_NONE;
    xcb_atom_t clipboard = 0, multiple = 0, incr = 0, atomPair = 0;
    int properties = 0;

    // Names run _READER_0, _READER_1 and so on, never reused by this reader, so a late answer to
    // an earlier request cannot be mistaken for the current one.
    xcb_atom_t freshProperty() { return x->atom(("_READER_" + std::to_string(properties++)).c_str()); }

    // The next event, or nothing at the deadline or on a lost connection.
    Event next(Clock::time_point deadline)
    {
        for (;;) {
            // The queue is checked before sleeping: xcb may have read events off the socket while
            // waiting for a reply, and poll() would not wake for those.
            if (Event e{xcb_poll_for_event(c)})
                return e;
            if (xcb_connection_has_error(c))
                return nullptr;
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            // The cast truncates, so 0.6 ms left counts as 0 and ends the wait.
            if (left <= 0)
                return nullptr;
            pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
            ::poll(&fd, 1, int(left));
        }
    }

    // Asks for `target` into `property`; the property the owner answered with, None when refused.
    std::optional<xcb_atom_t> convert(xcb_atom_t target, xcb_atom_t property, Clock::time_point deadline)
    {
        xcb_convert_selection(c, window, clipboard, target, property, XCB_CURRENT_TIME);
        xcb_flush(c);
        while (Event e = next(deadline)) {
            // SelectionNotify is sent by another client, which sets the top bit: 159 & 0x7f gives
            // 31. Skipping other events also discards the notices of the owner's first writes;
            // left queued, collect would read the already deleted property as an empty last piece.
            if ((e->response_type & 0x7f) != XCB_SELECTION_NOTIFY)
                continue;
            auto *n = reinterpret_cast<const xcb_selection_notify_event_t *>(e.get());
            if (n->requestor == window && n->target == target)
                return n->property;
        }
        return std::nullopt;
    }

    XcbReply<xcb_get_property_reply_t> take(xcb_atom_t property)
    {
        // The 1 deletes the property once it is read to its end, which is the owner's cue for the
        // next piece. The length counts 4-byte units, so 0x4000000 allows 256 MiB.
        return XcbReply<xcb_get_property_reply_t>(xcb_get_property_reply(
            c, xcb_get_property(c, 1, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 0x4000000), nullptr));
    }

    // The data in each of `properties`, taken as ICCCM has it: a property of
    // type INCR announces pieces, each written once the last was deleted,
    // the empty one last. Nothing when a piece did not come in time.
    std::optional<std::vector<QByteArray>> collect(const std::vector<xcb_atom_t> &properties, Clock::time_point deadline)
    {
        std::vector<QByteArray> data(properties.size());
        // Maps each property still being sent to its index in `data`; the transfer is over when
        // the map is empty.
        std::map<xcb_atom_t, std::size_t> pieceByPiece;
        for (std::size_t i = 0; i < properties.size(); ++i) {
            const auto reply = take(properties[i]);
            if (!reply)
                return std::nullopt;
            // An INCR property's own value is only a size hint, so it is not stored. Taking it has
            // already started the transfer; pieces that arrive while later properties are taken
            // wait in the event queue.
            if (reply->type == incr)
                pieceByPiece[properties[i]] = i;
            else
                data[i] = QByteArray(static_cast<const char *>(xcb_get_property_value(reply.get())),
                                     xcb_get_property_value_length(reply.get()));
        }
        xcb_flush(c);
        while (!pieceByPiece.empty()) {
            Event e = next(deadline);
            if (!e)
                return std::nullopt;
            if ((e->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
                continue;
            auto *p = reinterpret_cast<const xcb_property_notify_event_t *>(e.get());
            const auto found = pieceByPiece.find(p->atom);
            // The reader's own deletions raise PropertyNotify too, with the deleted state. Reading
            // on one of those could find nothing and end the transfer early.
            if (p->window != window || p->state != XCB_PROPERTY_NEW_VALUE || found == pieceByPiece.end())
                continue;
            const auto reply = take(p->atom);
            if (!reply)
                return std::nullopt;
            const int n = xcb_get_property_value_length(reply.get());
            if (n == 0)
                pieceByPiece.erase(found);
            else
                data[found->second].append(static_cast<const char *>(xcb_get_property_value(reply.get())), n);
            xcb_flush(c);
        }
        return data;
    }
};

SelectionReader::SelectionReader(std::chrono::milliseconds patience) : d(std::make_unique<Private>(patience))
{
    d->x = X11Connection::open();
    if (!d->x)
        return;
    d->c = d->x->get();
    d->clipboard = d->x->atom("CLIPBOARD");
    d->multiple = d->x->atom("MULTIPLE");
    d->incr = d->x->atom("INCR");
    d->atomPair = d->x->atom("ATOM_PAIR");
    d->window = xcb_generate_id(d->c);
    // Without this mask no PropertyNotify would arrive, and collect would wait for pieces until
    // the deadline.
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(d->c, XCB_COPY_FROM_PARENT, d->window, d->x->root(), 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(d->c);
}

// Defined here because unique_ptr needs the complete Private to destroy it.
SelectionReader::~SelectionReader() = default;

std::optional<QByteArray> SelectionReader::read(const QByteArray &target)
{
    if (!d->x)
        return std::nullopt;
    const auto deadline = Clock::now() + d->patience;
    const xcb_atom_t property = d->freshProperty();
    const auto answered = d->convert(d->x->atom(target.constData()), property, deadline);
    if (!answered || *answered == XCB_ATOM_NONE)
        return std::nullopt;
    const auto data = d->collect({property}, deadline);
    if (!data)
        return std::nullopt;
    return data->front();
}

std::optional<std::vector<std::optional<QByteArray>>> SelectionReader::readMultiple(const QByteArrayList &targets)
{
    if (!d->x)
        return std::nullopt;
    const auto deadline = Clock::now() + d->patience;
    std::vector<xcb_atom_t> pairs;
    // Each pair gets its own property, even for a repeated target, so answers cannot overwrite
    // each other.
    for (const QByteArray &target : targets)
        pairs.insert(pairs.end(), {d->x->atom(target.constData()), d->freshProperty()});
    const xcb_atom_t list = d->freshProperty();
    xcb_change_property(d->c, XCB_PROP_MODE_REPLACE, d->window, list, d->atomPair, 32, uint32_t(pairs.size()),
                        pairs.data());
    const auto answered = d->convert(d->multiple, list, deadline);
    if (!answered || *answered == XCB_ATOM_NONE)
        return std::nullopt;
    // The owner's answer: the same list, with None for each pair it refused.
    const auto reply = d->take(list);
    // Two targets make 4 atoms, so exactly 16 bytes must come back; this check keeps the indexing
    // below in bounds.
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != int(pairs.size() * 4))
        return std::nullopt;
    // Points into `reply`, which must outlive the last use of `back`.
    const auto *back = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply.get()));
    std::vector<xcb_atom_t> served;
    for (qsizetype i = 0; i < targets.size(); ++i)
        if (back[2 * i + 1] != XCB_ATOM_NONE)
            served.push_back(back[2 * i + 1]);
    const auto data = d->collect(served, deadline);
    if (!data)
        return std::nullopt;
    std::vector<std::optional<QByteArray>> out;
    // `next` advances only for served pairs: with the second of three refused, the third takes
    // data[1].
    for (qsizetype i = 0, next = 0; i < targets.size(); ++i)
        out.push_back(back[2 * i + 1] != XCB_ATOM_NONE ? std::optional((*data)[next++]) : std::nullopt);
    return out;
}
