// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <mutex>

namespace orvel {

// A service made at its first use, not before: a command that never needs
// the display, the bus or the compositor never connects to them. The first
// caller makes it, on whichever thread; callers at the same moment wait for
// it. Made once and kept until the holder goes.
template <class T>
class Lazy {
public:
    Lazy() = default;
    Lazy(const Lazy &) = delete;
    Lazy &operator=(const Lazy &) = delete;

    // The service, made by `make` (which returns a unique_ptr to a T) at
    // the first call. A `make` that throws leaves it to the next call.
    template <class Make>
    T &get(Make &&make)
    {
        std::call_once(once_, [&] { value_ = make(); });
        return *value_;
    }

    // The service, a Made built with no arguments at the first call.
    template <class Made = T>
    T &get()
    {
        return get([] { return std::make_unique<Made>(); });
    }

private:
    std::once_flag once_;
    std::unique_ptr<T> value_;
};

} // namespace orvel
