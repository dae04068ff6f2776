// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <optional>

namespace orvel {

// Where the program keeps its instance lock and socket: XDG_RUNTIME_DIR,
// private to the user by the session's making. Without it, a folder
// "orvel-runtime-<uid>" in the temporary folder, made 0700; since another
// user could have made that name first to catch the socket, an existing one
// is used only when it is a real folder (no link), owned by this user and
// closed to everyone else. Nothing, with the reason in `problem`, otherwise.
std::optional<QString> runtimeFolder(QString &problem);

} // namespace orvel
