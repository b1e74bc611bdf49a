#!/usr/bin/env bash
# Checks the Debian package built by `make package`: unpacks it into a
# temporary folder and checks that
#   - every program of the tree is in it with its manual page, gzip-
#     compressed, and runs (--version); ltespec, rotdiag, nltemodel and ltefit whenever
#     the build made them (it does when their libraries are installed);
#   - its dependencies are those of its binaries: every shared library a
#     binary needs comes from a package named in Depends, libc6 with a
#     version;
#   - folders are rwxr-xr-x, programs rwxr-xr-x, all else rw-r--r--, all
#     owned by root, whatever the umask of the build;
#   - the programs are linked with full RELRO (read-only relocations,
#     bound at start: -z relro -z now);
#   - /usr/share/doc/rotlines/ holds the copyright file, the changelog and
#     the examples;
#   - the maintainer is the project with an address that is not a
#     placeholder;
#   - lintian finds no error and no warning (overrides, each with its
#     reason, are shipped in the package).
# Every fault found is one line; the status is 1 if there was any.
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
dpkg-deb --field "$deb" Package Version Architecture Maintainer Depends

status=0
fault() {
  echo "check_package: $*" >&2
  status=1
}

version=$(sed -n 's/^project(rotlines VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
doc=usr/share/doc/rotlines

# The programs: the four that every build makes, and the four that need
# the libraries, whenever the build made them.
programs=()
for program in rotlad linepop molconv ltemodel; do
  [ -f "$program/CMakeLists.txt" ] && programs+=("$program")
done
for program in ltespec rotdiag nltemodel ltefit; do
  if [ -x "build-package/$program/$program" ] || [ -e "$root/usr/bin/$program" ]; then
    programs+=("$program")
  fi
done
for program in "${programs[@]}"; do
  bin=usr/bin/$program
  page=usr/share/man/man1/$program.1.gz
  [ -f "$root/$bin" ] || { fault "$bin is missing from $deb"; continue; }
  if [ ! -f "$root/$page" ]; then
    fault "$page is missing from $deb"
  elif ! gzip -t "$root/$page" 2>/dev/null; then
    fault "$page is not gzip-compressed"
  elif [ -f "man/$program.1" ] && ! zcat "$root/$page" | cmp -s - "man/$program.1"; then
    fault "$page is not man/$program.1"
  fi
  got=$("$root/$bin" --version) || fault "$program --version failed"
  if [ "$got" != "$program (rotlines) $version" ]; then
    fault "$program --version printed \"$got\""
  else
    echo "$got"
  fi
done
[ -z "$(find "$root/usr/share/man" -name '*.1' -print -quit)" ] ||
  fault "a manual page is not compressed: $(cd "$root" && find usr/share/man -name '*.1' | tr '\n' ' ')"

# Dependencies: every library a binary needs is provided by a package
# named in Depends; the C library's with a version.
depends=$(dpkg-deb --field "$deb" Depends)
depends_names=" $(printf '%s\n' "$depends" | tr ',|' '\n\n' | sed 's/(.*)//; s/^ *//; s/ *$//; s/:.*//' | tr '\n' ' ') "
printf '%s\n' "$depends" | grep -Eq '(^|, )libc6 \(>= [0-9]' ||
  fault "Depends does not name libc6 with a version: \"$depends\""
for file in "$root"/usr/bin/* "$root"/usr/lib/python3/dist-packages/rotlines/*.so; do
  [ -e "$file" ] || continue
  name=$(basename "$file")
  for soname in $(readelf -dW "$file" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
    # "SONAME => PATH (ADDRESS)", or "PATH (ADDRESS)" for the dynamic loader.
    # (awk reads to the end, so that ldd never writes into a closed pipe.)
    path=$(ldd "$file" | awk -v s="$soname" '
      found { next }
      $1 == s && $2 == "=>" { print $3; found = 1 }
      $1 ~ "/" && $2 ~ /^\(/ { n = split($1, p, "/"); if (p[n] == s) { print $1; found = 1 } }')
    owners=""
    [ -n "$path" ] && owners=$(dpkg -S "$path" 2>/dev/null || dpkg -S "$(readlink -f "$path")" 2>/dev/null) || true
    owners=$(printf '%s\n' "$owners" | sed -n '1{s/: .*//; s/:[^,]*//g; s/,/ /g; p}')
    if [ -z "$owners" ]; then
      fault "$name needs $soname, which no installed package provides"
      continue
    fi
    named=false
    for owner in $owners; do
      [[ $depends_names == *" $owner "* ]] && named=true
    done
    $named || fault "$name needs $soname from $owners, which Depends does not name"
  done
done

# The Python module, where the build made it: installed for the
# distribution's Python 3, and importable from there.
if [ -d build-package/python/rotlines ]; then
  pydir=$root/usr/lib/python3/dist-packages
  if ! ls "$pydir"/rotlines/_core.*.so >/dev/null 2>&1 || [ ! -f "$pydir/rotlines/__init__.py" ]; then
    fault "the Python module is missing from $deb (usr/lib/python3/dist-packages/rotlines)"
  elif ! got=$(PYTHONPATH=$pydir /usr/bin/python3 -c \
      'import rotlines, sys; m = rotlines.read(sys.argv[1]); print(rotlines.__version__, len(m))' \
      examples/co.lamda 2>&1); then
    fault "the Python module does not import: $got"
  elif [ "$got" != "$version 7" ]; then
    fault "the Python module printed \"$got\""
  else
    echo "python3: rotlines $got"
  fi
  for need in python3 python3-numpy; do
    printf '%s\n' "$depends" | tr ',' '\n' | grep -Eq "^ *$need( |\$)" ||
      fault "Depends does not name $need, which the Python module needs: \"$depends\""
  done
fi

# Modes and owners, as the archive holds them.
while read -r mode owner _ _ _ path _; do
  path=${path#./}
  case $mode in
    d*) want=drwxr-xr-x ;;
    *) if [[ $path == usr/bin/* ]]; then want=-rwxr-xr-x; else want=-rw-r--r--; fi ;;
  esac
  [ "$mode" = "$want" ] || fault "${path:-/} has mode $mode, not $want"
  [ "$owner" = root/root ] || fault "${path:-/} belongs to $owner, not root/root"
done < <(dpkg-deb --fsys-tarfile "$deb" | tar -tvf - --numeric-owner --quoting-style=literal |
         sed 's|0/0|root/root|')

# Full RELRO.
for file in "$root"/usr/bin/* "$root"/usr/lib/python3/dist-packages/rotlines/*.so; do
  [ -e "$file" ] || continue
  readelf -lW "$file" | grep -q GNU_RELRO || fault "$(basename "$file") has no RELRO segment"
  readelf -dW "$file" | grep -Eq '\((FLAGS|FLAGS_1)\).*\bNOW\b' ||
    fault "$(basename "$file") is not bound at start (link with -z now)"
done

# The documentation folder.
for file in copyright changelog.gz; do
  [ -f "$root/$doc/$file" ] || fault "$doc/$file is missing from $deb"
done
if [ -f "$root/$doc/changelog.gz" ]; then
  latest=$(zcat "$root/$doc/changelog.gz" | head -n 1)
  [[ $latest == "rotlines ($version) "* ]] ||
    fault "the changelog's latest entry is not version $version (packaging/changelog.in): \"$latest\""
fi
while read -r example; do
  name=${example#examples/}
  if [ ! -f "$root/$doc/examples/$name" ]; then
    fault "$doc/examples/$name is missing from $deb"
  elif ! cmp -s "$root/$doc/examples/$name" "$example"; then
    fault "$doc/examples/$name is not $example"
  fi
done < <(git ls-files examples 2>/dev/null || find examples -type f)

# The maintainer: the project, reachable.
maintainer=$(dpkg-deb --field "$deb" Maintainer)
if ! [[ $maintainer =~ ^rotlines\ developers\ \<[^@\ ]+@([^@\ \>]+)\>$ ]]; then
  fault "Maintainer is not \"rotlines developers <ADDRESS>\": \"$maintainer\""
else
  case ${BASH_REMATCH[1]} in
    localhost | *.localdomain | *.local | *.invalid | *.test | example | *.example | example.* | *.example.*)
      fault "Maintainer has a placeholder address: \"$maintainer\"" ;;
  esac
fi

# lintian: no error, no warning that is not overridden with its reason.
lintian_log=$(mktemp)
if lintian --fail-on error,warning --display-level '>=warning' --show-overrides "$deb" >"$lintian_log" 2>&1; then
  cat "$lintian_log"
  echo "lintian: no errors, no warnings beyond the overrides above"
else
  cat "$lintian_log" >&2
  fault "lintian found errors or warnings (above)"
fi
rm -f "$lintian_log"

exit $status
