#!/bin/sh
# Installs what is missing, builds in release mode, starts a private database
# server, seeds it (10 thousand, 100 thousand and 1 million products, clients and a
# year of sales) and runs every benchmark of the point of sale's hot paths. Prints a
# table of each figure beside its floor (the same statements through the bare client
# library) and writes the JSON to bench/results.json.
set -eu
cd "$(dirname "$0")"

ORVIA_EXTRA_PACKAGES="libbenchmark-dev time" ./scripts/install-deps.sh
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVIA_BUILD_TESTS=OFF -DORVIA_BUILD_BENCHMARKS=ON >/dev/null
cmake --build build-release -j "$(nproc)" --target bench_pos kordane PDV orvia-db

SERVER_DIR=${ORVIA_BENCH_DIR:-$(mktemp -d /tmp/orvia-bench-XXXXXX)}
stop_server() {
    ./build-release/bin/orvia-db stop --dir "$SERVER_DIR" >/dev/null 2>&1 || true
    [ -n "${ORVIA_BENCH_DIR:-}" ] || rm -rf "$SERVER_DIR"
}
trap stop_server EXIT INT TERM

./build-release/bin/orvia-db start --dir "$SERVER_DIR" --port 0 --no-database
ORVIA_BENCH_PORT=$(cat "$SERVER_DIR/port")
export ORVIA_BENCH_PORT

./build-release/bench/bench_pos --benchmark_min_time=3 --benchmark_out=bench/results.json \
    --benchmark_out_format=json --benchmark_color=false "$@"
