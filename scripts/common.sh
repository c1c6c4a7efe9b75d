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
# with file and their libraries with dpkg-shlibdeps) and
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
# it, unless it has been configured before.
zr57_configure() {
  local dir=$1
  shift
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S "$ZR57_ROOT" -B "$dir" -G Ninja "$@"
  fi
}

# Configures (once) and builds the tree in build directory $1 with extra
# CMake arguments after it.
zr57_build() {
  zr57_configure "$@"
  cmake --build "$1" -j "$(nproc)"
}
