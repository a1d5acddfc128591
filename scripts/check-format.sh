#!/usr/bin/env bash
# Fails when a source file differs from what clang-format makes of it with the
# repository's .clang-format. `scripts/check-format.sh --fix` rewrites them.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || scripts/install-deps.sh

mode=(--dry-run -Werror)
[ "${1:-}" = "--fix" ] && mode=(-i)

find src tests bench tools -type f \( -name '*.h' -o -name '*.cpp' \) -print0 \
    | xargs -0 -n 50 -P "$(nproc)" clang-format "${mode[@]}"
