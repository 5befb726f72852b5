#!/bin/sh
# Installs with apt-get the Debian packages that one purpose needs and that are
# missing; does nothing when all are there. The purpose is a workflow preset's
# name (cmake --workflow --preset NAME), or run or ci:
#   tools/install-deps.sh run|default  the program alone: CMake, Ninja, g++, libedit (its
#                                  static archives and theirs), nlohmann-json, Eigen, Boost.Math,
#                                  gettext (msgfmt compiles the catalogs of po/)
#   tools/install-deps.sh test     and GoogleTest, the number-form library, the
#                                  benchmark library, the tools of the device tests, and
#                                  the locales with ro_RO.UTF-8 generated (the language tests)
#   tools/install-deps.sh sanitize the test set and clang with its sanitizer runtime
#   tools/install-deps.sh coverage the test set and gcovr
#   tools/install-deps.sh package  the program's set, dpkg-dev and file (the .deb's
#                                  Depends) and lintian (to check the .deb)
#   tools/install-deps.sh web      the web page and its tests alone: emscripten, Node.js
#                                  and npm, Chromium, Python 3 (a local web server), and
#                                  the program's own set (the module is compared with it)
#   tools/install-deps.sh windows|windows-package  the Windows program (mingw-w64)
#   tools/install-deps.sh windows-test  and wine, with the test set (its tests need the
#                                  test build first)
#   tools/install-deps.sh fuzz     clang, its sanitizer runtime and libxml2 for the fuzz build
#   tools/install-deps.sh ci       all of the above and the checks .ci/run adds
set -eu

# Eigen (the fit's solver and linear algebra) and Boost.Math (Student's t), header-only.
# gettext: msgfmt compiles the catalogs of po/, xgettext checks them against the sources.
run="cmake ninja-build g++ libedit-dev libncurses-dev libbsd-dev libmd-dev nlohmann-json3-dev libeigen3-dev
  libboost-math-dev gettext"
# mkfs.ext4 and chattr (e2fsprogs), mount and losetup (mount) for the device tests;
# Python's jsonschema and gnumeric's ssconvert read back the JSON and CSV files;
# libxml2-dev: the tests read the charts with libxml2; groff-base reads the Romanian manual page;
# locales: the language tests run the program under LANG=ro_RO.UTF-8, generated below.
test="$run libgtest-dev libdouble-conversion-dev libbenchmark-dev libxml2-dev e2fsprogs mount python3-jsonschema
  gnumeric groff-base locales"
web="$run emscripten nodejs chromium python3"
# Debian's npm, unless the Node.js installed brings its own (and then conflicts with it).
command -v npm >/dev/null 2>&1 || web="$web npm"
# googletest: the sources, built with the cross compiler; objdump checks the imports.
windows="cmake ninja-build g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 googletest
  nlohmann-json3-dev libeigen3-dev libboost-math-dev gettext"
# The Windows tests run the program under wine, after the test build.
windows_test="$test $windows wine wine64"
sanitize="$test clang libclang-rt-14-dev"
coverage="$test gcovr"
# dpkg-dev (dpkg-shlibdeps) and file for the .deb's Depends, lintian to check it.
package="$run dpkg-dev file lintian"
fuzz="$run clang libclang-rt-14-dev libxml2-dev"
# clang and its runtime for the sanitizer and fuzz builds; the static checks;
# dpkg-dev and file for the .deb's Depends, lintian to check it; groff and librsvg2-bin for the manual and the charts.
# libxml2-utils (xmllint) checks the rendered charts; gcovr prints the coverage;
# valgrind traces the timed runs for tools/update-run-path.py --check.
ci="$windows_test $web $sanitize $coverage $package $fuzz git clang-tidy clang-format cppcheck groff librsvg2-bin
  libxml2-utils valgrind"

case "${1:-run}" in
  run | default) wanted=$run ;;
  test) wanted=$test ;;
  sanitize) wanted=$sanitize ;;
  coverage) wanted=$coverage ;;
  package) wanted=$package ;;
  web) wanted=$web ;;
  windows | windows-package) wanted=$windows ;;
  windows-test) wanted=$windows_test ;;
  fuzz) wanted=$fuzz ;;
  ci) wanted=$ci ;;
  *)
    echo "usage: $0 PRESET: run default test sanitize coverage package web windows windows-test" \
      "windows-package fuzz ci" >&2
    exit 64
    ;;
esac
# A package named in several sets is installed once.
# shellcheck disable=SC2086 # the sets are lists of words
wanted=$(printf '%s\n' $wanted | sort -u | tr '\n' ' ')

if ! command -v dpkg-query >/dev/null 2>&1; then
  echo "install-deps: not a Debian system; make sure these are installed: $wanted" >&2
  exit 0
fi

as_root=""
[ "$(id -u)" -ne 0 ] && command -v sudo >/dev/null 2>&1 && as_root=sudo

# The Romanian locale the language tests run under, generated where the
# locales are installed and it is missing.
romanian_locale() {
  case " $wanted " in *" locales "*) ;; *) return 0 ;; esac
  locale -a 2>/dev/null | grep -qix 'ro_RO.utf8' && return 0
  command -v localedef >/dev/null 2>&1 || return 0
  echo "install-deps: generating the ro_RO.UTF-8 locale"
  $as_root localedef -i ro_RO -f UTF-8 ro_RO.UTF-8
}

missing=""
for package in $wanted; do
  # Node.js from other sources brings its own npm, and refuses Debian's beside it.
  [ "$package" = npm ] && command -v npm >/dev/null 2>&1 && continue
  status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
  [ "$status" = installed ] || missing="$missing $package"
done
if [ -z "$missing" ]; then
  romanian_locale
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  if [ -z "$as_root" ]; then
    echo "install-deps: these Debian packages are missing:$missing" >&2
    echo "install-deps: as root, run: apt-get install$missing" >&2
    exit 1
  fi
fi
echo "install-deps: installing$missing"
$as_root apt-get update -qq
DEBIAN_FRONTEND=noninteractive $as_root apt-get install -y -qq --no-install-recommends $missing >/dev/null
romanian_locale
