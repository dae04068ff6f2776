// SPDX-License-Identifier: MIT
#pragma once

#include <QStringList>
#include <QTextStream>

namespace orvel {

// `orvel defaults read [key] | write key [--int|--double|--bool|--string] value | delete key`.
// Returns the process exit status.
int runDefaultsCommand(const QStringList &args, QTextStream &out, QTextStream &err);

} // namespace orvel
