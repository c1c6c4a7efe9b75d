#!/usr/bin/env bash
# Builds the Debian package of the tool, installing what is missing:
#
#   scripts/package.sh   ->   build-release/zr57_<version>_<architecture>.deb
#
# The package is made by CPack from the install rules (packaging/), in the
# optimized tree build-release/ that ./run uses too, with Debian's own
# compiler and linker hardening flags. scripts/check_package.sh checks it.
set -euo pipefail
source "$(dirname "$0")/common.sh"

zr57_install "${ZR57_PACKAGING_PACKAGES[@]}"

dir="$ZR57_ROOT/build-release"
cd "$ZR57_ROOT"
cmake -S "$ZR57_ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build "$dir" -j "$(nproc)"
rm -f "$dir"/zr57_*.deb
(cd "$dir" && cpack -G DEB >/dev/null)
ls "$dir"/zr57_*.deb
