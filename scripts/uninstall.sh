#!/usr/bin/env bash
# Removes a home-folder install: every file the install wrote, then the
# folders it leaves empty, below the folder all its files share (the prefix,
# such as ~/.local, which stays). A folder still holding anything stays, and
# nothing outside the install's own folders is touched.
#   scripts/uninstall.sh [build/install_manifest.txt]
set -euo pipefail
manifest=${1:-build/install_manifest.txt}
[ -f "$manifest" ] || { echo "no install manifest: $manifest" >&2; exit 1; }
mapfile -t files <"$manifest"
[ ${#files[@]} -gt 0 ] || exit 0

# The folder every installed file lies under.
top=$(dirname "${files[0]}")
for f in "${files[@]}"; do
  while [[ "$f" != "$top"/* ]]; do top=$(dirname "$top"); done
done

for f in "${files[@]}"; do rm -f -- "$f"; done
# Deepest first, so a folder emptied by its children goes too.
for f in "${files[@]}"; do
  d=$(dirname "$f")
  while [[ "$d" == "$top"/* ]]; do echo "$d"; d=$(dirname "$d"); done
done | sort -u | awk '{ print length($0) "\t" $0 }' | sort -rn | cut -f2- | while IFS= read -r d; do
  rmdir --ignore-fail-on-non-empty -- "$d" 2>/dev/null || true
done
