// SPDX-License-Identifier: MIT
#pragma once

#include "../Platform.h"
#include "FakeDesktop.h"
#include "FakeInput.h"
#include "FakeServices.h"
#include "FakeWindows.h"
#include "ManualScheduler.h"

#include <map>
#include <mutex>

namespace orvel {

// Answers the platform services from memory, so code written against Platform runs without a
// desktop. FakePlatform owns one fake per service and returns references to them; a test sets
// those public members or fires their events, and the code under test sees the effect through the
// interfaces. The screen source guards its state with a mutex, while the other fakes defined here
// have no lock.
class FakeScreenSource final : public ScreenSource {
public:
    std::vector<MonitorInfo> monitors() override
    {
        std::lock_guard lock(mutex_);
        // Copied while the lock is held, so a later setMonitors() cannot change a list already
        // handed out. The order is the test's own: put the primary first, as ScreenSource
        // promises.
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

class FakeScreenChanges final : public ScreenChanges {
public:
    Token observe(std::function<void()> handler) override
    {
        handlers_[next_] = std::move(handler);
        // Tokens start at 1 and are not reused: after two observers and remove(1), the next one
        // gets 3.
        return next_++;
    }
    void remove(Token token) override { handlers_.erase(token); }
    // As the platform would after a display was plugged in or rearranged.
    void notify()
    {
        // Walking a copy lets a handler call observe() or remove() without upsetting the loop. One
        // removed during the round is still called in it; one added waits for the next.
        auto copy = handlers_;
        for (auto &[t, fn] : copy)
            fn();
    }
    std::size_t observers() const { return handlers_.size(); }

private:
    std::map<Token, std::function<void()>> handlers_;
    Token next_ = 1;
};

class FakeKeyLayout final : public KeyLayout {
public:
    std::optional<QString> label(std::uint32_t evdevCode) override
    {
        auto it = labels.find(evdevCode);
        // A key the test gave no label yields nothing, which differs from a key labelled with an
        // empty string.
        if (it == labels.end())
            return std::nullopt;
        return it->second;
    }
    std::map<std::uint32_t, QString> labels;
};

class FakePlatform final : public Platform {
public:
    // The program that gets a paste keystroke reads the clipboard, as most do.
    FakePlatform()
    {
        // Raises the read count directly instead of calling read(), so contentReads() grows by one
        // per paste while makers stay unrun and `made` unchanged. The sender calls this only when
        // `sends` is true, so a refused paste counts no read. Capturing `this` holds because the
        // mutex in the screen source makes the platform neither copyable nor movable.
        keys.onPaste = [this] { ++board.reads; };
    }
    ScreenSource &screens() override { return screenSource; }
    KeyLayout &keyLayout() override { return layout; }
    Scheduler &scheduler() override { return clock; }
    GlobalInputMonitor &globalInput() override { return input; }
    LocalKeyMonitor &localKeys() override { return local; }
    KeystrokeSender &keystrokes() override { return keys; }
    Workspace &workspace() override { return desktop; }
    Clipboard &clipboard() override { return board; }
    WindowList &windowList() override { return windows; }
    HotkeyRegistrar &hotkeys() override { return hotkeyRegistrar; }
    ScreenChanges &screenChanges() override { return screenChangeSource; }
    Notifier &notifier() override { return notifications; }
    Opener &opener() override { return opened; }
    LoginItem &loginItem() override { return login; }
    // The rectangle is ignored: any request gets the same image, a null one until the test sets
    // it.
    QImage screenSnapshot(const QRect &) override { return snapshot; }
    // Null here and for the cover below is the interface's answer for a desktop without surfaces
    // of its own kind, so callers take the path with Orvel's own windows.
    std::unique_ptr<FloatingPanel> makeFloatingPanel() override { return nullptr; }
    std::unique_ptr<ScreenCover> makeScreenCover(const QRect &, ScreenCover::Handlers) override { return nullptr; }
    Capabilities capabilities() override { return abilities; }
    // Qt's plugin that renders into memory and needs no display server.
    QByteArray qtPlatformName() const override { return "offscreen"; }

    FakeScreenSource screenSource;
    FakeKeyLayout layout;
    ManualScheduler clock;
    FakeGlobalInputMonitor input;
    FakeLocalKeyMonitor local;
    FakeKeystrokeSender keys;
    FakeWorkspace desktop;
    FakeClipboard board;
    FakeWindowList windows;
    FakeHotkeyRegistrar hotkeyRegistrar;
    FakeScreenChanges screenChangeSource;
    FakeNotifier notifications;
    FakeOpener opened;
    FakeLoginItem login;
    Capabilities abilities;
    QImage snapshot;
};

} // namespace orvel
