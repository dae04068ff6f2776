// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <atomic>
#include <cstdint>
#include <thread>

// Sits between one X client and a real X server and passes their bytes on,
// until the client sends a given request: that request and all after it are
// held back, so the client waits for an answer that never comes, frozen at a
// known step. Listens on the abstract socket of a free display number.
class StallingX11Proxy {
public:
    // `serverDisplay` is ":<n>" of the real server; `major`/`minor` the request to stall on.
    StallingX11Proxy(const QString &serverDisplay, std::uint8_t major, std::uint8_t minor);
    ~StallingX11Proxy();
    StallingX11Proxy(const StallingX11Proxy &) = delete;
    StallingX11Proxy &operator=(const StallingX11Proxy &) = delete;

    bool ok() const { return listener_ >= 0; }
    // ":<n>" for the client's DISPLAY.
    QString display() const { return display_; }
    // True once the client sent the request.
    bool stalled() const { return stalled_; }

private:
    void run();

    QString serverSocket_;
    std::uint8_t major_, minor_;
    int listener_ = -1;
    int wake_[2] = {-1, -1};
    QString display_;
    std::atomic<bool> stalled_{false};
    std::thread thread_;
};
