// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <type_traits>
#include <utility>

namespace orvel {

// What an object hands to longer-lived parts (a scheduler, a monitor, a
// worker, a menu) instead of `this`: callbacks that reach it while it lives
// and do nothing once it is gone. The owners are plain classes, not QObjects,
// and a callback may be copied to another thread, so the check is a weak
// pointer rather than a QPointer.
template <class Owner>
class WeakSelf {
public:
    explicit WeakSelf(Owner *owner) : self_(std::make_shared<Owner *>(owner)) {}
    WeakSelf(const WeakSelf &) = delete;
    WeakSelf &operator=(const WeakSelf &) = delete;

    // The owner's destructor calls this first: a callback that fires while
    // the owner tears itself down already finds it gone.
    void reset() { self_.reset(); }

    // A callable that runs f(owner, args...) while the owner lives; once it is
    // gone, it does nothing and returns a default value.
    template <class F>
    auto weakly(F f) const
    {
        return [owner = weak(), f = std::move(f)](auto &&...args) {
            using Result = decltype(f(std::declval<Owner &>(), std::forward<decltype(args)>(args)...));
            if (const std::shared_ptr<Owner *> self = owner.lock())
                return f(**self, std::forward<decltype(args)>(args)...);
            if constexpr (!std::is_void_v<Result>)
                return Result();
        };
    }

    // For a callback that must still act once the owner is gone.
    std::weak_ptr<Owner *> weak() const { return self_; }

private:
    std::shared_ptr<Owner *> self_;
};

} // namespace orvel
