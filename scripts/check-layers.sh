#!/usr/bin/env bash
# Holds the source folders and libraries to the layers of scripts/layers.txt.
# A folder depends on another when one of its files includes a header of that
# folder ("store/ContentStore.h"); a library depends on the ksv_ libraries it
# links. Fails on an include or a link the table does not allow, on a loop, and
# on a README whose layer table differs from the one the table makes.
#
#   scripts/check-layers.sh [--readme] [root]
#
# --readme rewrites the README's layer table from scripts/layers.txt. root is
# the tree to check (the repository by default; the tests pass a small one).
set -euo pipefail

write_readme=0
if [ "${1:-}" = "--readme" ]; then
    write_readme=1
    shift
fi
cd "${1:-$(dirname "$0")/..}"

table=scripts/layers.txt
readme=README.md
begin='<!-- layers: made from scripts/layers.txt by scripts/check-layers.sh --readme -->'
end='<!-- end of layers -->'
status=0

fail() {
    echo "check-layers: $*" >&2
    status=1
}

# "folder: used..." lines, comments and blank lines left out.
declare -A allowed=()
order=()
while IFS= read -r line; do
    line=${line%%#*}
    [[ $line =~ ^[[:space:]]*$ ]] && continue
    if [[ ! $line =~ ^[[:space:]]*([a-z]+):(.*)$ ]]; then
        fail "$table: not a \"folder: folders it may use\" line: $line"
        continue
    fi
    folder=${BASH_REMATCH[1]}
    read -ra words <<<"${BASH_REMATCH[2]}"
    used="${words[*]}"
    for to in $used; do
        # Only a folder named on an earlier line, so the table itself has no loop.
        if [ -z "${allowed[$to]+set}" ]; then
            fail "$table: $folder uses $to, which is not listed above it"
        fi
    done
    allowed[$folder]=" $used "
    order+=("$folder")
done <"$table"

may_use() { # from to
    [ "$1" = "$2" ] || [[ ${allowed[$1]:-} == *" $2 "* ]]
}

for dir in src/*/; do
    folder=${dir%/}
    folder=${folder##*/}
    [ -n "${allowed[$folder]+set}" ] || fail "src/$folder is not listed in $table"
done
for folder in "${order[@]}"; do
    [ -d "src/$folder" ] || fail "$table lists $folder, which is not a folder of src/"
done

# Includes.
folder_edges=""
while IFS=: read -r file lineno text; do
    from=${file#src/}
    from=${from%%/*}
    [[ $text =~ \"([a-z]+)/ ]] || continue
    to=${BASH_REMATCH[1]}
    [ -d "src/$to" ] || continue
    if [ -n "${allowed[$from]+set}" ] && ! may_use "$from" "$to"; then
        fail "$file:$lineno includes a header of $to/, which $from/ may not use"
    fi
    folder_edges+="$from $to"$'\n'
done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]+"[a-z]+/' src || true)

# Libraries: the folder each is made in, then one "target dependency" pair per
# ksv_ library named in a target_link_libraries() call, read across its lines.
declare -A home=()
for cml in src/*/CMakeLists.txt; do
    folder=${cml%/CMakeLists.txt}
    folder=${folder##*/}
    for target in $(sed 's/#.*//' "$cml" | tr '\n' ' ' \
        | grep -oE 'add_(library|executable)\([[:space:]]*[A-Za-z0-9_]+' \
        | sed -E 's/.*\([[:space:]]*//'); do
        home[$target]=$folder
    done
done
library_edges=""
for cml in src/*/CMakeLists.txt; do
    while read -r target deps; do
        for dep in $deps; do
            [[ $dep == ksv_* && $dep != ksv_options ]] || continue
            from=${home[$target]:-}
            to=${home[$dep]:-}
            if [ -z "$from" ] || [ -z "$to" ]; then
                fail "$cml: $target links $dep, and one of them is not made in src/"
                continue
            fi
            if [ -n "${allowed[$from]+set}" ] && ! may_use "$from" "$to"; then
                fail "$cml: $target links $dep, a library of $to/, which $from/ may not use"
            fi
            if [[ $target != *_ui && $target != kestova && $dep == *_ui ]]; then
                fail "$cml: the logic library $target links the widgets library $dep"
            fi
            library_edges+="$target $dep"$'\n'
        done
    done < <(sed 's/#.*//' "$cml" | tr '\n' ' ' \
        | grep -oE 'target_link_libraries\([^)]*\)' \
        | sed -E 's/target_link_libraries\(//; s/\)//; s/ (PUBLIC|PRIVATE|INTERFACE) / /g')
done

# tsort reports a loop on stderr and exits non-zero.
loops() {
    local what=$1 edges=$2 out
    if ! out=$(printf '%s' "$edges" | tsort 2>&1 >/dev/null); then
        fail "the $what depend on each other round a loop:"
        printf '%s\n' "$out" | grep -v 'input contains a loop' | sed 's/^tsort: /  /' >&2
    fi
}
loops "source folders" "$folder_edges"
loops "libraries" "$library_edges"

# The README's table, made from the layer table.
readme_table() {
    echo "$begin"
    echo "| Folder | May use |"
    echo "| --- | --- |"
    local folder used
    for folder in "${order[@]}"; do
        used=""
        for to in ${allowed[$folder]}; do used+="${used:+, }\`$to/\`"; done
        echo "| \`$folder/\` | ${used:-nothing} |"
    done
    echo "$end"
}
if [ -f "$readme" ]; then
    current=$(sed -n "\|^$begin\$|,\|^$end\$|p" "$readme")
    wanted=$(readme_table)
    if [ $write_readme -eq 1 ]; then
        if [ -z "$current" ]; then
            fail "$readme has no layer table to rewrite (put the two markers in first)"
        elif [ "$current" != "$wanted" ]; then
            awk -v begin="$begin" -v end="$end" -v table="$wanted" '
                $0 == begin { print table; skip = 1; next }
                $0 == end { skip = 0; next }
                !skip' "$readme" >"$readme.new" && mv "$readme.new" "$readme"
        fi
    elif [ "$current" != "$wanted" ]; then
        fail "$readme's layer table differs from $table: run scripts/check-layers.sh --readme"
    fi
fi

[ $status -eq 0 ] && echo "check-layers: every include and link is in $table, and none goes round a loop"
exit $status
