// SPDX-License-Identifier: MIT
#pragma once

#include <xcb/xcb.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

namespace orvel {

struct XcbFree {
    void operator()(void *p) const { std::free(p); }
};

// Replies and errors handed out by xcb are malloc'ed and ours to free.
template <class T>
using XcbReply = std::unique_ptr<T, XcbFree>;

// One connection to the X server and its default screen. Moves, never copies.
class X11Connection {
public:
    // Opens $DISPLAY (or the given name); nothing when the server cannot be reached.
    static std::unique_ptr<X11Connection> open(const char *displayName = nullptr);
    ~X11Connection();
    X11Connection(const X11Connection &) = delete;
    X11Connection &operator=(const X11Connection &) = delete;

    xcb_connection_t *get() const { return conn_; }
    xcb_screen_t *screen() const { return screen_; }
    xcb_window_t root() const { return screen_->root; }
    bool hasExtension(const char *name) const;
    xcb_atom_t atom(const char *name, bool onlyIfExists = false) const;

private:
    X11Connection(xcb_connection_t *conn, xcb_screen_t *screen) : conn_(conn), screen_(screen) {}
    xcb_connection_t *conn_;
    xcb_screen_t *screen_;
};

// A connection opened on first use and opened again once the server has gone
// away. `prepare` runs on every new connection (to look up atoms, say); when it
// fails the connection is dropped and the next call tries again.
class ReopeningX11Connection {
public:
    X11Connection *get(const std::function<bool(X11Connection &)> &prepare = {})
    {
        if (conn_ && xcb_connection_has_error(conn_->get()))
            conn_.reset();
        if (!conn_) {
            auto fresh = X11Connection::open();
            if (!fresh || (prepare && !prepare(*fresh)))
                return nullptr;
            conn_ = std::move(fresh);
        }
        return conn_.get();
    }
    // The current connection, without opening one.
    X11Connection *current() const { return conn_.get(); }

private:
    std::unique_ptr<X11Connection> conn_;
};

} // namespace orvel
