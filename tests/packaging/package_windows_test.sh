#!/usr/bin/env bash
# Lays out a Windows package from a stand-in app folder and checks the zip as the
# updater and the install script need it: orvanta.exe, data/assets and
# tool/install_windows.ps1 at the top level, with the Qt files beside them.
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

app="$work/built app's folder"
mkdir -p "$app/platforms" "$app/data"
printf 'MZ' > "$app/orvanta.exe"
printf 'MZ' > "$app/Qt6Core.dll"
printf 'MZ' > "$app/platforms/qwindows.dll"
touch "$app/.update-check-1734567890123456"
cp -R "$repo/assets" "$app/data/assets"

"$repo/scripts/package_windows" --app-folder "$app" --build 11 --out "$work/out" > "$work/log"
zip="$work/out/orvanta-11.zip"
[ -f "$zip" ] || { echo "no package was made"; cat "$work/log"; exit 1; }
grep -q "^SHA-256: [0-9A-F]\{64\}$" "$work/log" || { echo "no SHA-256 printed"; exit 1; }

listing=$(cd "$work" && cmake -E tar tf "$zip" | tr -d '\r' | sed 's|^\./||')
fail=0
expect() {
  if ! grep -qx -- "$1" <<<"$listing"; then
    echo "missing from the package: $1"
    fail=1
  fi
}
expect "orvanta.exe"
expect "tool/install_windows.ps1"
expect "Qt6Core.dll"
expect "platforms/qwindows.dll"
expect "data/assets/rules/cim_cpd_rules.json"
if grep -q '^orvanta-11/' <<<"$listing"; then
  echo "the app sits in a subfolder of the package"
  fail=1
fi
if grep -q 'update-check' <<<"$listing"; then
  echo "a write-probe leftover was packaged"
  fail=1
fi
# The packaged install script is the one in the repository, byte for byte.
mkdir "$work/unpacked"
(cd "$work/unpacked" && cmake -E tar xf "$zip")
cmp "$work/unpacked/tool/install_windows.ps1" "$repo/tools/windows/install_windows.ps1" || fail=1
[ -d "$work/unpacked/data/assets" ] && [ -f "$work/unpacked/orvanta.exe" ] || fail=1

# A folder without the executable is refused.
mkdir -p "$work/empty/data/assets"
if "$repo/scripts/package_windows" --app-folder "$work/empty" --out "$work/out2" 2> "$work/err"; then
  echo "a folder without orvanta.exe was packaged"
  fail=1
fi
grep -q "holds no orvanta.exe" "$work/err" || { echo "unclear refusal: $(cat "$work/err")"; fail=1; }

if [ "$fail" -ne 0 ]; then
  echo "package listing:"
  echo "$listing"
  exit 1
fi
echo "package layout ok ($(wc -l <<<"$listing") entries)"
