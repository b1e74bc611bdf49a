#!/usr/bin/env bash
# Unpacks the Debian package built by `make package` into a temporary
# folder, checks that every program of the tree and its manual page are in
# it, and runs each unpacked program once.
set -euo pipefail
cd "$(dirname "$0")/.."

debs=(build-package/rotlines_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || {
  echo "check_package: expected one build-package/rotlines_*.deb, found: ${debs[*]}" >&2
  exit 1
}
deb=${debs[0]}
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
dpkg-deb --field "$deb" Package Version Architecture Depends

version=$(sed -n 's/^project(rotlines VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
status=0
for program in rotlad linepop molconv ltemodel; do
  [ -f "$program/CMakeLists.txt" ] || continue
  for file in "usr/bin/$program" "usr/share/man/man1/$program.1"; do
    [ -f "$root/$file" ] || { echo "check_package: $file is missing from $deb" >&2; status=1; }
  done
  [ -x "$root/usr/bin/$program" ] || continue
  got=$("$root/usr/bin/$program" --version) || { echo "check_package: $program --version failed" >&2; status=1; }
  if [ "$got" != "$program (rotlines) $version" ]; then
    echo "check_package: $program --version printed \"$got\"" >&2
    status=1
  else
    echo "$got"
  fi
done
exit $status
