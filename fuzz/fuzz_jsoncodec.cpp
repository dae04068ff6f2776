// SPDX-License-Identifier: MIT
// The settings file's JSON codec: any bytes decode or are refused without
// harm, and whatever decodes encodes to text that decodes to the same again.

#include "core/JsonCodec.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::optional<QVariant> value
        = orvel::jsonDecode(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (!value)
        return 0;
    for (const bool indented : {true, false}) {
        const QByteArray text = orvel::jsonEncode(*value, indented);
        const std::optional<QVariant> again = orvel::jsonDecode(text);
        if (!again || orvel::jsonEncode(*again, indented) != text)
            std::abort();
    }
    return 0;
}
