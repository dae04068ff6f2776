// SPDX-License-Identifier: MIT
#include "DesktopModule.h"

#include "DesktopModuleEntry.h"
#include "core/InstalledHelper.h"

#include <QFile>

#include <cstring>
#include <dlfcn.h>
#include <mutex>
#include <optional>

namespace orvel {

namespace {

// Loads the desktop module once per process and forwards calls through the function pointers found
// in it. load() takes a mutex and lets open() locate the file, resolve three symbols and compare
// build strings; only then does a DesktopModule exist, so runTray() and screens() call their
// pointers unchecked. The outcome, module or failure text, is shared by later callers.
QString lastError()
{
    const char *why = dlerror();
    return why ? QString::fromLocal8Bit(why) : QStringLiteral("unknown error");
}

std::optional<DesktopModule> open(QString &problem)
{
    const QString path = installedHelper(QStringLiteral("orvel-desktop.so"));
    // Never closed: the program runs inside it until the process ends.
    void *handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        problem = QStringLiteral("orvel: cannot load %1: %2").arg(path, lastError());
        return std::nullopt;
    }
    auto symbol = [&](const char *name) { return dlsym(handle, name); };
    const auto build = reinterpret_cast<const char *(*)()>(symbol(ORVEL_DESKTOP_BUILD_SYMBOL));
    const auto runTray = reinterpret_cast<int (*)(int *, char **, int)>(symbol(ORVEL_DESKTOP_RUN_TRAY_SYMBOL));
    const auto screens = reinterpret_cast<ScreenSource *(*)()>(symbol(ORVEL_DESKTOP_SCREENS_SYMBOL));
    if (!build || !runTray || !screens) {
        problem = QStringLiteral("orvel: %1 is not Orvel's desktop module").arg(path);
        return std::nullopt;
    }
    // Comes after the null check because it calls into the module, and before the other two
    // pointers are used: their signatures are only known to match within one build.
    if (std::strcmp(build(), ORVEL_DESKTOP_BUILD) != 0) {
        problem = QStringLiteral("orvel: %1 belongs to Orvel %2, this is %3: reinstall Orvel")
                      .arg(path, QString::fromUtf8(build()), QStringLiteral(ORVEL_DESKTOP_BUILD));
        return std::nullopt;
    }
    return DesktopModule(runTray, screens);
}

} // namespace

DesktopModule *DesktopModule::load(QString &problem)
{
    static std::mutex mutex;
    static std::optional<DesktopModule> loaded;
    static QString failure;
    std::lock_guard lock(mutex);
    // A failure is remembered too: a load() after a failed one returns the same text without
    // trying dlopen again.
    if (!loaded && failure.isEmpty())
        loaded = open(failure);
    problem = failure;
    return loaded ? &*loaded : nullptr;
}

int DesktopModule::runTray(int &argc, char **argv, TrayRequest request) const
{
    return runTray_(&argc, argv, static_cast<int>(request));
}

ScreenSource &DesktopModule::screens() const { return *screens_(); }

} // namespace orvel
