#include "LinuxPlatform.h"

#include "../QtScheduler.h"
#include "X11ScreenSource.h"
#include "XkbKeyLayout.h"

namespace orvel {

LinuxPlatform::LinuxPlatform() = default;
LinuxPlatform::~LinuxPlatform() = default;

ScreenSource &LinuxPlatform::screens()
{
    std::call_once(screensOnce_, [this] { screens_ = std::make_unique<X11ScreenSource>(); });
    return *screens_;
}

KeyLayout &LinuxPlatform::keyLayout()
{
    std::call_once(layoutOnce_, [this] { layout_ = std::make_unique<XkbKeyLayout>(); });
    return *layout_;
}

Scheduler &LinuxPlatform::scheduler()
{
    std::call_once(schedulerOnce_, [this] { scheduler_ = std::make_unique<QtScheduler>(); });
    return *scheduler_;
}

} // namespace orvel
