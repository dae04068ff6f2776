// SPDX-License-Identifier: MIT
#include "FakeKeys.h"

#include "fake-input-client.h"

#include <linux/input-event-codes.h>

#include <chrono>
#include <thread>

using orvel::WaylandDisplay;

std::unique_ptr<FakeKeys> FakeKeys::connect(std::string &why)
{
    std::unique_ptr<FakeKeys> self(new FakeKeys);
    self->display_ = WaylandDisplay::connect(why);
    if (!self->display_)
        return nullptr;
    self->input_.reset(
        static_cast<org_kde_kwin_fake_input *>(self->display_->bind(&org_kde_kwin_fake_input_interface, 4)));
    if (!self->input_) {
        why = "the compositor offers no org_kde_kwin_fake_input to this executable";
        return nullptr;
    }
    org_kde_kwin_fake_input_authenticate(self->input_.get(), "orvel tests", "key presses for tests");
    if (!self->display_->roundtrip()) {
        why = "the compositor closed the connection";
        return nullptr;
    }
    // KWin adds its fake keyboard on authenticate, and keys sent at once are
    // lost while it does; there is nothing to wait on but time. The first key
    // after that can still be lost, so a lone Shift goes first.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    if (!self->chord({KEY_LEFTSHIFT})) {
        why = "the compositor closed the connection";
        return nullptr;
    }
    return self;
}

void FakeKeys::InputFree::operator()(org_kde_kwin_fake_input *input) const
{
    org_kde_kwin_fake_input_destroy(input);
}

bool FakeKeys::chord(const std::vector<std::uint32_t> &evdevCodes)
{
    for (const std::uint32_t code : evdevCodes)
        org_kde_kwin_fake_input_keyboard_key(input_.get(), code, 1);
    for (auto it = evdevCodes.rbegin(); it != evdevCodes.rend(); ++it)
        org_kde_kwin_fake_input_keyboard_key(input_.get(), *it, 0);
    return display_->roundtrip();
}
