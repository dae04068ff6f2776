// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

namespace orvel {

// The keys of a desktop entry's [Desktop Entry] group, and the quoting of a
// program for its Exec line.
class DesktopEntry {
public:
    static DesktopEntry parse(const QByteArray &contents);

    // The value as written (without the surrounding blanks); empty when absent.
    QString value(const QString &key) const { return values_.value(key); }
    bool contains(const QString &key) const { return values_.contains(key); }

    // The program as the first word of an Exec line, quoted and escaped so that
    // a launcher runs exactly that path and nothing else; nothing when the path
    // cannot be written there at all (an '=', control characters).
    static std::optional<QString> execProgram(const QString &path);

private:
    QHash<QString, QString> values_;
};

} // namespace orvel
