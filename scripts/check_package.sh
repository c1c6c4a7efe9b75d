#!/usr/bin/env bash
# Checks the Debian package that scripts/package.sh built (or the one named):
#
#   scripts/check_package.sh [PACKAGE.deb]
#
# - its contents: the programs, the desktop entry, the icons, the AppStream
#   metadata, the MIME type, the manual pages and the user's manual (each in
#   English and in Russian);
# - its control data: dependencies, maintainer, the dialout note;
# - lintian (no errors), desktop-file-validate, appstreamcli validate, and
#   the MIME type read by update-mime-database;
# - the programs themselves, unpacked into a temporary root with dpkg -x.
# Installs what it needs. Fails on the first problem, saying which.
set -euo pipefail
source "$(dirname "$0")/common.sh"

zr57_install "${ZR57_PACKAGE_CHECK_PACKAGES[@]}"

deb=${1:-$(ls -t "$ZR57_ROOT"/build-release/zr57_*.deb 2>/dev/null | head -n 1)}
if [ -z "$deb" ] || [ ! -f "$deb" ]; then
  echo "check_package: no package; build it with scripts/package.sh" >&2
  exit 1
fi
echo "check_package: $deb"

fail() {
  echo "check_package: $*" >&2
  exit 1
}

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

# --- Contents ----------------------------------------------------------------
contents=$(dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|')
has() { grep -qx -- "$1" <<<"$contents"; }
need() { has "$1" || fail "the package lacks $1"; }

desktop=$(grep -E '^/usr/share/applications/[^/]+\.desktop$' <<<"$contents" || true)
[ "$(wc -l <<<"$desktop")" -eq 1 ] && [ -n "$desktop" ] || fail "the package holds no single desktop entry"
id=$(basename "$desktop" .desktop)

for program in zr57 zr57ctl ux40-sim; do
  need "/usr/bin/$program"
  need "/usr/share/man/man1/$program.1.gz"
  need "/usr/share/man/ru/man1/$program.1.gz"
done
need /usr/share/bash-completion/completions/zr57ctl
need "/usr/share/icons/hicolor/scalable/apps/$id.svg"
for side in 16 22 24 32 48 64 128 256; do
  need "/usr/share/icons/hicolor/${side}x${side}/apps/$id.png"
done
need "/usr/share/metainfo/$id.metainfo.xml"
need /usr/share/mime/packages/zr57.xml
need /usr/share/doc/zr57/manual/index.html
need /usr/share/doc/zr57/manual/en/index.html
need /usr/share/doc/zr57/copyright
need /usr/share/doc/zr57/changelog.gz
grep -qE '^/usr/share/doc/zr57/manual/images/.+\.png$' <<<"$contents" || fail "the manual has no pictures"
grep -qE '^/usr/share/doc/zr57/manual/en/images/.+\.png$' <<<"$contents" || fail "the English manual has no pictures"

# --- Control data ------------------------------------------------------------
field() { dpkg-deb -f "$deb" "$1"; }
version=$(field Version)
depends=$(field Depends)
for library in libqt6widgets6 libqt6serialport6 libc6 qt6-qpa-plugins; do
  grep -q "$library" <<<"$depends" || fail "Depends lacks $library: $depends"
done
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
field Description | grep -q dialout || fail "the description does not explain dialout"
[ "$(basename "$deb")" = "zr57_${version}_$(field Architecture).deb" ] || fail "unexpected file name $(basename "$deb")"

# --- Linters -----------------------------------------------------------------
lintian --fail-on error --tag-display-limit 0 "$deb"
dpkg -x "$deb" "$root"
desktop-file-validate "$root$desktop"
appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml"
mime_type=$(sed -n 's|^MimeType=\([^;]*\);.*|\1|p' "$root$desktop")
mime="$root/mime"
mkdir -p "$mime/packages"
cp "$root/usr/share/mime/packages/zr57.xml" "$mime/packages/"
update-mime-database "$mime" >"$root/mime.log" 2>&1 || { cat "$root/mime.log" >&2; fail "update-mime-database failed"; }
grep -qx "$mime_type:\*\.z57" "$mime/globs" || fail "the MIME database does not give *.z57 the type $mime_type"

# --- The programs, from the unpacked package -----------------------------------
bin="$root/usr/bin"
[ "$("$bin/zr57" --version)" = "zr57 $version" ] || fail "zr57 --version: $("$bin/zr57" --version)"
"$bin/zr57" --help | grep -q -- '--version' || fail "zr57 --help lists no options"
"$bin/zr57" --lang en --help | grep -q -- '--lang' || fail "zr57 --lang en --help lists no options"
"$bin/ux40-sim" --help | grep -q -- '--nvram' || fail "ux40-sim --help lists no options"
[ "$("$bin/ux40-sim" --version)" = "ux40-sim $version" ] || fail "ux40-sim --version: $("$bin/ux40-sim" --version)"
"$bin/zr57ctl" --version | grep -qF "$version" || fail "zr57ctl --version: $("$bin/zr57ctl" --version)"
bash -n "$root/usr/share/bash-completion/completions/zr57ctl" || fail "zr57ctl's bash completion does not parse"
echo "check_package: $(basename "$deb") is fine"
