// SPDX-License-Identifier: MIT
#pragma once

#include "ScreenWindow.h"
#include "platform/WindowDescription.h"

#include <QPointF>

#include <optional>
#include <vector>

namespace orvel {

// The windows interactive capture can pick: ordinary, visible, not tiny
// windows of other programs, front-most first. Never fails; any failure of
// the window list gives an empty list.
std::vector<ScreenWindow> listWindowCandidates();

// The rules behind listWindowCandidates(), over the window list's entries.
std::vector<ScreenWindow> filterWindowCandidates(const std::vector<WindowDescription> &entries, qint64 ownPid);

// The front-most candidate under a point of the bottom-left space (where the
// pointer is reported), or none. Runs on every hover tick: a plain scan.
std::optional<ScreenWindow> windowCandidate(const QPointF &at, const std::vector<ScreenWindow> &in);

} // namespace orvel
