#!/usr/bin/env bash
# The home-folder install removed as the README says: nothing of it is left,
# not even empty folders, and what was there before stays.
#   home_uninstall_test.sh <source dir> <build dir>
set -euo pipefail
source_dir=$1 build=$2
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
prefix=$home/.local
# The user's own things, among the folders the install uses.
mkdir -p "$prefix/share/applications" "$prefix/bin"
echo mine >"$prefix/share/applications/other.desktop"
echo mine >"$prefix/bin/other"
before=$(cd "$home" && find . | sort)

cmake --install "$build" --prefix "$prefix" >/dev/null
cp "$build/install_manifest.txt" "$home/manifest"
[ "$(wc -l <"$home/manifest")" -gt 10 ] || fail "the install wrote almost nothing"
bash "$source_dir/scripts/uninstall.sh" "$home/manifest"
rm "$home/manifest"

after=$(cd "$home" && find . | sort)
[ "$before" = "$after" ] || { diff <(echo "$before") <(echo "$after") >&2; fail "the uninstall left something behind, or took too much"; }
echo "home-folder install removed whole"
