#!/usr/bin/env bash
# Proves tools/install_deps.sh complete for a build: every header the
# compiler read from outside the source tree (the dependency files the
# compiler wrote beside each object, *.o.d) and every shared library the
# built programs and tests load (ldd) is mapped to the distribution
# package that holds it (dpkg -S).  A header's package must be listed in
# tools/install_deps.sh; a shared library's package must be listed or be
# brought in by a listed package (its Depends, followed through).  Only
# the compiler's and the C library's own packages need no listing.
#
#   bash tools/check_deps.sh [BUILD_DIR]     (default: build)
#
# Run it after a full build (`make test` makes one).  Status 0 when the
# list is complete, 1 naming every package it lacks, 2 when the check
# could not be made.
set -euo pipefail

usage="usage: check_deps.sh [BUILD_DIR]"
[ $# -le 1 ] || { echo "$usage" >&2; exit 2; }
top=$(cd "$(dirname "$0")/.." && pwd -P)
build=$(cd "${1:-build}" 2>/dev/null && pwd -P) || {
  echo "check_deps: no build folder ${1:-build}; build first (make test)" >&2
  exit 2
}
command -v dpkg-query >/dev/null 2>&1 || {
  echo "check_deps: this is not a Debian or Ubuntu system" >&2
  exit 2
}

# The packages tools/install_deps.sh lists: the first word of each line
# of its packages=( ... ) array.
mapfile -t listed < <(sed -n '/^packages=(/,/^)/{/^packages=(/d;/^)/d;s/#.*//;s/^[[:space:]]*//;s/[[:space:]].*//;/^$/d;p}' \
  "$top/tools/install_deps.sh")
[ ${#listed[@]} -gt 0 ] || { echo "check_deps: no package list found in tools/install_deps.sh" >&2; exit 2; }

# The compiler's and the C library's own packages.
own() {
  case $1 in
    libc6 | libc6-dev | linux-libc-dev | libstdc++6 | libstdc++-*-dev | libgcc-s1 | libgcc-*-dev | \
      gcc-[0-9]* | g++-[0-9]* | cpp-[0-9]* | libasan* | libubsan* | libcrypt1 | libcrypt-dev) return 0 ;;
  esac
  return 1
}

is_listed() {
  local p
  for p in "${listed[@]}"; do [ "$p" = "$1" ] && return 0; done
  return 1
}

# Everything the listed packages bring: their Depends and Pre-Depends,
# followed through the installed packages (one query for all of them).
declare -A depends_of=()
while IFS=$'\t' read -r name deps; do
  depends_of[$name]=$deps
done < <(dpkg-query -W -f='${Package}\t${Depends}, ${Pre-Depends}\n' 2>/dev/null)
declare -A brought=()
queue=("${listed[@]}")
while [ ${#queue[@]} -gt 0 ]; do
  p=${queue[-1]}
  unset 'queue[-1]'
  [ -n "${brought[$p]+x}" ] && continue
  brought[$p]=1
  # "a (>= 1), b | c, d:any" -> a b c d
  deps=${depends_of[$p]-}
  deps=${deps//|/,}
  IFS=',' read -ra parts <<<"$deps"
  for d in "${parts[@]}"; do
    d=${d%%(*}
    d=${d// /}
    d=${d%%:*}
    [ -n "$d" ] && [ -z "${brought[$d]+x}" ] && queue+=("$d")
  done
done

# The source folder the build was configured from.
source=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt" 2>/dev/null)
source=$(cd "${source:-$top}" 2>/dev/null && pwd -P) || source=$top

# Headers read from outside the source and build folders.
mapfile -t depfiles < <(find "$build" -name '*.o.d' -type f)
[ ${#depfiles[@]} -gt 0 ] || { echo "check_deps: no dependency files (*.o.d) under $build; build first" >&2; exit 2; }
mapfile -t headers < <(cat "${depfiles[@]}" | tr ' \\' '\n\n' | sed '/^$/d;/:$/d' |
  grep '^/' | grep -v -e "^$source/" -e "^$build/" | sort -u)

# Shared libraries loaded by the built executables.
# (ldd says nothing useful of a script or a static file: those are passed.)
mapfile -t libraries < <(find "$build" -type f -perm -u+x ! -name '*.sh' -print0 |
  xargs -0 -r -n 20 ldd 2>/dev/null | grep -o '=> /[^ ]*' | cut -c4- | sort -u)

# path -> package, one query for all paths; a path the package database
# does not know under its own name is asked again with its links resolved.
declare -A package=()
map_packages() {
  local line pkgs path
  while IFS= read -r line; do
    case $line in diversion*) continue ;; esac
    pkgs=${line%%: /*}
    path=/${line#*: /}
    pkgs=${pkgs%%,*}
    package[$path]=${pkgs%%:*}
  done < <(printf '%s\n' "$@" | xargs -r dpkg -S 2>/dev/null)
}
map_packages "${headers[@]}" "${libraries[@]}"
declare -A resolved=()
for f in "${headers[@]}" "${libraries[@]}"; do
  [ -n "${package[$f]+x}" ] && continue
  r=$(readlink -f "$f")
  resolved[$f]=$r
done
[ ${#resolved[@]} -gt 0 ] && map_packages "${resolved[@]}"
# Sets p to the package of a path; fails when none holds it.
package_of() {
  local f=$1
  if [ -n "${package[$f]+x}" ]; then
    p=${package[$f]}
  elif [ -n "${resolved[$f]+x}" ] && [ -n "${package[${resolved[$f]}]+x}" ]; then
    p=${package[${resolved[$f]}]}
  else
    return 1
  fi
}

declare -A need_header=() need_library=() unknown=()
for h in "${headers[@]}"; do
  package_of "$h" || { unknown[$h]=1; continue; }
  own "$p" || is_listed "$p" || need_header[$p]="$h"
done
for l in "${libraries[@]}"; do
  package_of "$l" || { unknown[$l]=1; continue; }
  own "$p" || [ -n "${brought[$p]+x}" ] || need_library[$p]="$l"
done

status=0
for p in "${!need_header[@]}"; do
  echo "check_deps: $p is not listed in tools/install_deps.sh; the build read its header ${need_header[$p]}" >&2
  status=1
done
for p in "${!need_library[@]}"; do
  echo "check_deps: $p is not brought by tools/install_deps.sh; the programs load ${need_library[$p]}" >&2
  status=1
done
for f in "${!unknown[@]}"; do
  echo "check_deps: $f belongs to no package of the distribution (installed by hand?)" >&2
  status=1
done
if [ $status -eq 0 ]; then
  echo "check_deps: tools/install_deps.sh installs the packages of all ${#headers[@]} headers read from outside the tree and all ${#libraries[@]} shared libraries loaded"
fi
exit $status
