// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace orvel {

// Replaces the file at path with contents in one step: readers see the old
// file or the complete new one, even if Orvel or the machine stops halfway.
// Nothing on success, else the system's description of the failure; no
// temporary file is left behind either way.
std::optional<QString> writeFileAtomically(const QString &path, const QByteArray &contents);

} // namespace orvel
