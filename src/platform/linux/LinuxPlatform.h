#pragma once

#include "../Platform.h"

#include <memory>
#include <mutex>

namespace orvel {

// Holds the X11 side of the platform services behind one object that owns them. Callers get
// references to abstract interfaces, so the concrete classes stay out of this header. The private
// helper ties a once flag to an owning slot: a service requested through it is built on the first
// request and the same object is returned afterwards.
class X11Connection;

// The X11 backend. The display connection is opened on first need, so a
// command that never touches the screen works without one.
class LinuxPlatform final : public Platform {
public:
    LinuxPlatform();
    ~LinuxPlatform() override;
    ScreenSource &screens() override;
    KeyLayout &keyLayout() override;
    Scheduler &scheduler() override;

private:
    std::once_flag screensOnce_, layoutOnce_, schedulerOnce_;
    std::unique_ptr<ScreenSource> screens_;
    std::unique_ptr<KeyLayout> layout_;
    std::unique_ptr<Scheduler> scheduler_;
};

} // namespace orvel
