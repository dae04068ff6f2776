// SPDX-License-Identifier: MIT
#include "CaptureError.h"

#include <QCoreApplication>

namespace orvel {

namespace {
// The translators' context of the capture's failure messages.
struct Texts {
    // The macro gives Texts a static tr() that looks texts up under "CaptureError", not under the
    // struct's own name.
    Q_DECLARE_TR_FUNCTIONS(CaptureError)
};
} // namespace

QString CaptureError::message() const
{
    switch (kind_) {
    case Kind::captureFailed: {
        // Several factories share this kind, so the field each one sets picks the text. A plain
        // captureFailed() sets none of the four tested first and falls through to the tool's own
        // account, as would toolTimedOut(0).
        if (timeoutSeconds_ > 0)
            return Texts::tr("orvel-capture did not finish within %1 s and was stopped.").arg(timeoutSeconds_);
        if (refused_)
            return Texts::tr("The desktop does not let Orvel take screenshots: when it asked whether programs may "
                             "take them, the answer was no. Orvel's README (GNOME) tells how to allow them again.");
        if (unansweredSeconds_ > 0)
            return Texts::tr("The desktop asked whether programs may take screenshots, and no answer came within "
                             "%1 s: the capture was given up. Capture again to answer it.")
                .arg(unansweredSeconds_);
        if (!scratchProblem_.isEmpty())
            //: %1 is the system's reason
            return Texts::tr("No temporary folder for the capture: %1.").arg(scratchProblem_);
        // With the reason "no display" and displayAtFault_ set, this gives "orvel-capture produced
        // nothing: no display. Check access to the X11 display."
        QString text = detail_.isEmpty()
            ? Texts::tr("orvel-capture produced nothing.")
            //: %1 is what the capture tool said
            : Texts::tr("orvel-capture produced nothing: %1.").arg(detail_);
        if (displayAtFault_)
            //: Follows "orvel-capture produced nothing." in the same message
            text += Texts::tr(" Check access to the X11 display.");
        return text;
    }
    case Kind::emptyRegion:
        return Texts::tr("The area is not on any screen.");
    case Kind::decodeFailed:
        return Texts::tr("Unreadable picture.");
    case Kind::encodeFailed:
        // Only the encodeFailed() overload that takes a folder fills folder_. Both values go into
        // one arg() call, so a "%2" inside a folder name is not replaced by the reason.
        if (!folder_.isEmpty())
            //: %1 is a folder, %2 the system's reason
            return Texts::tr("Cannot save the capture in %1: %2.").arg(folder_, detail_);
        return Texts::tr("Encoding failed.");
    }
    return {};
}

// Returns untranslated string literals: nothing is allocated, which keeps noexcept true, and the
// pointer outlives the error.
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

QString unexpectedCaptureFailure(const char *what)
{
    // Null is tested before the first character is read; null and empty text both end in the
    // general message.
    const QString detail = what && *what ? QString::fromLocal8Bit(what) : QString();
    if (detail.isEmpty())
        return Texts::tr("Unexpected error.");
    return Texts::tr("Unexpected error: %1.").arg(detail);
}

} // namespace orvel
