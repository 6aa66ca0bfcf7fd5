#!/usr/bin/env bash
# Installs the build in BUILD_DIR under a scratch prefix, checks what a desktop needs of
# it, and removes it again the way the README says. Needs no display.
set -euo pipefail
build=$1
cmake=${CMAKE:-cmake}
prefix=$(mktemp -d)
# Installing writes the build's manifest; the one of the user's own install is kept.
manifest="$build/install_manifest.txt"
[[ -e "$manifest" ]] && cp -p "$manifest" "$prefix.manifest"
restore() {
  if [[ -e "$prefix.manifest" ]]; then mv -f "$prefix.manifest" "$manifest"; else rm -f "$manifest"; fi
  rm -rf "$prefix"
}
trap restore EXIT
fail() { echo "install_test: $*" >&2; exit 1; }

"$cmake" --install "$build" --prefix "$prefix" >/dev/null

expected="bin/b
share/applications/b.desktop
share/icons/hicolor/32x32/apps/b.png"
installed=$(cd "$prefix" && find . -type f -printf '%P\n' | sort)
[[ "$installed" == "$expected" ]] || fail "installed files differ:"$'\n'"$installed"
[[ -x "$prefix/bin/b" ]] || fail "bin/b is not executable"

entry="$prefix/share/applications/b.desktop"
command -v desktop-file-validate >/dev/null || fail "desktop-file-validate is missing (desktop-file-utils)"
desktop-file-validate "$entry" || fail "the launcher entry is not valid"
value() { sed -n "s/^$1=//p" "$entry"; }
[[ $(value Exec) == b ]] || fail "Exec is not the program"
[[ $(value Icon) == b ]] || fail "Icon is not the installed icon's name"
for category in Network WebBrowser; do
  [[ ";$(value Categories)" == *";$category;"* ]] || fail "category $category is missing"
done
for type in text/html application/xhtml+xml x-scheme-handler/http x-scheme-handler/https inode/directory; do
  [[ ";$(value MimeType)" == *";$type;"* ]] || fail "MIME type $type is missing"
done

# A PNG (signature, then the header chunk's width and height) of 32 x 32 pixels.
python3 - "$prefix/share/icons/hicolor/32x32/apps/b.png" <<'PY' || fail "the icon is not a 32 x 32 PNG"
import struct, sys
data = open(sys.argv[1], "rb").read(24)
assert data[:8] == b"\x89PNG\r\n\x1a\n" and data[12:16] == b"IHDR", "not a PNG"
assert struct.unpack(">II", data[16:24]) == (32, 32), struct.unpack(">II", data[16:24])
PY

# Uninstalling removes every installed file.
[[ $(grep -c "" "$manifest") -eq 3 ]] || fail "the manifest does not list 3 files"
xargs rm < "$manifest"
left=$(find "$prefix" -type f)
[[ -z "$left" ]] || fail "left after uninstalling: $left"
echo "install_test: ok"
