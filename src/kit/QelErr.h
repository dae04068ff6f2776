// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace orvel {

// The kit's own failure value. Its textual form is exactly `description`,
// shown in the update failure alert: it names the cause in the user's language
// (French or English). Failures reported by the system (network, files,
// processes) are carried in the same type with the system's own description.
class Err : public std::exception {
public:
    explicit Err(QString description);

    QString description;

    const char *what() const noexcept override { return utf8_.constData(); }

    // The archive request did not end with an HTTP 200 and a body within the
    // limits; `cause` (one of the texts below) says what happened instead.
    static Err downloadRefused(const QString &cause);
    static QString httpStatusCause(int status);
    static QString tooLargeCause(qint64 limit);
    static QString unsafeRedirectCause();
    static QString tooSlowCause(qint64 seconds);
    // The signature is not valid Base64, the key is unusable, or it does not
    // verify.
    static Err invalidSignature();
    // The unpacked archive holds no bundle with the running bundle's identifier.
    static Err appNotFound();
    // The archive's bundle carries a build number that is not above the running one.
    static Err notNewer(qint64 archiveBuild, qint64 runningBuild);
    // A tool ended with a non-zero exit status.
    static Err toolFailed(const QString &path, int exitStatus);
    // The tool could not be started or crashed; `reason` is the system's.
    static Err toolDidNotStart(const QString &path, const QString &reason);
    static Err toolCrashed(const QString &path, const QString &reason);
    // The archive could not be unpacked safely; `detail` names why.
    static Err unpackFailed(const QString &detail);

private:
    QByteArray utf8_;
};

} // namespace orvel
