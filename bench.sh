#!/bin/sh
# Installs what is missing, builds in release mode, starts a private database
# server, seeds it (10 thousand, 100 thousand and 1 million products, 2 000 clients
# and a year of sales: 300 days of 300 sales of 1 to 30 lines, most to the walk-in
# client, some on credit and by card; and an empty catalogue) and runs every
# benchmark of the hot paths and of the long lists (look-ups, search dialogs): each
# figure beside its floor (the same statements through the bare client library), as
# a table, with the JSON in bench/results.json. Then the report engine's: an
# inventory rendered to PDF and CSV beside the time to fetch its rows; then the back
# office's windows on the million products and their year of sales, each beside its
# floor. As root it also measures a station in network mode, with the server behind
# a link that adds about 1 ms each way. Then it times the start of PDV and kordane up
# to their login window.
# Only some benchmarks: ./bench.sh --benchmark_filter=list/
set -eu
cd "$(dirname "$0")"

ORVIA_EXTRA_PACKAGES="libbenchmark-dev time vde2 iproute2 iputils-ping" ./scripts/install-deps.sh
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVIA_BUILD_TESTS=OFF -DORVIA_BUILD_BENCHMARKS=ON >/dev/null
cmake --build build-release -j "$(nproc)" --target bench_pos bench_reports bench_janelas kordane PDV orvia-db

WORK=$(mktemp -d /tmp/orvia-bench-XXXXXX)
# The server lives where an installation's does, so that the back office started
# below finds its database service running.
ROOT="$WORK/raiz"
SERVER_DIR="$ROOT/TavoryOrvia/mysql"
NET_DIR="$WORK/rede"
NET_SERVER_DIR="$WORK/servidor-rede"
NETWORK=no
cleanup() {
    ./build-release/bin/orvia-db stop --dir "$SERVER_DIR" >/dev/null 2>&1 || true
    if [ "$NETWORK" = yes ]; then
        ip netns exec orvia-srv ./build-release/bin/orvia-db stop --dir "$NET_SERVER_DIR" >/dev/null 2>&1 || true
        ./bench/network-delay.sh down "$NET_DIR" || true
    fi
    rm -rf "$WORK"
}
trap cleanup EXIT INT TERM

# The installation's settings file holds the port and root's password (and, for
# network mode, the network account's password).
ORVIA_BENCH_SETTINGS="$ROOT/TavoryOrvia/instalacao.ini"
export ORVIA_BENCH_SETTINGS
./build-release/bin/orvia-db start --dir "$SERVER_DIR" --settings "$ORVIA_BENCH_SETTINGS" --port 0 --no-database
ORVIA_BENCH_PORT=$(cat "$SERVER_DIR/port")
export ORVIA_BENCH_PORT

if [ "$(id -u)" -eq 0 ] && ./bench/network-delay.sh up "$NET_DIR"; then
    NETWORK=yes
    NET_SETTINGS="$WORK/servidor-rede.ini"
    ip netns exec orvia-srv ./build-release/bin/orvia-db start --dir "$NET_SERVER_DIR" --settings "$NET_SETTINGS" \
        --port 3310 --no-database
    # The shop's server as the installation makes it, with a password of this run
    # given on the standard input (never as an argument); the station keeps it.
    sed -i 's/^\[banco\]$/[banco]\nBanco=bench_10k/' "$NET_SETTINGS"
    NET_PASSWORD=$(head -c 18 /dev/urandom | base64 | tr -d '/+=')
    printf '%s\n%s\n' "$NET_PASSWORD" "$NET_PASSWORD" | ip netns exec orvia-srv ./build-release/bin/orvia-db servidor \
        --dir "$NET_SERVER_DIR" --settings "$NET_SETTINGS" --port 3310 --endereco 10.199.0.2 --rede 10.199.0.1/32 >/dev/null
    printf '%s\n%s\n' "$NET_PASSWORD" "$NET_PASSWORD" | ./build-release/bin/orvia-db estacao --settings "$ORVIA_BENCH_SETTINGS" >/dev/null
    # The station's catalogue on the shop's server, seeded there by its root.
    ip netns exec orvia-srv env ORVIA_BENCH_SETTINGS="$NET_SETTINGS" ORVIA_BENCH_PORT=3310 \
        ORVIA_BENCH_SEED_ONLY=bench_10k ./build-release/bench/bench_pos
    export ORVIA_BENCH_NET_HOST=10.199.0.2 ORVIA_BENCH_NET_PORT=3310
else
    echo "Sem a rede de teste (precisa de root): as medidas em rede ficam de fora."
fi

./build-release/bench/bench_pos --benchmark_min_time=3 --benchmark_out=bench/results.json \
    --benchmark_out_format=json --benchmark_color=false "$@"

# The report engine: an inventory of 10 and 100 thousand products to PDF and CSV.
./build-release/bench/bench_reports

# The back office's windows on the million products and their year of sales: the
# product window, the stock inventory (and its PDF, unless ORVIA_BENCH_SEM_PDF is
# set), the profit, commission and quantity-sold reports, each beside its floor.
./build-release/bench/bench_janelas

# Start-up of each program up to its login window, whole process, offscreen: the
# point of sale on 10 thousand products, the back office on an empty catalogue and
# on a million products (its stock counters must not hold its start up). The settings
# file keeps its port and password; only the database changes from run to run.
sed -i 's/^\[banco\]$/[banco]\nBanco=bench_10k/' "$ORVIA_BENCH_SETTINGS"
printf '[configuracao]\nDetServico=1\n' > "$ROOT/TavoryOrvia/Cofiguracao.ini"
echo
echo "Início até a janela de login (mediana de 15, memória máxima):"
for run in "PDV bench_10k" "kordane bench_vazio" "kordane bench_1m"; do
    set -- $run
    program=$1
    sed -i "s/^Banco=.*/Banco=$2/" "$ORVIA_BENCH_SETTINGS"
    : > "$WORK/tempos"
    for i in $(seq 1 15); do
        ORVIA_SAIR_APOS_PRIMEIRA_JANELA=1 QT_QPA_PLATFORM=offscreen TAVORY_ROOT="$ROOT" \
            /usr/bin/time -a -o "$WORK/tempos" -f "%e %M" "./build-release/bin/$program" >/dev/null 2>&1 || true
    done
    sort -n "$WORK/tempos" | awk -v p="$program $2" '{ t[NR] = $1; if ($2 > m) m = $2 }
        END { printf "%-20s %6.0f ms  %6.1f MB\n", p, t[int((NR + 1) / 2)] * 1000, m / 1024 }'
done
