#include "QelErr.h"

namespace orvel {

Err::Err(QString text)
    : description(std::move(text))
    , utf8_(description.toUtf8())
{
}

Err Err::downloadRefused() { return Err(QStringLiteral("téléchargement refusé")); }

Err Err::invalidSignature() { return Err(QStringLiteral("signature invalide")); }

Err Err::appNotFound() { return Err(QStringLiteral("application introuvable dans l'archive")); }

Err Err::toolFailed(const QString &path, int exitStatus)
{
    return Err(path + QStringLiteral(" a échoué (") + QString::number(exitStatus) + QLatin1Char(')'));
}

Err Err::unpackFailed(const QString &detail)
{
    return Err(QStringLiteral("la décompression a échoué (") + detail + QLatin1Char(')'));
}

} // namespace orvel
