// SPDX-License-Identifier: MIT
#pragma once

#include "platform/HotkeyRegistrar.h"
#include "platform/InputMonitor.h"
#include "platform/KeystrokeSender.h"
#include "platform/WindowList.h"
#include "platform/Workspace.h"

#include <utility>

namespace orvel {

// The services a desktop gives no route to. Each answers as its interface
// says a refusal looks, so the logic offers the feature no further.

class NoWindowList final : public WindowList {
public:
    std::optional<std::vector<WindowDescription>> onScreenWindows() override { return std::nullopt; }
};

class NoInputMonitor final : public GlobalInputMonitor {
public:
    Token addLeftMouseUpMonitor(std::function<void()>) override { return 0; }
    Token addKeyDownMonitor(std::function<void(std::uint32_t)>) override { return 0; }
    void removeMonitor(Token) override {}
};

class NoKeystrokes final : public KeystrokeSender {
public:
    bool mayControlComputer() override { return false; }
    QStringList focusedProgramNames() override { return {}; }
    bool sendPaste(PasteKey) override { return false; }
};

class NoWorkspace final : public Workspace {
public:
    std::optional<RunningApplication> frontApplication() override { return std::nullopt; }
    bool isActive(const RunningApplication &) override { return true; }
    void activate(const RunningApplication &) override {}
};

// Binds no keys; where they are instead, as the routes know it.
class NoHotkeys final : public HotkeyRegistrar {
public:
    explicit NoHotkeys(DesktopKeys keys = {}) : keys_(std::move(keys)) {}
    void setPressHandler(std::function<void(std::uint32_t)>) override {}
    bool registerHotkey(std::uint32_t, std::uint32_t, std::uint32_t) override { return false; }
    void unregisterHotkey(std::uint32_t) override {}
    std::optional<DesktopKeys> desktopKeys() override { return keys_; }

private:
    DesktopKeys keys_;
};

} // namespace orvel
