#!/usr/bin/env bash
# Proves tools/install_deps.sh complete for a build: every header the
# compiler read from outside the source tree (the dependency files the
# compiler wrote beside each object, *.o.d) and every shared library the
# built programs and tests load (ldd) is mapped to the distribution
# package that holds it (dpkg -S), and so is every Python module that the
# Python package and its tests and examples import (found by the build's
# interpreter).  Each package must be listed in tools/install_deps.sh or
# be brought in by a listed package (its Depends, followed through: the
# interpreter's headers come with python3-dev).  Only the compiler's and
# the C library's own packages need no listing.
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
  own "$p" || is_listed "$p" || [ -n "${brought[$p]+x}" ] || need_header[$p]="$h"
done

# Python modules imported by the package, its tests and the examples
# (import, from ... import, and pytest's importorskip),
# other than the standard library's and the project's own: each must be
# installed, and come from a package that install_deps.sh brings.
python=$(sed -n 's/^ROTLINES_PYTHON_EXECUTABLE:[A-Z]*=//p' "$build/CMakeCache.txt" 2>/dev/null)
declare -A need_module=() missing_module=()
modules=0
if [ -n "$python" ] && [ -x "$python" ] && [ -d "$build/python/rotlines" ]; then
  mapfile -t imported < <(find "$source/python" "$source/tests/python" "$source/examples" \
    "$source/bench" -name '*.py' -type f 2>/dev/null |
    xargs -r sed -n -e 's/^[[:space:]]*import[[:space:]]\+\([A-Za-z_][A-Za-z0-9_]*\)[[:space:].,]*.*$/\1/p' \
      -e 's/^[[:space:]]*from[[:space:]]\+\([A-Za-z_][A-Za-z0-9_]*\)[A-Za-z0-9_.]*[[:space:]]\+import[[:space:]].*/\1/p' \
      -e 's/.*importorskip(["'"'"']\([A-Za-z_][A-Za-z0-9_]*\).*/\1/p' |
    sort -u)
  # The project's own modules: every .py file's name in those folders.
  local_modules=$(find "$source/python" "$source/tests/python" "$source/examples" "$source/bench" \
    -name '*.py' -type f -printf '%f\n' 2>/dev/null | sed 's/\.py$//' | tr '\n' ' ')
  while IFS=$'\t' read -r name origin; do
    modules=$((modules + 1))
    if [ "$origin" = "-" ]; then
      missing_module[$name]=1
      continue
    fi
    pkg=$(dpkg -S "$origin" 2>/dev/null | head -1)
    pkg=${pkg%%: /*}
    pkg=${pkg%%,*}
    pkg=${pkg%%:*}
    if [ -z "$pkg" ]; then
      unknown[$origin]=1
    elif ! own "$pkg" && ! is_listed "$pkg" && [ -z "${brought[$pkg]+x}" ]; then
      need_module[$pkg]="$name"
    fi
  done < <(LOCAL_MODULES="$local_modules" PYTHONPATH="$build/python" "$python" - "${imported[@]}" <<'PY'
import importlib.util, os, sys
own = {"rotlines"} | set(os.environ.get("LOCAL_MODULES", "").split())
for name in sys.argv[1:]:
    if name in sys.stdlib_module_names or name in own or name.startswith("_"):
        continue
    found = importlib.util.find_spec(name)
    if found is None or found.origin is None:
        print(f"{name}\t-")
    else:
        print(f"{name}\t{os.path.realpath(found.origin)}")
PY
)
fi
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
for p in "${!need_module[@]}"; do
  echo "check_deps: $p is not brought by tools/install_deps.sh; Python imports its module ${need_module[$p]}" >&2
  status=1
done
for m in "${!missing_module[@]}"; do
  echo "check_deps: the Python module $m is imported but not installed for $python" >&2
  status=1
done
for f in "${!unknown[@]}"; do
  echo "check_deps: $f belongs to no package of the distribution (installed by hand?)" >&2
  status=1
done
if [ $status -eq 0 ]; then
  echo "check_deps: tools/install_deps.sh installs the packages of all ${#headers[@]} headers read from outside the tree, all ${#libraries[@]} shared libraries loaded and all $modules Python modules imported"
fi
exit $status
