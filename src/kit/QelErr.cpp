// SPDX-License-Identifier: MIT
#include "QelErr.h"

#include "core/Localization.h"

namespace orvel {

// Builds the update failures and the short cause texts that go inside them. localized() takes the
// French wording first and the English second, and runs inside each factory, so an Err keeps the
// text it was made with. The constructor moves the text into description, then fills utf8_ from
// description, not from the emptied parameter; this relies on description being declared before
// utf8_. Keeping the bytes in the object lets what() return a pointer without converting or
// allocating.
Err::Err(QString text)
    : description(std::move(text))
    , utf8_(description.toUtf8())
{
}

Err Err::downloadRefused(const QString &cause)
{
    // The cause goes in as finished text: httpStatusCause(404) gives "download refused (the server
    // answered 404)" in English.
    return Err(localized(QStringLiteral("téléchargement refusé (%1)"), QStringLiteral("download refused (%1)")).arg(cause));
}

QString Err::httpStatusCause(int status)
{
    return localized(QStringLiteral("le serveur a répondu %1"), QStringLiteral("the server answered %1")).arg(status);
}

QString Err::tooLargeCause(qint64 limit)
{
    // %1 without an L prints plain digits, so a limit of 1048576 reads "more than 1048576 bytes".
    return localized(QStringLiteral("plus de %1 octets"), QStringLiteral("more than %1 bytes")).arg(limit);
}

QString Err::unsafeRedirectCause()
{
    return localized(QStringLiteral("redirection vers une adresse non sûre"),
        QStringLiteral("redirected to an address that is not safe"));
}

QString Err::tooSlowCause(qint64 seconds)
{
    return localized(QStringLiteral("pas terminé en %1 s"), QStringLiteral("not finished within %1 s")).arg(seconds);
}

Err Err::invalidSignature()
{
    return Err(localized(QStringLiteral("signature invalide : l'archive n'est pas celle que l'éditeur a signée"),
        QStringLiteral("invalid signature: the archive is not the one the maker signed")));
}

Err Err::appNotFound()
{
    return Err(localized(QStringLiteral("application introuvable dans l'archive"),
        QStringLiteral("the archive holds no copy of this application")));
}

Err Err::notNewer(qint64 archiveBuild, qint64 runningBuild)
{
    // Each arg() fills the lowest marker left, so the archive's build must come first.
    return Err(localized(QStringLiteral("l'archive contient la version %1, qui n'est pas plus récente que la version "
                                        "%2 installée"),
        QStringLiteral("the archive holds build %1, which is not newer than the installed build %2"))
                   .arg(archiveBuild)
                   .arg(runningBuild));
}

Err Err::toolFailed(const QString &path, int exitStatus)
{
    return Err(localized(QStringLiteral("%1 a échoué (code de sortie %2)"), QStringLiteral("%1 failed (exit status %2)"))
                   .arg(path)
                   .arg(exitStatus));
}

Err Err::toolDidNotStart(const QString &path, const QString &reason)
{
    // Both texts go in through one arg() call, so a "%2" inside the path is not taken for a
    // marker.
    return Err(localized(QStringLiteral("%1 n’a pas pu démarrer (%2)"), QStringLiteral("%1 could not be started (%2)"))
                   .arg(path, reason));
}

Err Err::toolCrashed(const QString &path, const QString &reason)
{
    return Err(localized(QStringLiteral("%1 s’est arrêté brutalement (%2)"), QStringLiteral("%1 crashed (%2)"))
                   .arg(path, reason));
}

Err Err::unpackFailed(const QString &detail)
{
    return Err(localized(QStringLiteral("la décompression a échoué (%1)"), QStringLiteral("unpacking failed (%1)"))
                   .arg(detail));
}

} // namespace orvel
