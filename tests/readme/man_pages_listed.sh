#!/bin/sh
# The layout table of the developers' page (docs/developers.md) names every
# manual page of man/: each PAGE.1 appears as `PAGE.1` in the table's man/ row.
readme=${1:?usage: man_pages_listed.sh PAGE.md MAN_FOLDER}
man=${2:?usage: man_pages_listed.sh PAGE.md MAN_FOLDER}
row=$(grep '^| `man/` |' "$readme") || { echo "man_pages_listed: $readme has no man/ row in its layout table" >&2; exit 1; }
status=0
for page in "$man"/*.1; do
  name=$(basename "$page")
  case $row in
    *"\`$name\`"*) ;;
    *) echo "man_pages_listed: the man/ row of $readme does not name $name" >&2; status=1 ;;
  esac
done
exit $status
