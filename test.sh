#!/bin/sh
# Installs what is missing, builds, starts a private database server for the tests,
# runs every test and stops that server.
set -eu
cd "$(dirname "$0")"

./scripts/install-deps.sh
# The benchmarks are built too (not run: ./bench.sh runs them), so that they keep compiling.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVIA_BUILD_TESTS=ON -DORVIA_BUILD_BENCHMARKS=ON >/dev/null
cmake --build build -j "$(nproc)"

SERVER_DIR=$(mktemp -d /tmp/orvia-test-XXXXXX)
TEST_ROOT=$(mktemp -d /tmp/orvia-root-XXXXXX)
# Nothing a test or the tool writes may land in the user's own folders.
TAVORY_ROOT="$TEST_ROOT"
export TAVORY_ROOT
stop_server() {
    ./build/bin/orvia-db stop --dir "$SERVER_DIR" >/dev/null 2>&1 || true
    rm -rf "$SERVER_DIR" "$TEST_ROOT"
}
trap stop_server EXIT INT TERM

# The server's settings file holds its port and root's password (owner-only).
./build/bin/orvia-db start --dir "$SERVER_DIR" --settings "$SERVER_DIR/instalacao.ini" --port 0 --no-database --for-tests
ORVIA_TEST_SETTINGS="$SERVER_DIR/instalacao.ini"
export ORVIA_TEST_SETTINGS
export QT_QPA_PLATFORM=offscreen

ctest --test-dir build --output-on-failure -j "$(nproc)" "$@"
