#!/usr/bin/env bash
# Builds the Debian package of the tool, installing what is missing:
#
#   scripts/package.sh   ->   build-release/zr57_<version>_<architecture>.deb
#
# The package is made by CPack from the install rules (packaging/), in the
# optimized tree build-release/, built as ./run and bench/run build it (with
# Debian's own compiler and linker hardening flags, scripts/common.sh).
# scripts/check_package.sh checks it.
set -euo pipefail
source "$(dirname "$0")/common.sh"

zr57_install "${ZR57_PACKAGING_PACKAGES[@]}"

dir="$ZR57_RELEASE_DIR"
zr57_build_release
rm -f "$dir"/zr57_*.deb
(cd "$dir" && cpack -G DEB >/dev/null)
ls "$dir"/zr57_*.deb
