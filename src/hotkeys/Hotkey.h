// SPDX-License-Identifier: MIT
#pragma once

#include "core/Shortcut.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace orvel {

class HotkeyRegistrar;

// One live system-wide registration of a shortcut: it exists exactly as long
// as the registration does, and destroying it gives the combination back.
//
// Behind it sit one table per process, from identifier to action, and one
// press handler per registrar, installed at the first registration attempt.
// Main thread only.
class Hotkey {
public:
    using Action = std::function<void()>;

    // Registered together, in order: each live registration, or nothing where
    // the combination is taken or refused. Every attempt spends an
    // identifier, so none is ever reused.
    static std::vector<std::unique_ptr<Hotkey>> createAll(HotkeyRegistrar &registrar,
                                                          std::vector<std::pair<Shortcut, Action>> requests);
    ~Hotkey();
    Hotkey(const Hotkey &) = delete;
    Hotkey &operator=(const Hotkey &) = delete;

    std::uint32_t id() const { return id_; }

private:
    Hotkey(HotkeyRegistrar &registrar, std::uint32_t id) : registrar_(registrar), id_(id) {}

    HotkeyRegistrar &registrar_;
    std::uint32_t id_;
};

// The identifier the next registration attempt will take; 1 in a fresh process.
std::uint32_t nextHotkeyID();

} // namespace orvel
