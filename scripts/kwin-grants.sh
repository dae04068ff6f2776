#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# KWin lets only the executables its desktop entries name read the screen
# through its screenshot interface or type the paste keystroke, and only
# `cmake --install` writes Orvel's entries. For a build tree's program and
# capture tool, this writes the same entries at user level
# (~/.local/share/applications/org.orvel.Orvel.build-<id>.desktop and
# .capture.desktop, hidden from menus, <id> naming the build folder), then
# has KDE index them again (kbuildsycoca6 or 5), which KWin reads without a
# new login. scripts/run.sh calls it in a Plasma session.
#   kwin-grants.sh BIN_DIR      (the folder of orvel and orvel-capture)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=$(realpath "${1:?usage: kwin-grants.sh BIN_DIR}")
for exe in orvel orvel-capture; do
  [ -x "$bin/$exe" ] || { echo "kwin-grants.sh: no $bin/$exe" >&2; exit 1; }
done
apps=${XDG_DATA_HOME:-$HOME/.local/share}/applications
id=org.orvel.Orvel.build-$(printf %s "$bin" | sha1sum | cut -c1-8)
mkdir -p "$apps"

# An Exec value naming one executable, quoted as desktop entries require:
# \ " ` $ take a backslash, then every backslash doubles, % doubles.
exec_value() {
  local s=$1
  s=${s//\\/\\\\}; s=${s//\"/\\\"}; s=${s//\`/\\\`}; s=${s//\$/\\\$}
  s=${s//\\/\\\\}; s=${s//%/%%}
  printf '"%s"' "$s"
}

# The installed entry's template, naming the build tree's executable; its
# names say where it comes from, and menus do not list it.
write_entry() {
  local template=$1 exe=$2 file=$3 content value
  content=$(<"$root/packaging/$template")
  value=$(exec_value "$exe")
  content=${content//@ORVEL_EXEC@/"$value"}
  content=${content//@ORVEL_BUNDLE_IDENTIFIER@/org.orvel.Orvel}
  content=$(printf '%s\n' "$content" | sed -e '/^NoDisplay=/d' -e 's/^Name=.*/& (build tree)/' \
    -e '/^\[Desktop Entry\]$/a NoDisplay=true')
  printf '%s\n' "$content" > "$apps/$file.tmp"
  mv -f "$apps/$file.tmp" "$apps/$file"
  echo "kwin-grants.sh: $apps/$file names $exe"
}
write_entry orvel.desktop.in "$bin/orvel" "$id.desktop"
write_entry orvel-capture.desktop.in "$bin/orvel-capture" "$id.capture.desktop"

# KWin finds entries through KDE's index of them, refreshed here.
version=${KDE_SESSION_VERSION:-6}
for tool in "kbuildsycoca$version" kbuildsycoca6 kbuildsycoca5; do
  if command -v "$tool" >/dev/null 2>&1; then
    "$tool" >/dev/null 2>&1 || { echo "kwin-grants.sh: $tool failed" >&2; exit 1; }
    echo "kwin-grants.sh: KDE's index of desktop entries refreshed ($tool)"
    exit 0
  fi
done
echo "kwin-grants.sh: no kbuildsycoca: KWin reads the entries at the next login" >&2
