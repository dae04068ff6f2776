#include "Platform.h"

#include "fake/FakePlatform.h"
#include "linux/LinuxPlatform.h"

#include <QByteArray>

#include <mutex>

namespace orvel {

namespace {
std::mutex platformMutex;
std::unique_ptr<Platform> current;
} // namespace

std::unique_ptr<Platform> makePlatform()
{
    if (qgetenv("ORVEL_PLATFORM") == "fake")
        return std::make_unique<FakePlatform>();
    return std::make_unique<LinuxPlatform>();
}

Platform &platform()
{
    std::lock_guard lock(platformMutex);
    if (!current)
        current = makePlatform();
    return *current;
}

std::unique_ptr<Platform> installPlatform(std::unique_ptr<Platform> platform)
{
    std::lock_guard lock(platformMutex);
    std::swap(current, platform);
    return platform;
}

} // namespace orvel
