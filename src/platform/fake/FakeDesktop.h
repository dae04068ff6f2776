// SPDX-License-Identifier: MIT
#pragma once

#include "../Clipboard.h"
#include "../Workspace.h"

#include <optional>
#include <vector>

namespace orvel {

// Keeps a workspace and a clipboard in plain public fields that a test fills in beforehand and
// reads back afterwards. Activating a program puts it in front at once, and a clipboard entry with
// a maker gets its bytes on its first read.
class FakeWorkspace final : public Workspace {
public:
    std::optional<RunningApplication> frontApplication() override { return front; }
    // Window and process must both match: with {7, 100} in front, {7, 0} is not active. With
    // nothing in front the answer is false.
    bool isActive(const RunningApplication &app) override { return front && *front == app; }
    void activate(const RunningApplication &app) override
    {
        activations.push_back(app);
        front = app;
    }
    std::optional<RunningApplication> front;
    std::vector<RunningApplication> activations;
};

class FakeClipboard final : public Clipboard {
public:
    void clear() override
    {
        ++clears;
        formats.clear();
    }
    void setFormats(Formats f) override { formats = std::move(f); }
    bool copyToPrimary() override
    {
        ++primaryCopies;
        // The attempt is counted even when there is nothing to copy and the answer is false.
        return !formats.empty();
    }
    // What a reader asking for `type` gets, made on request as by the real one.
    std::optional<QByteArray> read(const QString &type)
    {
        for (ClipboardFormat &f : formats) {
            if (f.type != type)
                continue;
            // Counted only once the type is found, so asking for an absent type leaves the count
            // alone.
            ++reads;
            if (f.make) {
                ++made;
                f.bytes = f.make();
                // Dropping the maker keeps it from running again: two reads of such an entry leave
                // `reads` 2 higher but `made` only 1 higher.
                f.make = nullptr;
            }
            return f.bytes;
        }
        return std::nullopt;
    }
    std::uint64_t contentReads() const override { return reads; }
    Formats formats;
    std::uint64_t reads = 0;
    int clears = 0;
    int primaryCopies = 0;
    int made = 0;
};

} // namespace orvel
