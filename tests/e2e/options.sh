#!/usr/bin/env bash
# "--help" lists the program's options and exits 0 without starting; an
# option nobody knows is refused by name with exit status 2.
# Usage: options.sh <program> <source-dir>
set -euo pipefail
exe="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

status=0
"$exe" --help >"$work/out" 2>"$work/err" </dev/null || status=$?
[ "$status" -eq 0 ] || { echo "--help gave exit status $status"; cat "$work/out" "$work/err"; exit 1; }
for option in --headless --frames --screenshot --storage -livereload --help; do
    grep -q -- "$option" "$work/out" || { echo "--help does not list $option:"; cat "$work/out"; exit 1; }
done
if grep -q "Stage Width" "$work/out"; then echo "--help started the game"; exit 1; fi

for bad in --bogus -x stray; do
    status=0
    "$exe" --headless --frames 1 "$bad" >"$work/out" 2>"$work/err" </dev/null || status=$?
    [ "$status" -eq 2 ] || { echo "$bad gave exit status $status"; cat "$work/out" "$work/err"; exit 1; }
    grep -q -F -- "Unknown option: $bad" "$work/err" || { echo "the error does not name $bad:"; cat "$work/err"; exit 1; }
done
echo "options: ok"
