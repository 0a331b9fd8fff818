#!/bin/sh
# Installs what is missing, builds, makes the local database when there is none
# (asking for the first administrator), starts the local database server and then
# the back office.
set -eu
cd "$(dirname "$0")"

./scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target kordane PDV orvia-db

./build/bin/orvia-db start
exec ./build/bin/kordane "$@"
