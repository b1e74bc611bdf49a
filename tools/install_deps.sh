#!/usr/bin/env bash
# Installs from the distribution what building and testing everything
# needs and this machine lacks: GoogleTest, the libraries of ltespec and
# rotdiag, Python's headers, pybind11 and numpy for the Python module
# (and what its tests import), and the tools that tests and the package
# checks run.  Debian
# and Ubuntu (apt-get); sudo when not root.  Nothing is done, and nothing
# asked of the network, when everything is there.
#
#   bash tools/install_deps.sh           install what is missing
#   bash tools/install_deps.sh --check   only list it; status 1 if anything is
#
# `make demo` needs none of this: only a C++20 compiler, CMake and make.
set -euo pipefail

usage="usage: install_deps.sh [--check]"
check_only=false
case ${1-} in
  "") ;;
  --check) check_only=true ;;
  *) echo "$usage" >&2; exit 2 ;;
esac

# Each package, and what it is for.
packages=(
  g++                  # the compiler (C++20: g++ 12 or later)
  cmake                # configuration (3.25 or later)
  make                 # the front door
  libgtest-dev         # the tests
  libcli11-dev         # ltemodel, ltespec, rotdiag: the command line
  pkg-config           # finds cairo and CFITSIO
  libcairo2-dev        # ltespec, rotdiag: plots
  libfontconfig-dev    # plots: the font caches released at exit
  libcfitsio-dev       # ltespec: FITS files
  libtomlplusplus-dev  # ltespec: TOML models
  nlohmann-json3-dev   # ltespec, rotdiag: JSON output
  libeigen3-dev        # rotdiag: the fit
  python3-dev          # the Python module: the interpreter's headers
  pybind11-dev         # the Python module: the binding
  python3-numpy        # the Python module: its arrays
  python3-pytest       # tests: the Python module's
  python3-dask         # tests: the Python module's maps split with Dask
  python3-distributed  # tests: ... and run by a local cluster of processes
  python3-astropy      # tests: the Python module's values given as Quantities
  fitsverify           # tests: FITS files as other tools read them
  poppler-utils        # tests: the PDF plots, as poppler reads them
  python3              # tests: the CSV of ltemodel as Python reads it
  man-db               # man page tests (man --warnings), README: man -l
  groff-base           # renders the man pages
  dpkg-dev             # make package: dependencies from the binaries (dpkg-shlibdeps)
  lintian              # the package check
)

# A tool may come from elsewhere than the distribution (a newer CMake, a
# compiler of one's own): it is there when its command is.  A library or
# a test tool is there when its package is installed.
present() {
  case $1 in
    g++) command -v g++ >/dev/null 2>&1 ;;
    cmake) command -v cmake >/dev/null 2>&1 ;;
    make) command -v make >/dev/null 2>&1 ;;
    *) [ "$(dpkg-query -W -f='${db:Status-Status}' "$1" 2>/dev/null)" = installed ] ;;
  esac
}

command -v dpkg-query >/dev/null 2>&1 || {
  echo "install_deps: this is not a Debian or Ubuntu system; install the equivalents of: ${packages[*]}" >&2
  exit 2
}

missing=()
for p in "${packages[@]}"; do
  present "$p" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  echo "install_deps: nothing is missing"
  exit 0
fi
if $check_only; then
  echo "install_deps: missing: ${missing[*]}"
  exit 1
fi

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null 2>&1 || {
    echo "install_deps: not root and sudo is missing; as root: apt-get install ${missing[*]}" >&2
    exit 2
  }
  as_root=(sudo)
fi
echo "install_deps: installing ${missing[*]}"
"${as_root[@]}" apt-get update -q
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
  apt-get install -y -q --no-install-recommends "${missing[@]}"
