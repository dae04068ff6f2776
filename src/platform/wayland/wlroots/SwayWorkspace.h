// SPDX-License-Identifier: MIT
#pragma once

#include "SwayIpc.h"
#include "platform/Workspace.h"

namespace orvel {

// The front application on sway: the view with the keyboard focus, named by
// its container id (`window`) and process. Bringing one forward is sway's
// focus command on that container, which also switches to its workspace.
class SwayWorkspace final : public Workspace {
public:
    explicit SwayWorkspace(QString socketPath = qEnvironmentVariable("SWAYSOCK"));
    std::optional<RunningApplication> frontApplication() override;
    bool isActive(const RunningApplication &app) override;
    void activate(const RunningApplication &app) override;

private:
    SwayIpc ipc_;
};

} // namespace orvel
