#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace orvel {

// The kit's own failure value. Its textual form is exactly `description`,
// which is shown unchanged in the update failure alert whatever the interface
// language. Failures reported by the system (network, files, processes) are
// carried in the same type with the system's own description.
class Err : public std::exception {
public:
    explicit Err(QString description);

    QString description;

    const char *what() const noexcept override { return utf8_.constData(); }

    // The archive request answered with something other than HTTP 200 (or was
    // refused before it could: an unsafe redirect, an oversized body).
    static Err downloadRefused();
    // The signature is not valid Base64, the key is unusable, or it does not
    // verify.
    static Err invalidSignature();
    // The unpacked archive holds no bundle with the running bundle's identifier.
    static Err appNotFound();
    // A tool ended with a non-zero exit status.
    static Err toolFailed(const QString &path, int exitStatus);
    // The archive could not be unpacked safely; `detail` names why.
    static Err unpackFailed(const QString &detail);

private:
    QByteArray utf8_;
};

} // namespace orvel
