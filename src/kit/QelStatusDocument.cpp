// SPDX-License-Identifier: MIT
#include "QelStatusDocument.h"

#include "core/JsonCodec.h"

#include <array>
#include <cmath>

namespace orvel {

namespace {

enum class Kind { number, text };

struct Entry {
    const char *key;
    Kind kind;
};

// The complete list of what survives: a key the kit starts reading must be added here, or it is
// dropped before anyone sees it.
constexpr std::array<Entry, 5> entries{{
    {"latest_build", Kind::number},
    {"latest_version", Kind::text},
    {"notes", Kind::text},
    {"download_url", Kind::text},
    {"signature", Kind::text},
}};

// A fractional number such as 12.5 passes as a number; whether it is whole is left to the reader
// of the entry.
bool hasKind(const QVariant &value, Kind kind)
{
    switch (kind) {
    case Kind::number:
        // 1e400 reads as infinity, which the settings store cannot hold.
        return value.typeId() == QMetaType::LongLong
            || (value.typeId() == QMetaType::Double && std::isfinite(value.toDouble()));
    case Kind::text:
        return value.typeId() == QMetaType::QString;
    }
    return false;
}

} // namespace

// An empty object gives an empty map, while an array or broken JSON gives nothing. A bad entry
// costs only itself: with "latest_build" sent as the text "12" and valid "notes", the notes alone
// are kept.
std::optional<QVariantMap> qelStatusDocument(QByteArrayView body)
{
    const std::optional<QVariant> document = jsonDecode(body);
    if (!document || document->typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap all = document->toMap();
    QVariantMap kept;
    for (const Entry &entry : entries) {
        const QString key = QString::fromLatin1(entry.key);
        const auto it = all.constFind(key);
        // A JSON null, like any value of another type, reads as absent.
        if (it != all.cend() && hasKind(*it, entry.kind))
            kept.insert(key, *it);
    }
    return kept;
}

} // namespace orvel
