#include "CaptureError.h"

#include "core/Localization.h"

namespace orvel {

QString CaptureError::message() const
{
    switch (kind_) {
    case Kind::captureFailed:
        // What can stop the tool on this desktop is the display itself, not a permission.
        return localized(QStringLiteral("orvel-capture n'a rien produit. Vérifiez l'accès à l'affichage X11."),
                         QStringLiteral("orvel-capture produced nothing. Check access to the X11 display."));
    case Kind::emptyRegion:
        return localized(QStringLiteral("La zone demandée ne touche aucun écran."),
                         QStringLiteral("The area is not on any screen."));
    case Kind::decodeFailed:
        return localized(QStringLiteral("Image illisible."), QStringLiteral("Unreadable picture."));
    case Kind::encodeFailed:
        return localized(QStringLiteral("Échec de l'encodage."), QStringLiteral("Encoding failed."));
    }
    return {};
}

const char *CaptureError::what() const noexcept
{
    switch (kind_) {
    case Kind::captureFailed:
        return "captureFailed";
    case Kind::emptyRegion:
        return "emptyRegion";
    case Kind::decodeFailed:
        return "decodeFailed";
    case Kind::encodeFailed:
        return "encodeFailed";
    }
    return "CaptureError";
}

} // namespace orvel
