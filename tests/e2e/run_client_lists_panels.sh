#!/bin/sh
# The client's panel list as the contact sheet reads it: the four bottom pages are marked as pages (reached
# through the bottom bar's switch, which lights their tab), a panel its router fetches for as a route, and a
# plain popup bare.
# Usage: run_client_lists_panels.sh CLIENT SCRATCH_DIR
set -u
client=$1
scratch=$2
mkdir -p "$scratch"
"$client" --headless --list-panels --writable "$scratch/writable" >"$scratch/panels.txt" 2>"$scratch/log.txt" || {
    echo "--list-panels failed" >&2
    exit 1
}
tab=$(printf '\t')
expect() {
    if ! grep -qx "$1" "$scratch/panels.txt"; then
        echo "expected the line '$1'; the list says: $(grep "^${1%%$tab*}" "$scratch/panels.txt")" >&2
        exit 1
    fi
}
for page in taskDailyLayer street2 package heroList; do expect "$page${tab}page"; done
expect "arena${tab}route"
expect "commonHelp"
echo "the panel list marks the pages and the routes"
