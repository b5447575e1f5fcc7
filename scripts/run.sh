#!/usr/bin/env bash
# Installs what is missing, builds Lumora and starts it, with a file when one is given.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build=${LUMORA_BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" --target lumora
exec "$build/src/app/lumora" "$@"
