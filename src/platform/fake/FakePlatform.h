#pragma once

#include "../Platform.h"
#include "FakeDesktop.h"
#include "FakeInput.h"
#include "ManualScheduler.h"

#include <map>
#include <mutex>

namespace orvel {

class FakeScreenSource final : public ScreenSource {
public:
    std::vector<MonitorInfo> monitors() override
    {
        std::lock_guard lock(mutex_);
        return monitors_;
    }
    std::optional<RootPoint> pointer() override
    {
        std::lock_guard lock(mutex_);
        return pointer_;
    }
    void setMonitors(std::vector<MonitorInfo> monitors)
    {
        std::lock_guard lock(mutex_);
        monitors_ = std::move(monitors);
    }
    void setPointer(std::optional<RootPoint> p)
    {
        std::lock_guard lock(mutex_);
        pointer_ = p;
    }

private:
    std::mutex mutex_;
    std::vector<MonitorInfo> monitors_;
    std::optional<RootPoint> pointer_;
};

class FakeKeyLayout final : public KeyLayout {
public:
    std::optional<QString> label(std::uint32_t evdevCode) override
    {
        auto it = labels.find(evdevCode);
        if (it == labels.end())
            return std::nullopt;
        return it->second;
    }
    std::map<std::uint32_t, QString> labels;
};

class FakePlatform final : public Platform {
public:
    ScreenSource &screens() override { return screenSource; }
    KeyLayout &keyLayout() override { return layout; }
    Scheduler &scheduler() override { return clock; }
    GlobalInputMonitor &globalInput() override { return input; }
    LocalKeyMonitor &localKeys() override { return local; }
    KeystrokeSender &keystrokes() override { return keys; }
    Workspace &workspace() override { return desktop; }
    Clipboard &clipboard() override { return board; }

    FakeScreenSource screenSource;
    FakeKeyLayout layout;
    ManualScheduler clock;
    FakeGlobalInputMonitor input;
    FakeLocalKeyMonitor local;
    FakeKeystrokeSender keys;
    FakeWorkspace desktop;
    FakeClipboard board;
};

} // namespace orvel
