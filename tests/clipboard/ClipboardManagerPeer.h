// SPDX-License-Identifier: MIT
#pragma once

#include "core/UniqueFd.h"
#include "platform/x11/X11Connection.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

// A minimal clipboard manager, the kind a desktop session runs: on an X
// connection and a thread of its own it owns CLIPBOARD_MANAGER, answers a
// SAVE_TARGETS request by copying every target of CLIPBOARD, then takes
// CLIPBOARD over and serves the copies, so the data outlives its first owner.
class ClipboardManagerPeer {
public:
    // A silent manager takes the requests and never answers them, as a hung
    // or badly written one does.
    enum class Manner { answers, silent };
    explicit ClipboardManagerPeer(Manner manner = Manner::answers);
    ~ClipboardManagerPeer();
    ClipboardManagerPeer(const ClipboardManagerPeer &) = delete;
    ClipboardManagerPeer &operator=(const ClipboardManagerPeer &) = delete;

    // True once it owns CLIPBOARD_MANAGER and listens.
    bool ok() const { return ok_; }
    // The targets copied at the last hand-over, by name, with their bytes.
    std::map<QString, QByteArray> saved() const;
    int handOvers() const;
    // How many SAVE_TARGETS requests arrived, answered or not.
    int asked() const;

private:
    struct Item {
        xcb_atom_t target;
        QString name;
        xcb_atom_t type;
        uint8_t format;
        QByteArray data;
    };
    using Event = orvel::XcbReply<xcb_generic_event_t>;

    void run();
    void handle(const xcb_generic_event_t *event);
    void answer(const xcb_selection_request_event_t *request);
    bool serve(const xcb_selection_request_event_t *request);
    bool saveClipboard(const xcb_selection_request_event_t *request);
    std::optional<Item> fetch(xcb_atom_t target, xcb_timestamp_t time);
    std::vector<xcb_atom_t> atomsOf(xcb_window_t window, xcb_atom_t property);
    xcb_timestamp_t serverTime();
    // Waits for one event the predicate accepts; others are kept for the main loop.
    Event waitFor(const std::function<bool(const xcb_generic_event_t *)> &accept);
    QString name(xcb_atom_t atom) const;

    std::unique_ptr<orvel::X11Connection> x_;
    xcb_connection_t *c_ = nullptr;
    xcb_window_t window_ = 0;
    xcb_atom_t clipboard_ = 0, manager_ = 0, saveTargets_ = 0, targets_ = 0, multiple_ = 0, timestamp_ = 0,
               transfer_ = 0, clock_ = 0, incr_ = 0;
    Manner manner_;
    std::atomic<int> asked_{0};
    orvel::UniqueFd stopRead_, stopWrite_; // wakes the thread to end it
    bool ok_ = false;
    bool owner_ = false; // of CLIPBOARD
    std::deque<Event> deferred_;
    std::thread thread_;

    mutable std::mutex mutex_;
    std::vector<Item> items_;
    int handOvers_ = 0;
};
