#!/bin/sh
# Renders a man page as man(1) would and fails on any warning.
# Exit status 77 (test skipped) where neither man nor groff is installed.
page=${1:?usage: check_page.sh PAGE}
[ -r "$page" ] || { echo "check_page: cannot read $page" >&2; exit 1; }

if command -v man >/dev/null 2>&1; then
  warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
elif command -v groff >/dev/null 2>&1; then
  warnings=$(groff -man -ww -z "$page" 2>&1)
else
  echo "check_page: neither man nor groff is installed; not checked" >&2
  exit 77
fi
if [ -n "$warnings" ]; then
  printf '%s\n' "$warnings" >&2
  exit 1
fi
