#!/usr/bin/env bash
# Runs the layer check on a small tree, once as it is (it passes) and once per
# broken rule (it must fail and name what broke it).
set -uo pipefail
check=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# model < store < order, layout; order may use model and store, not layout.
make_tree() {
    local root=$1
    mkdir -p "$root"/scripts "$root"/src/{model,store,order,layout}
    printf '%s\n' '# lowest first' 'model:' 'store: model' 'order: model store' 'layout: model store' \
        >"$root/scripts/layers.txt"
    for folder in model store order layout; do
        echo '#include "model/Record.h"' >"$root/src/$folder/$folder.cpp"
    done
    echo '#include "store/Store.h"' >>"$root/src/order/order.cpp"
    echo 'add_library(ksv_model STATIC model.cpp)' >"$root/src/model/CMakeLists.txt"
    echo 'add_library(ksv_store STATIC store.cpp)
target_link_libraries(ksv_store PUBLIC ksv_model PRIVATE ksv_options)' >"$root/src/store/CMakeLists.txt"
    echo 'add_library(ksv_order STATIC order.cpp)
add_library(ksv_order_ui STATIC order.cpp)
target_link_libraries(ksv_order
  PUBLIC ksv_store
  ksv_model)
target_link_libraries(ksv_order_ui PUBLIC ksv_order)' >"$root/src/order/CMakeLists.txt"
    echo 'add_library(ksv_layout STATIC layout.cpp)
add_library(ksv_layout_ui STATIC layout.cpp)
target_link_libraries(ksv_layout_ui PUBLIC ksv_layout ksv_store)' >"$root/src/layout/CMakeLists.txt"
    printf '%s\n' '# Tree' '<!-- layers: made from scripts/layers.txt by scripts/check-layers.sh --readme -->' \
        '<!-- end of layers -->' 'after' >"$root/README.md"
    bash "$check" --readme "$root" >/dev/null 2>&1
}

# name | a change that breaks one rule | text the failure must name
cases=(
    "forbidden include|echo '#include \"layout/Frame.h\"' >>src/order/order.cpp|src/order/order.cpp:3 includes a header of layout/"
    "forbidden link|sed -i 's/ksv_model)/ksv_model ksv_layout)/' src/order/CMakeLists.txt|ksv_order links ksv_layout"
    "logic links widgets|echo 'target_link_libraries(ksv_layout PUBLIC ksv_order_ui)' >>src/layout/CMakeLists.txt|logic library ksv_layout links the widgets library ksv_order_ui"
    "library loop|printf '%s\\n' 'add_library(ksv_order_extra STATIC order.cpp)' 'target_link_libraries(ksv_order_extra PUBLIC ksv_order)' 'target_link_libraries(ksv_order PUBLIC ksv_order_extra)' >>src/order/CMakeLists.txt|libraries depend on each other round a loop"
    "folder not in the table|mkdir src/extra && echo x >src/extra/x.cpp|src/extra is not listed"
    "table names a later folder|sed -i 's/^store: model/store: model order/' scripts/layers.txt|store uses order, which is not listed above it"
    "README out of date|sed -i 's/^layout: model store/layout: model store order/' scripts/layers.txt|layer table differs"
)

tree=$work/clean
make_tree "$tree"
if ! out=$(bash "$check" "$tree" 2>&1); then
    echo "FAIL clean tree: the check failed: $out"
    failures=$((failures + 1))
fi

for entry in "${cases[@]}"; do
    IFS='|' read -r name change expected <<<"$entry"
    tree=$work/$RANDOM$RANDOM
    make_tree "$tree"
    (cd "$tree" && eval "$change")
    if out=$(bash "$check" "$tree" 2>&1); then
        echo "FAIL $name: the check passed"
        failures=$((failures + 1))
    elif [[ $out != *"$expected"* ]]; then
        echo "FAIL $name: the failure does not say \"$expected\": $out"
        failures=$((failures + 1))
    else
        echo "ok   $name"
    fi
done

# --readme brings an old README table up to date.
tree=$work/readme
make_tree "$tree"
sed -i 's/^layout: model store/layout: model store order/' "$tree/scripts/layers.txt"
bash "$check" --readme "$tree" >/dev/null 2>&1
if ! out=$(bash "$check" "$tree" 2>&1) || ! grep -qx '| `layout/` | `model/`, `store/`, `order/` |' "$tree/README.md"; then
    echo "FAIL --readme: the table was not rewritten: $out"
    failures=$((failures + 1))
fi

exit $((failures > 0))
