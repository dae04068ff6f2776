// SPDX-License-Identifier: MIT
#include "CaptureError.h"

#include "core/Localization.h"

namespace orvel {

// Turns a capture failure into words, from the kind and the fields its factory function filled in.
// message() builds the sentence for the user, what() gives a fixed name for the kind, and
// unexpectedCaptureFailure() covers exceptions of other types. The captureFailed kind stands for
// three situations, told apart by which field is set: a timeout, a missing scratch folder, or a
// tool that produced nothing.
QString CaptureError::message() const
{
    switch (kind_) {
    case Kind::captureFailed: {
        // toolTimedOut() and noScratchFolder() leave detail_ empty, so both must be tested before
        // the "produced nothing" text, which would otherwise be shown for them.
        if (timeoutSeconds_ > 0)
            return localized(QStringLiteral("orvel-capture ne s'est pas terminé en %1 s et a été arrêté.").arg(timeoutSeconds_),
                             QStringLiteral("orvel-capture did not finish within %1 s and was stopped.").arg(timeoutSeconds_));
        if (!scratchProblem_.isEmpty())
            return localized(QStringLiteral("Pas de dossier temporaire pour la capture : %1.").arg(scratchProblem_),
                             QStringLiteral("No temporary folder for the capture: %1.").arg(scratchProblem_));
        QString text = detail_.isEmpty()
            ? localized(QStringLiteral("orvel-capture n'a rien produit."), QStringLiteral("orvel-capture produced nothing."))
            : localized(QStringLiteral("orvel-capture n'a rien produit : %1.").arg(detail_),
                        QStringLiteral("orvel-capture produced nothing: %1.").arg(detail_));
        if (displayAtFault_)
            text += localized(QStringLiteral(" Vérifiez l'accès à l'affichage X11."),
                              QStringLiteral(" Check access to the X11 display."));
        return text;
    }
    case Kind::emptyRegion:
        return localized(QStringLiteral("La zone demandée ne touche aucun écran."),
                         QStringLiteral("The area is not on any screen."));
    case Kind::decodeFailed:
        return localized(QStringLiteral("Image illisible."), QStringLiteral("Unreadable picture."));
    case Kind::encodeFailed:
        // An empty folder means the encoding itself failed. Both values go into one arg() call:
        // chained calls would replace a "%2" inside the folder's name.
        if (!folder_.isEmpty())
            return localized(QStringLiteral("Impossible d'enregistrer la capture dans %1 : %2.").arg(folder_, detail_),
                             QStringLiteral("Cannot save the capture in %1: %2.").arg(folder_, detail_));
        return localized(QStringLiteral("Échec de l'encodage."), QStringLiteral("Encoding failed."));
    }
    return {};
}

const char *CaptureError::what() const noexcept
{
    // String literals need no allocation, which suits noexcept, and outlive the exception.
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

QString unexpectedCaptureFailure(const char *what)
{
    // Null and "" both end as the plain sentence without a colon.
    const QString detail = what && *what ? QString::fromLocal8Bit(what) : QString();
    if (detail.isEmpty())
        return localized(QStringLiteral("Erreur inattendue."), QStringLiteral("Unexpected error."));
    return localized(QStringLiteral("Erreur inattendue : %1.").arg(detail), QStringLiteral("Unexpected error: %1.").arg(detail));
}

} // namespace orvel
