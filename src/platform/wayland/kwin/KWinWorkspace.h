// SPDX-License-Identifier: MIT
#pragma once

#include "platform/Workspace.h"

#include <QHash>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <memory>
#include <mutex>
#include <optional>

namespace orvel {

class KWinScript;

// The desktop around Orvel on Plasma Wayland, asked of KWin by scripts.
//
// A RunningApplication's window is the X id of an Xwayland window. A native
// Wayland window has no number of its own: it gets one of ours, with the top
// bit set (X ids use at most 29 bits), kept for KWin's id of the window while
// this object lives, so the same window always has the same number. KWin 6
// tells scripts no X id: there every window gets a number of ours.
class KWinWorkspace final : public Workspace {
public:
    explicit KWinWorkspace(std::shared_ptr<KWinScript> script);
    ~KWinWorkspace() override;

    std::optional<RunningApplication> frontApplication() override;
    bool isActive(const RunningApplication &app) override;
    // Makes the window active (KWin lets a script do so without its focus
    // stealing checks) and returns once KWin has done it.
    void activate(const RunningApplication &app) override;

    // Where the pointer is in the global layout (clients see it only over
    // their own windows); nothing when KWin does not answer.
    std::optional<QPoint> pointer();
    // The names the active window is known by: resource class, resource name
    // and desktop file name, without repeats; empty when unknown.
    QStringList focusedProgramNames();
    // Keeps the windows with this title above the others, and moves them to
    // `topLeft` when given (a Wayland client cannot place its own window).
    // False when no window has the title or KWin does not answer.
    bool keepAbove(const QString &caption, std::optional<QPoint> topLeft = std::nullopt);

private:
    // Our number for KWin's id of a native window.
    std::uint32_t numberFor(const QString &internalId);

    std::shared_ptr<KWinScript> script_;
    std::mutex mutex_;
    QHash<QString, std::uint32_t> numbers_;
    QHash<std::uint32_t, QString> internalIds_;
};

} // namespace orvel
