// SPDX-License-Identifier: MIT
// Stored shortcuts: any text parses or is refused, and a parsed shortcut
// stores as text that parses back to it.

#include "core/Shortcut.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<orvel::Shortcut> shortcut = orvel::parseShortcut(text);
    if (!shortcut)
        return 0;
    if (orvel::parseShortcut(orvel::storageString(*shortcut)) != shortcut)
        std::abort();
    return 0;
}
