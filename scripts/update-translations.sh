#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Brings the translation catalogs of translations/ in step with the sources:
# lupdate reads every tr() and translate() of src/ and tools/, adds the new
# texts to each catalog as unfinished, and drops the texts the sources no
# longer have. Translators then fill in the unfinished messages (in Qt
# Linguist or any editor) and commit the .ts files; the build compiles them.
#   update-translations.sh            every catalog
#   update-translations.sh de es      only these
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
lupdate=${LUPDATE:-}
if [ -z "$lupdate" ]; then
  for candidate in /usr/lib/qt6/bin/lupdate /usr/lib/qt6/libexec/lupdate "$(command -v lupdate-qt6 || true)"; do
    if [ -n "$candidate" ] && [ -x "$candidate" ]; then lupdate=$candidate; break; fi
  done
fi
if [ -z "$lupdate" ]; then
  echo "update-translations.sh: Qt 6's lupdate not found (Debian: apt-get install qt6-l10n-tools)" >&2
  exit 1
fi
languages=("$@")
if [ ${#languages[@]} -eq 0 ]; then languages=(fr de es pt_BR); fi
catalogs=()
for language in "${languages[@]}"; do catalogs+=("translations/orvel_$language.ts"); done
cd "$root"
# -locations none: a moved line changes no catalog; the translator's comments
# (//: in the sources) tell where a text shows.
"$lupdate" -silent -no-obsolete -locations none -extensions cpp,h src tools -ts "${catalogs[@]}"
for catalog in "${catalogs[@]}"; do
  unfinished=$(grep -c 'type="unfinished"' "$catalog" || true)
  echo "$catalog: $unfinished unfinished"
done
