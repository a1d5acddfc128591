#!/usr/bin/env bash
# Starts Kestova from a build folder.
set -euo pipefail
build="${1:-build}"
exec "$build/bin/kestova"
