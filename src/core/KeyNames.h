#pragma once

#include <QString>

#include <cstdint>
#include <map>

namespace orvel {

using KeyNameTable = std::map<std::uint32_t, QString>;

// Fixed names of the keys that print nothing (space, arrows, function keys…),
// by virtual key code; built once per process in the language of the run.
const KeyNameTable &specialKeyNames();
// The same table in a given language.
KeyNameTable specialKeyNames(bool french);

// A key's name for display: its fixed name, else what the current keyboard
// layout prints on it (upper-cased), else "#" and the code.
QString keyName(std::uint32_t keyCode);

} // namespace orvel
