// SPDX-License-Identifier: MIT
#pragma once

#include "platform/InputMonitor.h"

#include <QObject>

#include <cstdint>
#include <map>
#include <optional>

class QKeyEvent;

namespace orvel {

// Key presses in Orvel's own windows, seen by an application-wide event
// filter installed while at least one monitor exists. Key codes come from the
// X keycode of the event (keys Qt synthesises without one are not reported).
class QtLocalKeyMonitor final : public QObject, public LocalKeyMonitor {
    Q_OBJECT
public:
    QtLocalKeyMonitor();
    ~QtLocalKeyMonitor() override;

    Token addKeyDownMonitor(std::function<bool(std::uint32_t keyCode)> handler) override;
    void removeMonitor(Token token) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // One physical key press reaches the filter several times: as a shortcut
    // override, then as a key press sent to the window and to each widget it
    // propagates through. Handlers run once per press; its verdict holds for
    // every later delivery.
    struct Press {
        std::uint64_t timestamp;
        std::uint32_t scanCode;
        bool swallowed;
    };

    bool handle(QKeyEvent *event);
    bool runHandlers(std::uint32_t keyCode);
    void setFilterInstalled(bool installed);

    std::map<Token, std::function<bool(std::uint32_t)>> handlers_;
    Token nextToken_ = 1;
    bool filterInstalled_ = false;
    bool runningHandlers_ = false;
    std::optional<Press> lastPress_;
};

} // namespace orvel
