// SPDX-License-Identifier: MIT
#pragma once

#include "platform/WindowDescription.h"

#include <QtGlobal>

#include <optional>
#include <vector>

// The entry of a desktop's window list that a process owns, if listed.
inline std::optional<orvel::WindowDescription> windowOf(const std::optional<std::vector<orvel::WindowDescription>> &windows,
                                                        qint64 pid)
{
    if (windows)
        for (const orvel::WindowDescription &w : *windows)
            if (w.ownerPid == pid)
                return w;
    return std::nullopt;
}
