#pragma once

#include "../Clipboard.h"
#include "../Workspace.h"

#include <vector>

namespace orvel {

class FakeWorkspace final : public Workspace {
public:
    std::optional<RunningApplication> frontApplication() override { return front; }
    bool isActive(const RunningApplication &app) override { return front && *front == app; }
    void activate(const RunningApplication &app) override
    {
        activations.push_back(app);
        front = app;
    }
    std::optional<RunningApplication> front;
    std::vector<RunningApplication> activations;
};

class FakeClipboard final : public Clipboard {
public:
    void clear() override
    {
        ++clears;
        formats.clear();
    }
    void setFormats(const Formats &f) override { formats = f; }
    Formats formats;
    int clears = 0;
};

} // namespace orvel
