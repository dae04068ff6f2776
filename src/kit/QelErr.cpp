// SPDX-License-Identifier: MIT
#include "QelErr.h"

#include <QCoreApplication>

#include <algorithm>
#include <limits>

namespace orvel {

namespace {
// The translators' context of the updater's failures.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(QelErr)
};
} // namespace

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
    //: %1 is the cause, such as "the server answered 404"
    return Err(Texts::tr("download refused (%1)").arg(cause));
}

QString Err::httpStatusCause(int status)
{
    //: %1 is an HTTP status code
    return Texts::tr("the server answered %1").arg(status);
}

QString Err::tooLargeCause(qint64 limit)
{
    // The limits are a few hundred megabytes at most.
    return Texts::tr("more than %n bytes", nullptr, int(std::min<qint64>(limit, std::numeric_limits<int>::max())));
}

QString Err::unsafeRedirectCause()
{
    return Texts::tr("redirected to an address that is not safe");
}

QString Err::tooSlowCause(qint64 seconds)
{
    //: %1 is a number of seconds
    return Texts::tr("not finished within %1 s").arg(seconds);
}

Err Err::invalidSignature()
{
    return Err(Texts::tr("invalid signature: the archive is not the one the maker signed"));
}

Err Err::appNotFound()
{
    return Err(Texts::tr("the archive holds no copy of this application"));
}

Err Err::notNewer(qint64 archiveBuild, qint64 runningBuild)
{
    //: %1 and %2 are build numbers
    return Err(Texts::tr("the archive holds build %1, which is not newer than the installed build %2")
                   .arg(archiveBuild)
                   .arg(runningBuild));
}

Err Err::toolFailed(const QString &path, int exitStatus)
{
    //: %1 is a program, %2 its exit status
    return Err(Texts::tr("%1 failed (exit status %2)").arg(path).arg(exitStatus));
}

Err Err::toolDidNotStart(const QString &path, const QString &reason)
{
    //: %1 is a program, %2 the system's reason
    return Err(Texts::tr("%1 could not be started (%2)").arg(path, reason));
}

Err Err::toolCrashed(const QString &path, const QString &reason)
{
    //: %1 is a program, %2 the system's reason
    return Err(Texts::tr("%1 crashed (%2)").arg(path, reason));
}

Err Err::unpackFailed(const QString &detail)
{
    return Err(Texts::tr("unpacking failed (%1)").arg(detail));
}

} // namespace orvel
