// SPDX-License-Identifier: MIT
#include "TestPointer.h"

#include "fake-input-client.h"
#include "wlr-virtual-pointer-unstable-v1-client.h"

#include <linux/input-event-codes.h>

#include <chrono>
#include <thread>

using orvel::WaylandDisplay;

// Moves and clicks a pointer through one of two Wayland protocols, chosen once while connecting:
// the wlroots virtual pointer when its manager binds, KWin's fake input otherwise. Later calls
// branch on virtual_ alone, so fake_ is used just where virtual_ is null. Moves and button changes
// end in a roundtrip, so the compositor has handled the request by the time they return true.
std::unique_ptr<TestPointer> TestPointer::connect(std::string &why)
{
    std::unique_ptr<TestPointer> self(new TestPointer);
    self->display_ = WaylandDisplay::connect(why);
    if (!self->display_)
        return nullptr;
    const WaylandDisplay &d = *self->display_;
    self->manager_ = static_cast<zwlr_virtual_pointer_manager_v1 *>(d.bind(&zwlr_virtual_pointer_manager_v1_interface, 1));
    if (self->manager_) {
        self->virtual_ = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(self->manager_, nullptr);
    } else {
        self->fake_ = static_cast<org_kde_kwin_fake_input *>(d.bind(&org_kde_kwin_fake_input_interface, 4));
        if (!self->fake_) {
            why = "the compositor offers this executable neither a virtual pointer nor fake input";
            return nullptr;
        }
        // Fake input has no separate device object: the client introduces itself once, before it
        // sends any motion or button.
        org_kde_kwin_fake_input_authenticate(self->fake_, "orvel tests", "pointer moves and clicks for tests");
    }
    if (!d.roundtrip()) {
        why = "the compositor closed the connection";
        return nullptr;
    }
    // The seat gains its pointer a moment after the device appears, with
    // nothing to wait on but time.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    return self;
}

TestPointer::~TestPointer()
{
    // connect() can give up half way, so each handle may still be null here. The pointer goes
    // before the manager that made it.
    if (virtual_)
        zwlr_virtual_pointer_v1_destroy(virtual_);
    if (manager_)
        zwlr_virtual_pointer_manager_v1_destroy(manager_);
    if (fake_)
        org_kde_kwin_fake_input_destroy(fake_);
    // Sends the destroy requests out while the connection still exists.
    if (display_)
        display_->roundtrip();
}

bool TestPointer::moveTo(int x, int y, int width, int height)
{
    if (virtual_) {
        // The position is a fraction of the given extent: 640 of 1280 is the middle, whatever the
        // layout's real width.
        zwlr_virtual_pointer_v1_motion_absolute(virtual_, 0, std::uint32_t(x), std::uint32_t(y), std::uint32_t(width),
                                                std::uint32_t(height));
        zwlr_virtual_pointer_v1_frame(virtual_);
    } else {
        // Fake input takes layout coordinates as they are, so width and height play no part here.
        org_kde_kwin_fake_input_pointer_motion_absolute(fake_, wl_fixed_from_int(x), wl_fixed_from_int(y));
    }
    return display_->roundtrip();
}

bool TestPointer::button(bool pressed)
{
    const std::uint32_t state = pressed ? WL_POINTER_BUTTON_STATE_PRESSED : WL_POINTER_BUTTON_STATE_RELEASED;
    if (virtual_) {
        zwlr_virtual_pointer_v1_button(virtual_, 0, BTN_LEFT, state);
        // The frame closes the group of events; clients act on a button once its frame arrives.
        zwlr_virtual_pointer_v1_frame(virtual_);
    } else {
        org_kde_kwin_fake_input_button(fake_, BTN_LEFT, state);
    }
    return display_->roundtrip();
}

// A press that fails is not followed by a release.
bool TestPointer::click() { return button(true) && button(false); }
