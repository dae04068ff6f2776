// SPDX-License-Identifier: MIT
#pragma once

#include "platform/wayland/shared/WaylandDisplay.h"

#include <memory>
#include <string>

struct org_kde_kwin_fake_input;
struct zwlr_virtual_pointer_manager_v1;
struct zwlr_virtual_pointer_v1;

// A mouse for tests in a headless Wayland desktop, which has none: a virtual
// pointer on wlroots compositors (sway), KWin's fake input elsewhere (offered
// only to executables a desktop entry grants it: pass the test's own in
// WaylandSession::Options::trustedExecutables). Its moves and clicks enter
// the compositor as a real mouse's, so they reach whatever window is there.
class TestPointer {
public:
    // Nothing, with the reason in `why`, when the compositor offers neither.
    static std::unique_ptr<TestPointer> connect(std::string &why);
    ~TestPointer();
    TestPointer(const TestPointer &) = delete;
    TestPointer &operator=(const TestPointer &) = delete;

    // To (x, y) of the desktop's layout, `width` × `height` in all. False when
    // the connection broke.
    bool moveTo(int x, int y, int width, int height);
    // Presses and releases the left button where the pointer is.
    bool click();

private:
    TestPointer() = default;
    bool button(bool pressed);

    std::unique_ptr<orvel::WaylandDisplay> display_;
    zwlr_virtual_pointer_manager_v1 *manager_ = nullptr;
    zwlr_virtual_pointer_v1 *virtual_ = nullptr;
    org_kde_kwin_fake_input *fake_ = nullptr;
};
