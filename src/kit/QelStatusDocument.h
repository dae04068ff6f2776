// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArrayView>
#include <QVariantMap>

#include <optional>

namespace orvel {

// Reads a status document as the program keeps it: a JSON object of which
// only the entries the kit reads survive, each only when it has the JSON type
// it is read as ("latest_build" a number; "latest_version", "notes",
// "download_url" and "signature" text). Nothing else is kept because the
// document is cached inside the settings file: a nested or bulky value from
// the server could otherwise make that file too deep or too large to read
// back, and every setting would be lost with it. Nothing when the body is not
// a JSON object.
std::optional<QVariantMap> qelStatusDocument(QByteArrayView body);

} // namespace orvel
