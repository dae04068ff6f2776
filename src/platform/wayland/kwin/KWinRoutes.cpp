// SPDX-License-Identifier: MIT
#include "KWinRoutes.h"

#include "FakeInputKeystrokeSender.h"
#include "KWinActivationWatch.h"
#include "KWinScript.h"
#include "KWinWindowList.h"
#include "KWinWorkspace.h"
#include "core/Logging.h"
#include "platform/wayland/portal/PortalGlobalShortcuts.h"
#include "platform/wayland/portal/PortalKeystrokeSender.h"
#include "platform/wayland/portal/PortalProbe.h"
#include "platform/wayland/portal/PortalRegistry.h"

#include <QCoreApplication>

namespace orvel {

namespace {

// The translators' context of KDE's services.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(KWinRoutes)
};

// The capture tool reads a Wayland desktop by area, never by window number:
// a window picked in the overlay is captured by its frame, Xwayland's
// windows as much as native ones.
class FramesOnly final : public WindowList {
public:
    explicit FramesOnly(std::unique_ptr<WindowList> list) : list_(std::move(list)) {}
    std::optional<std::vector<WindowDescription>> onScreenWindows() override
    {
        std::optional<std::vector<WindowDescription>> entries = list_->onScreenWindows();
        if (entries)
            for (WindowDescription &entry : *entries)
                entry.number = 0;
        return entries;
    }

private:
    std::unique_ptr<WindowList> list_;
};

} // namespace

KWinRoutes::KWinRoutes()
    : shortcutsVersion_(portalVersion(QStringLiteral("GlobalShortcuts"), &portalAnswered_))
    , script_(std::make_shared<KWinScript>())
{
}

KWinRoutes::~KWinRoutes() = default;

Capabilities KWinRoutes::capabilities()
{
    Capabilities c;
    c.clickWatch = false;
    c.globalShortcuts = shortcutsVersion_ > 0;
    c.countdownOnTop = false;
    c.placesWindows = false;
    return c;
}

KWinWorkspace &KWinRoutes::kwinWorkspace()
{
    return workspace_.get([this] { return std::make_unique<KWinWorkspace>(script_); });
}

GlobalInputMonitor &KWinRoutes::inputMonitor()
{
    return input_.get([this] { return std::make_unique<KWinActivationWatch>(script_); });
}

KeystrokeSender &KWinRoutes::keystrokes()
{
    return keystrokes_.get([this]() -> std::unique_ptr<KeystrokeSender> {
        auto names = [this] { return kwinWorkspace().focusedProgramNames(); };
        auto fake = std::make_unique<FakeInputKeystrokeSender>(names);
        if (fake->mayControlComputer()) {
            qCDebug(lcPaste) << "keystrokes: KWin's fake input";
            return fake;
        } else {
            qCDebug(lcPaste) << "keystrokes: the RemoteDesktop portal (KWin refuses fake input to this program)";
            return std::make_unique<PortalKeystrokeSender>(names, orvelAppId());
        }
    });
}

Workspace &KWinRoutes::workspace() { return kwinWorkspace(); }

WindowList &KWinRoutes::windowList()
{
    return windows_.get([this] { return std::make_unique<FramesOnly>(std::make_unique<KWinWindowList>(script_)); });
}

HotkeyRegistrar &KWinRoutes::hotkeys()
{
    return hotkeys_.get([this] {
        // Plasma's portal always offers shortcuts through KDE's backend: a
        // front end without them has lost its backend.
        //: A service that did not answer; keep the program name in parentheses
        const QString silent = portalAnswered_ ? Texts::tr("KDE's portal service (xdg-desktop-portal-kde)")
                                               : portalServiceName();
        if (shortcutsVersion_ == 0)
            qCDebug(lcHotkeys).noquote() << "shortcuts: none," << silent << "did not answer";
        return makePortalHotkeys(shortcutsVersion_, silent);
    });
}

std::optional<RootPoint> KWinRoutes::pointer()
{
    const std::optional<QPoint> at = kwinWorkspace().pointer();
    if (!at)
        return std::nullopt;
    return RootPoint{at->x(), at->y()};
}

} // namespace orvel
