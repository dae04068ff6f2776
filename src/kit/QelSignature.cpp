// SPDX-License-Identifier: MIT
#include "QelSignature.h"

#include "QelErr.h"

#include <sodium.h>

namespace orvel {

// Gives a value only when the whole text decodes. Empty text decodes to an empty array, so callers
// that need a certain length check it themselves.
std::optional<QByteArray> QelSignature::decodeBase64(const QString &text)
{
    if (sodium_init() < 0)
        return std::nullopt;
    // Characters outside Latin-1 are replaced in this conversion; comparing the way back with the
    // original rejects such text.
    const QByteArray ascii = text.toLatin1();
    if (QString::fromLatin1(ascii) != text)
        return std::nullopt;
    QByteArray out(ascii.size(), Qt::Uninitialized);
    size_t length = 0;
    const char *end = nullptr;
    // With an end pointer supplied, libsodium accepts trailing characters and merely reports where
    // it stopped, hence the comparison with the end of the input.
    if (sodium_base642bin(reinterpret_cast<unsigned char *>(out.data()), size_t(out.size()), ascii.constData(),
            size_t(ascii.size()), nullptr, &length, &end, sodium_base64_VARIANT_ORIGINAL)
            != 0
        || end != ascii.constData() + ascii.size())
        return std::nullopt;
    out.truncate(qsizetype(length));
    return out;
}

void QelSignature::verify(const QByteArray &message, const QString &signatureBase64, const QByteArray &publicKey)
{
    if (sodium_init() < 0)
        throw Err::invalidSignature();
    const std::optional<QByteArray> signature = decodeBase64(signatureBase64);
    // The libsodium call below takes no lengths for the signature and key and reads 64 and 32
    // bytes, so both sizes must be settled first.
    if (!signature || signature->size() != signatureBytes || publicKey.size() != publicKeyBytes)
        throw Err::invalidSignature();
    if (crypto_sign_verify_detached(reinterpret_cast<const unsigned char *>(signature->constData()),
            reinterpret_cast<const unsigned char *>(message.constData()), size_t(message.size()),
            reinterpret_cast<const unsigned char *>(publicKey.constData()))
        != 0)
        throw Err::invalidSignature();
}

} // namespace orvel
