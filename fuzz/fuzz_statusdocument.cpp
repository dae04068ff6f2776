// SPDX-License-Identifier: MIT
// The status document from the server: whatever it holds, what the program
// keeps of it must fit in the settings file and read back from there.

#include "core/JsonCodec.h"
#include "core/SettingsFile.h"
#include "kit/QelStatusDocument.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::optional<QVariantMap> document
        = orvel::qelStatusDocument(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (!document)
        return 0;
    // As the settings file holds it, beside a setting of the user's.
    const QVariantMap file{{QStringLiteral("qel.remote.status"), *document}, {QStringLiteral("quality"), 0.72}};
    const QByteArray text = orvel::jsonEncode(file, true);
    const std::optional<QVariant> back = orvel::jsonDecode(text);
    if (text.size() > orvel::SettingsFile::maxFileSize || !back
        || back->toMap().value(QStringLiteral("qel.remote.status")).toMap() != *document)
        std::abort();
    return 0;
}
