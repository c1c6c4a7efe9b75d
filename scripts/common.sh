# Shared by ./run and ./check: install what is missing, configure, build.
# Sourced, not run.

ZR57_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Debian packages the tool needs to build, run and test. (Qt Charts' CMake
# package needs Qt OpenGL's, which qt6-charts-dev does not pull in; Qt's
# Linguist tools are lupdate and lrelease in qt6-l10n-tools, their CMake
# package Qt6LinguistTools in qt6-tools-dev; the windows read X's window
# events with libxcb's headers.)
ZR57_PACKAGES=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-serialport-dev qt6-svg-dev qt6-charts-dev libqt6opengl6-dev qt6-translations-l10n
  qt6-l10n-tools qt6-tools-dev libxcb1-dev
  fonts-liberation2 locales ser2net
)
# What the quality gates need on top: scripts/fuzz.sh and scripts/analyze.sh.
ZR57_FUZZ_PACKAGES=(clang libclang-rt-14-dev)
ZR57_ANALYSIS_PACKAGES=(clang-tidy cppcheck)
# scripts/package.sh (building the Debian package: CPack finds the programs
# with file and their libraries with dpkg-shlibdeps; dpkg-buildflags, also
# in dpkg-dev, gives the flags of every optimized build) and
# scripts/check_package.sh (checking it).
ZR57_PACKAGING_PACKAGES=(dpkg-dev file)
ZR57_PACKAGE_CHECK_PACKAGES=(lintian desktop-file-utils appstream shared-mime-info)
# scripts/manual_pictures.sh: the program on a virtual screen.
ZR57_PICTURE_PACKAGES=(xvfb x11-utils openbox xdotool imagemagick)

zr57_as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Installs the packages that are not installed yet; does nothing when all are.
zr57_install() {
  local missing=()
  local p
  for p in "${ZR57_PACKAGES[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "zr57: installing ${missing[*]}"
    zr57_as_root apt-get update -qq
    zr57_as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

# Configures the tree in build directory $1 with extra CMake arguments after
# it: the first time, and again whenever the arguments differ from those it
# was configured with last (kept in $1/zr57-configure.args), so that an
# option given later takes effect. An option left out later keeps the value
# it has in the tree's cache.
zr57_configure() {
  local dir=$1
  shift
  local arguments
  arguments=$(printf '%s\n' -G Ninja "$@")
  if [ ! -f "$dir/build.ninja" ] || [ "$(cat "$dir/zr57-configure.args" 2>/dev/null)" != "$arguments" ]; then
    cmake -S "$ZR57_ROOT" -B "$dir" -G Ninja "$@"
    printf '%s\n' "$arguments" >"$dir/zr57-configure.args"
  fi
}

# Configures (when needed) and builds the tree in build directory $1 with
# extra CMake arguments after it.
zr57_build() {
  zr57_configure "$@"
  cmake --build "$1" -j "$(nproc)"
}

# The optimized tree, one for all that use it (./run, bench/run,
# scripts/package.sh) and configured alike by each: Release, no tests, and
# Debian's own compiler and linker hardening flags. So its programs are the
# same whichever of them built the tree first, and the tree is built once.
ZR57_RELEASE_DIR="$ZR57_ROOT/build-release"

# Configures (when needed) and builds the optimized tree.
zr57_build_release() {
  zr57_install dpkg-dev
  # dpkg-buildflags maps the folder it is asked in to "." in the debugging
  # information: asked in the top folder, the flags are the same from
  # wherever a script is started.
  local cppflags cxxflags ldflags
  cppflags=$(cd "$ZR57_ROOT" && dpkg-buildflags --get CPPFLAGS)
  cxxflags=$(cd "$ZR57_ROOT" && dpkg-buildflags --get CXXFLAGS)
  ldflags=$(cd "$ZR57_ROOT" && dpkg-buildflags --get LDFLAGS)
  zr57_build "$ZR57_RELEASE_DIR" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
    -DCMAKE_CXX_FLAGS="$cppflags $cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags"
}
