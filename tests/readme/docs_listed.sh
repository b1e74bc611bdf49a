#!/bin/sh
# Every page of the manual (DOCS_FOLDER/NAME.md) is among the PAGE names
# given, the pages whose examples tests/readme/CMakeLists.txt runs.
docs=${1:?usage: docs_listed.sh DOCS_FOLDER PAGE...}
shift
status=0
for file in "$docs"/*.md; do
  [ -e "$file" ] || continue
  name=$(basename "$file" .md)
  listed=false
  for page in "$@"; do
    [ "$page" = "$name" ] && listed=true
  done
  if ! $listed; then
    echo "docs_listed: $file is not in the list of pages in tests/readme/CMakeLists.txt; its examples are not run" >&2
    status=1
  fi
done
exit $status
