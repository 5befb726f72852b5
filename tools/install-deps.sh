#!/bin/sh
# Installs with apt-get the Debian packages that a build needs and that are
# missing; does nothing when all are there.
#   tools/install-deps.sh run    the program alone: CMake, Ninja, g++
#   tools/install-deps.sh test   and GoogleTest, the number-form library, e2fsprogs
#   tools/install-deps.sh web    the web page and its tests alone: CMake, Ninja, g++ (the
#                                native program the module is compared with), emscripten,
#                                Node.js and npm, Chromium, Python 3 (a local web server)
#   tools/install-deps.sh ci     and everything .ci/run uses beyond that
set -eu

run="cmake ninja-build g++"
test="$run libgtest-dev libgmock-dev libdouble-conversion-dev libbenchmark-dev e2fsprogs mount util-linux"
web="$run emscripten nodejs npm chromium python3"
ci="$test git clang libclang-rt-14-dev clang-tidy clang-format cppcheck groff librsvg2-bin dpkg-dev file
  libbenchmark-dev hyperfine libxml2-utils emscripten nodejs npm chromium python3 g++-mingw-w64-x86-64-posix wine wine64
  googletest binutils-mingw-w64-x86-64 unzip"

case "${1:-run}" in
  run) wanted=$run ;;
  test) wanted=$test ;;
  web) wanted=$web ;;
  ci) wanted=$ci ;;
  *) echo "usage: $0 run|test|web|ci" >&2; exit 64 ;;
esac

if ! command -v dpkg-query >/dev/null 2>&1; then
  echo "install-deps: not a Debian system; make sure these are installed: $wanted" >&2
  exit 0
fi

missing=""
for package in $wanted; do
  # Node.js from other sources brings its own npm, and refuses Debian's beside it.
  [ "$package" = npm ] && command -v npm >/dev/null 2>&1 && continue
  status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
  [ "$status" = installed ] || missing="$missing $package"
done
[ -z "$missing" ] && exit 0

as_root=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then
    as_root=sudo
  else
    echo "install-deps: these Debian packages are missing:$missing" >&2
    echo "install-deps: as root, run: apt-get install$missing" >&2
    exit 1
  fi
fi
echo "install-deps: installing$missing"
$as_root apt-get update -qq
DEBIAN_FRONTEND=noninteractive $as_root apt-get install -y -qq --no-install-recommends $missing >/dev/null
