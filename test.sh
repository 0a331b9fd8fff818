#!/bin/sh
# Installs what is missing, builds, starts a private database server for the tests,
# runs every test and stops that server.
#
#   ./test.sh [--sanitizers] [ctest arguments...]
#
# --sanitizers builds the programs and the tests with AddressSanitizer and
# UndefinedBehaviorSanitizer (in build-sanitizers/) and runs the tests there: the
# first report ends its test with a failure.
set -eu
cd "$(dirname "$0")"

build=build
if [ "${1:-}" = "--sanitizers" ]; then
    shift
    build=build-sanitizers
fi

./scripts/install-deps.sh
if [ "$build" = build ]; then
    # The benchmarks are built too (not run: ./bench.sh runs them), so that they keep compiling.
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVIA_BUILD_TESTS=ON -DORVIA_BUILD_BENCHMARKS=ON >/dev/null
else
    sanitizers="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DORVIA_BUILD_TESTS=ON -DORVIA_BUILD_BENCHMARKS=OFF \
        -DCMAKE_CXX_FLAGS="-O1 $sanitizers" -DCMAKE_EXE_LINKER_FLAGS="$sanitizers" >/dev/null
    # Leaks are not looked for: the toolkit keeps objects until the process ends.
    ASAN_OPTIONS="halt_on_error=1:detect_leaks=0:abort_on_error=0"
    UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
    export ASAN_OPTIONS UBSAN_OPTIONS
fi
cmake --build "$build" -j "$(nproc)"

SERVER_DIR=$(mktemp -d /tmp/orvia-test-XXXXXX)
TEST_ROOT=$(mktemp -d /tmp/orvia-root-XXXXXX)
# Nothing a test or the tool writes may land in the user's own folders.
TAVORY_ROOT="$TEST_ROOT"
export TAVORY_ROOT
stop_server() {
    "./$build/bin/orvia-db" stop --dir "$SERVER_DIR" >/dev/null 2>&1 || true
    rm -rf "$SERVER_DIR" "$TEST_ROOT"
}
trap stop_server EXIT INT TERM

# The server's settings file holds its port and root's password (owner-only).
"./$build/bin/orvia-db" start --dir "$SERVER_DIR" --settings "$SERVER_DIR/instalacao.ini" --port 0 --no-database --for-tests
ORVIA_TEST_SETTINGS="$SERVER_DIR/instalacao.ini"
export ORVIA_TEST_SETTINGS
export QT_QPA_PLATFORM=offscreen

ctest --test-dir "$build" --output-on-failure -j "$(nproc)" "$@"
