// SPDX-License-Identifier: MIT
#pragma once

#include "../InputMonitor.h"
#include "../KeystrokeSender.h"

#include <functional>
#include <map>
#include <vector>

namespace orvel {

// Monitors that tests drive by hand: events reach the handlers through the
// same registration the real backend uses.
class FakeGlobalInputMonitor final : public GlobalInputMonitor {
public:
    Token addLeftMouseUpMonitor(std::function<void()> handler) override
    {
        // Zero can stand for refusal because next_ starts at 1, and a refused call uses up no
        // number.
        if (refuse)
            return 0;
        mouse_[next_] = std::move(handler);
        return next_++;
    }
    Token addKeyDownMonitor(std::function<void(std::uint32_t)> handler) override
    {
        if (refuse)
            return 0;
        keys_[next_] = std::move(handler);
        return next_++;
    }
    void removeMonitor(Token token) override
    {
        // Both maps draw their tokens from next_, so a token sits in at most one of them and
        // erasing from both needs no record of its kind. An unknown token, 0 included, changes
        // nothing.
        mouse_.erase(token);
        keys_.erase(token);
    }

    void leftMouseUp()
    {
        auto copy = mouse_; // a handler may remove monitors
        for (auto &[t, fn] : copy)
            fn();
    }
    void keyDown(std::uint32_t code)
    {
        // Handlers may add or remove monitors while the loop runs; one removed during the round is
        // still called from the copy this time.
        auto copy = keys_;
        for (auto &[t, fn] : copy)
            fn(code);
    }
    std::size_t active() const { return mouse_.size() + keys_.size(); }
    bool refuse = false;

private:
    std::map<Token, std::function<void()>> mouse_;
    std::map<Token, std::function<void(std::uint32_t)>> keys_;
    Token next_ = 1;
};

class FakeLocalKeyMonitor final : public LocalKeyMonitor {
public:
    Token addKeyDownMonitor(std::function<bool(std::uint32_t)> handler) override
    {
        handlers_[next_] = std::move(handler);
        return next_++;
    }
    void removeMonitor(Token token) override { handlers_.erase(token); }
    // True when a handler swallowed the key.
    bool keyDown(std::uint32_t code)
    {
        auto copy = handlers_;
        bool swallowed = false;
        // The handler is called before swallowed is looked at, so every handler sees the key even
        // after an earlier one took it.
        for (auto &[t, fn] : copy)
            swallowed = fn(code) || swallowed;
        return swallowed;
    }
    std::size_t active() const { return handlers_.size(); }

private:
    std::map<Token, std::function<bool(std::uint32_t)>> handlers_;
    Token next_ = 1;
};

class FakeKeystrokeSender final : public KeystrokeSender {
public:
    bool mayControlComputer() override
    {
        ++trustChecks;
        return trusted;
    }
    QStringList focusedProgramNames() override { return focused; }
    bool sendPaste(PasteKey key) override
    {
        ++pastes;
        keys.push_back(key);
        if (sends && onPaste)
            onPaste();
        return sends;
    }
    // What the focused program does with the keystroke; by default (see
    // FakePlatform) it reads the clipboard as a real paste would.
    std::function<void()> onPaste;
    bool trusted = true;
    bool sends = true;
    QStringList focused;
    int trustChecks = 0;
    int pastes = 0;
    std::vector<PasteKey> keys;
};

} // namespace orvel
