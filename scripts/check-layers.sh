#!/usr/bin/env bash
# Fails when the source folders or the libraries depend on each other round a
# loop. A folder depends on another when one of its files includes a header of
# that folder ("store/ContentStore.h"); a library depends on the ksv_ libraries
# it links. The layers themselves are listed in the README (Development).
set -euo pipefail
cd "$(dirname "$0")/.."

# tsort reports a loop on stderr and exits non-zero.
check() {
    local what=$1 edges=$2 out
    if ! out=$(printf '%s\n' "$edges" | tsort 2>&1 >/dev/null); then
        echo "check-layers: the $what depend on each other round a loop:" >&2
        printf '%s\n' "$out" | grep -v 'input contains a loop' | sed 's/^tsort: /  /' >&2
        return 1
    fi
    if [ -n "$out" ]; then
        echo "check-layers: $out" >&2
        return 1
    fi
}

folder_edges() {
    local dir from to
    for dir in src/*/; do
        from=$(basename "$dir")
        echo "$from $from"
        grep -rhoE '^[[:space:]]*#[[:space:]]*include[[:space:]]+"[a-z]+/' "$dir" \
            | sed -E 's/.*"([a-z]+)\/$/\1/' | sort -u | while read -r to; do
                [ "$to" != "$from" ] && [ -d "src/$to" ] && echo "$from $to"
            done
    done
    return 0
}

# One "target dependency" pair per ksv_ library named in a target_link_libraries()
# call of src/, the call read across its lines.
library_edges() {
    cat src/*/CMakeLists.txt | sed 's/#.*//' | tr '\n' ' ' \
        | grep -oE 'target_link_libraries\([^)]*\)' \
        | sed -E 's/target_link_libraries\(//; s/\)//' \
        | awk '{ for (i = 2; i <= NF; i++) if ($i ~ /^ksv_/ && $i != "ksv_options") print $1, $i; print $1, $1 }'
}

status=0
check "source folders" "$(folder_edges)" || status=1
check "libraries" "$(library_edges)" || status=1
[ $status -eq 0 ] && echo "check-layers: no folder or library loops"
exit $status
