// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QByteArrayList>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

// A reader of CLIPBOARD on an X connection of its own, as a program that
// pastes is: it asks for targets and takes what the owner writes, piece by
// piece when the owner sends it so (INCR). It blocks until it has everything
// or `patience` has passed, so it runs on a thread of its own while the
// owner serves from the test's event loop.
class SelectionReader {
public:
    explicit SelectionReader(std::chrono::milliseconds patience = std::chrono::seconds(30));
    ~SelectionReader();
    SelectionReader(const SelectionReader &) = delete;
    SelectionReader &operator=(const SelectionReader &) = delete;

    // One target's bytes; nothing when the owner refused it or did not answer in time.
    std::optional<QByteArray> read(const QByteArray &target);
    // Several targets in one MULTIPLE request, in their order: each one's
    // bytes, nothing for the pairs the owner refused. Nothing at all when it
    // refused the whole request or did not answer in time.
    std::optional<std::vector<std::optional<QByteArray>>> readMultiple(const QByteArrayList &targets);

private:
    struct Private;
    std::unique_ptr<Private> d;
};
