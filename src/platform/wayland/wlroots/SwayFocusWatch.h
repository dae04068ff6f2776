// SPDX-License-Identifier: MIT
#pragma once

#include "SwayIpc.h"
#include "platform/InputMonitor.h"

#include <map>
#include <memory>

namespace orvel {

// sway lets no client watch clicks or keys meant for others. What it does
// tell is where the keyboard focus goes, and a click into another window
// moves it there: the left-button monitors are called when the focus moves
// to another window than the one that had it (not to one of Orvel's own).
// Nor does a client see keys; but it may bind one through the IPC and hear
// that the binding ran: while a key monitor lives, Escape is bound (taken
// from the focused window, as the key that cancels) and its monitors hear
// Escape alone. The event stream lives while a monitor does.
class SwayFocusWatch final : public GlobalInputMonitor {
public:
    explicit SwayFocusWatch(QString socketPath = qEnvironmentVariable("SWAYSOCK"));
    ~SwayFocusWatch() override;
    SwayFocusWatch(const SwayFocusWatch &) = delete;
    SwayFocusWatch &operator=(const SwayFocusWatch &) = delete;

    Token addLeftMouseUpMonitor(std::function<void()> handler) override;
    Token addKeyDownMonitor(std::function<void(std::uint32_t keyCode)> handler) override;
    void removeMonitor(Token token) override;

private:
    bool open();
    void onEvent(std::uint32_t type, const QJsonObject &payload);
    void focusMoved();
    void escapePressed();
    void closeWhenUnused();

    QString socketPath_;
    std::unique_ptr<SwayEventStream> stream_;
    std::map<Token, std::function<void()>> monitors_;
    std::map<Token, std::function<void(std::uint32_t)>> keyMonitors_;
    Token nextToken_ = 1;
    // The container that had the focus when sway last said; 0 when unknown.
    qint64 focused_ = 0;
};

} // namespace orvel
