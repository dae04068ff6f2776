// SPDX-License-Identifier: MIT
#pragma once

#include "UniqueFd.h"

#include <QString>

namespace orvel {

// An exclusive advisory lock (flock) on a lock file, held for the object's
// lifetime. Every process that edits the settings takes it around its
// read-modify-write, so concurrent edits are applied one after the other
// instead of the last one winning. The lock file itself is never removed:
// removing it would let two processes lock two different files.
class FileLock {
public:
    explicit FileLock(const QString &lockPath);
    bool isLocked() const { return static_cast<bool>(fd_); }

private:
    UniqueFd fd_;
};

} // namespace orvel
