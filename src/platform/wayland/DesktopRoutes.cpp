#include "DesktopRoutes.h"

#include "PortalRoutes.h"

namespace orvel {

std::unique_ptr<DesktopRoutes> pickDesktopRoutes() { return std::make_unique<PortalRoutes>(); }

} // namespace orvel
