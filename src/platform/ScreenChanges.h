// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>

namespace orvel {

// Tells when a display is plugged in, removed or rearranged. Handlers run on
// the main thread.
class ScreenChanges {
public:
    using Token = std::uint64_t;
    virtual ~ScreenChanges() = default;
    virtual Token observe(std::function<void()> handler) = 0;
    virtual void remove(Token token) = 0;
};

} // namespace orvel
