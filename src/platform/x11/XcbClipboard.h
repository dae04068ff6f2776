// SPDX-License-Identifier: MIT
#pragma once

#include "X11Connection.h"
#include "platform/Clipboard.h"

#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>

#include <chrono>
#include <deque>
#include <list>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace orvel {

// The CLIPBOARD (and, on request, PRIMARY) selection served by Orvel itself on
// an X connection of its own, so that it chooses what readers are offered,
// makes costly forms only when one is asked for, and hands the contents to a
// clipboard manager at quit within a bound of its choosing: a manager that
// never answers must not hold the program's exit.
class XcbClipboard final : public Clipboard {
public:
    XcbClipboard();
    ~XcbClipboard() override;
    XcbClipboard(const XcbClipboard &) = delete;
    XcbClipboard &operator=(const XcbClipboard &) = delete;

    void clear() override;
    void setFormats(Formats formats) override;
    bool copyToPrimary() override;
    std::uint64_t contentReads() const override { return contentReads_; }

    // Offers the forms marked `keep` to the running clipboard manager
    // (SAVE_TARGETS) and serves its reads for at most `patience`. Runs once,
    // when the application is about to quit, or at the latest on destruction.
    void handOver(std::chrono::milliseconds patience = std::chrono::milliseconds(900));

private:
    struct Target {
        xcb_atom_t atom;
        xcb_atom_t type;
        std::size_t format; // index into formats_
        bool latin1;        // STRING: the UTF-8 text in ISO 8859-1
        bool keep;
    };
    struct Selection {
        xcb_atom_t atom = XCB_ATOM_NONE;
        bool owned = false;
        xcb_timestamp_t since = XCB_CURRENT_TIME;
    };
    // Where a reader takes a transfer: its window and the property it named.
    struct Destination {
        xcb_window_t window;
        xcb_atom_t property;
        bool operator==(const Destination &) const = default;
    };
    struct DestinationHash {
        std::size_t operator()(const Destination &d) const noexcept
        {
            return std::hash<uint64_t>{}(uint64_t(d.window) << 32 | d.property);
        }
    };
    // A reader being fed piece by piece (INCR): data too large for one request.
    struct Transfer {
        Destination to;
        xcb_atom_t type;
        QByteArray data; // shared with the format's own bytes, not copied
        qsizetype offset;
        std::chrono::steady_clock::time_point touched;
        // The clipboard manager's copy of this form (an index into formats_
        // as they were at `publication`), counted once it has all of it.
        std::optional<std::size_t> managersForm;
        std::uint64_t publication;
    };
    using Transfers = std::list<Transfer>;
    using Event = XcbReply<xcb_generic_event_t>;
    using Clock = std::chrono::steady_clock;

    xcb_connection_t *connection();
    bool own(Selection &selection);
    void release(Selection &selection);
    xcb_timestamp_t serverTime();
    // Waits for the event `accept` takes; the others are handled at once
    // (`serve`) or kept for later. Null at the deadline or on a lost connection.
    Event waitFor(const std::function<bool(const xcb_generic_event_t *)> &accept, Clock::time_point deadline,
                  bool serve);
    void pump();
    void dispatch(const xcb_generic_event_t *event);
    void answer(const xcb_selection_request_event_t *request);
    bool convertMultiple(xcb_window_t requestor, xcb_atom_t property, xcb_atom_t selection);
    // `budget`: what this request may still write in one piece; beyond it,
    // the data goes piece by piece, paced by the reader.
    bool convert(xcb_window_t requestor, xcb_atom_t target, xcb_atom_t property, xcb_atom_t selection,
                 qsizetype &budget);
    void put(xcb_window_t requestor, xcb_atom_t property, xcb_atom_t type, uint8_t format, const void *data,
             uint32_t units);
    bool putData(xcb_window_t requestor, xcb_atom_t property, xcb_atom_t type, const QByteArray &data,
                 qsizetype &budget, std::optional<std::size_t> managersForm);
    void advance(const xcb_property_notify_event_t *event);
    void endTransfer(Transfers::iterator transfer);
    void forget(xcb_window_t reader);
    void dropStaleTransfers();
    const QByteArray *bytesOf(const Target &target, QByteArray &converted);
    bool isManagers(xcb_window_t window);
    void managerCopied(std::size_t format);
    void rebuildTargets();
    void drop();

    std::unique_ptr<X11Connection> x_;
    // Owned by the application object when there is one, which may go first.
    QPointer<QSocketNotifier> notifier_;
    xcb_window_t window_ = XCB_NONE;
    xcb_atom_t targets_ = 0, timestamp_ = 0, multiple_ = 0, incr_ = 0, atomPair_ = 0, utf8_ = 0, text_ = 0,
               manager_ = 0, saveTargets_ = 0, clock_ = 0, saveList_ = 0;
    Selection clipboard_, primary_;
    Formats formats_;
    std::vector<Target> offered_;
    // Least recently fed first, so that the stale ones are found at the
    // front; indexed by destination and by reader window (a few each), so
    // that no event or request looks through all of them.
    Transfers transfers_;
    std::unordered_map<Destination, Transfers::iterator, DestinationHash> transferTo_;
    std::unordered_map<xcb_window_t, std::vector<Transfers::iterator>> transfersOf_;
    // Drops the transfers of readers that stopped reading while no event comes.
    QPointer<QTimer> sweeper_;
    std::deque<Event> deferred_;
    bool pumpPosted_ = false;
    qsizetype chunk_ = 0; // the largest property written in one request
    bool handedOver_ = false;
    std::uint64_t contentReads_ = 0;
    // The clipboard manager, as a client's share of the window ids (windows
    // of one client differ only in the bits of resourceMask_), looked up
    // again at each publication and at most once a second while it is read.
    uint32_t resourceMask_ = 0;
    xcb_window_t managerWindow_ = XCB_NONE;
    Clock::time_point managerSeen_{};
    // The forms (indices into formats_) the manager has copied since the
    // clipboard last changed hands: when it has every one it would keep, the
    // hand-over at quit has nothing to give it.
    std::vector<bool> managerHas_;
    std::uint64_t publication_ = 0;
};

} // namespace orvel
