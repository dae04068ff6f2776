// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace orvel {

// Proof that an update archive is the maker's own: an Ed25519 signature over
// the archive bytes themselves (not a digest), checked against the maker's
// public key.
class QelSignature {
public:
    static constexpr int publicKeyBytes = 32;
    static constexpr int signatureBytes = 64;

    // Raises Err::invalidSignature() unless `signatureBase64` is standard,
    // padded Base64 of a 64-byte signature that verifies `message` under the
    // 32-byte `publicKey`.
    static void verify(const QByteArray &message, const QString &signatureBase64, const QByteArray &publicKey);

    // Strict standard Base64 ("=" padding required, nothing skipped); none on
    // error.
    static std::optional<QByteArray> decodeBase64(const QString &text);
};

} // namespace orvel
