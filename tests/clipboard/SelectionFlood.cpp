// SPDX-License-Identifier: MIT
#include "SelectionFlood.h"

#include "platform/x11/X11Connection.h"

#include <poll.h>

#include <string>
#include <vector>

using orvel::X11Connection;
using orvel::XcbReply;
using Clock = std::chrono::steady_clock;

// Runs an X client on its own thread that keeps a fixed number of MULTIPLE requests on CLIPBOARD
// in flight and measures how long each answer takes. The constructor returns only after the thread
// has connected and made its windows, or failed to. From then on the caller and the thread share
// nothing but atomics: stop() raises a flag that the loop reads once per pass, and the destructor
// stops the loop if need be, then joins it.
SelectionFlood::SelectionFlood(const Options &options)
{
    thread_ = std::thread([this, options] { run(options); });
    while (!ready_)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

SelectionFlood::~SelectionFlood()
{
    if (!stopping_)
        stop(std::chrono::milliseconds(0));
    thread_.join();
}

void SelectionFlood::stop(std::chrono::milliseconds patience)
{
    // Stored before the flag, so a thread that sees stopping_ set also reads this patience.
    patience_ = patience.count();
    stopping_ = true;
}

void SelectionFlood::run(Options options)
{
    const auto done = [this] {
        // Sets ready_ too, since the constructor would otherwise wait forever when the connection
        // fails.
        finished_ = true;
        ready_ = true;
    };
    const auto x = X11Connection::open();
    if (!x)
        return done();
    xcb_connection_t *c = x->get();
    const xcb_atom_t clipboard = x->atom("CLIPBOARD"), multiple = x->atom("MULTIPLE"),
                     atomPair = x->atom("ATOM_PAIR"), target = x->atom(options.target);
    // Atoms far beyond any the server has made: no property can have them.
    std::vector<xcb_atom_t> pairs;
    // Each pair is two atoms, so 32768 pairs make a list of 65536.
    for (int i = 0; i < options.pairs; ++i)
        pairs.insert(pairs.end(), {target, xcb_atom_t(0x10000000 + i)});

    // One window per request in flight, so that an answer names its request
    // even when it refuses it (property None).
    struct Slot {
        xcb_window_t window;
        xcb_atom_t property;
        bool waiting = false;
        Clock::time_point since;
    };
    std::vector<Slot> slots;
    for (int i = 0; i < options.inFlight; ++i) {
        const xcb_window_t w = xcb_generate_id(c);
        xcb_create_window(c, XCB_COPY_FROM_PARENT, w, x->root(), 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                          XCB_COPY_FROM_PARENT, 0, nullptr);
        slots.push_back({w, x->atom(("_FLOOD_PAIRS_" + std::to_string(i)).c_str()), false, {}});
    }
    xcb_flush(c);
    // Settled before ready_, so ok() is final once the constructor returns.
    ok_ = !xcb_connection_has_error(c) && target != XCB_ATOM_NONE;
    ready_ = true;
    if (!ok_)
        return done();

    Clock::time_point deadline = Clock::time_point::max();
    for (;;) {
        // Read once, so the deadline and the choice to send agree within a pass.
        const bool stopping = stopping_;
        // The max value means no deadline yet; it is fixed on the first pass that sees the stop.
        if (stopping && deadline == Clock::time_point::max())
            deadline = Clock::now() + std::chrono::milliseconds(patience_.load());
        int waiting = 0;
        for (Slot &s : slots) {
            if (!s.waiting && !stopping) {
                // Written again each time: the answer replaces the list.
                xcb_change_property(c, XCB_PROP_MODE_REPLACE, s.window, s.property, atomPair, 32,
                                    uint32_t(pairs.size()), pairs.data());
                xcb_convert_selection(c, s.window, clipboard, multiple, s.property, XCB_CURRENT_TIME);
                s.waiting = true;
                s.since = Clock::now();
                ++sent_;
            }
            waiting += s.waiting;
        }
        xcb_flush(c);
        if ((stopping && waiting == 0) || Clock::now() >= deadline || xcb_connection_has_error(c))
            break;
        // The 20 ms limit lets a stop or the deadline be noticed even when no event comes.
        pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
        ::poll(&fd, 1, 20);
        while (XcbReply<xcb_generic_event_t> e{xcb_poll_for_event(c)}) {
            // The mask drops the top bit, which is set on events sent by another client, as a
            // selection owner's answer is.
            if ((e->response_type & 0x7f) != XCB_SELECTION_NOTIFY)
                continue;
            auto *n = reinterpret_cast<const xcb_selection_notify_event_t *>(e.get());
            for (Slot &s : slots) {
                if (!s.waiting || n->requestor != s.window || n->selection != clipboard || n->target != multiple)
                    continue;
                // Frees the slot, which sends again on the next pass unless stopping.
                s.waiting = false;
                ++answered_;
                const long long waited =
                    std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - s.since).count();
                if (waited > longest_)
                    longest_ = waited;
            }
        }
    }
    done();
}
