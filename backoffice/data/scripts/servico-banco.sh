#!/bin/sh
# Servico do banco de dados local do Tavory Orvia: runs the shop's MariaDB server
# and watches it, in place of a Windows service.
#
#   sh servico-banco.sh PASTA MARIADBD [ARGUMENTOS...]
#
# PASTA is the server's folder (my.cnf, data/, run/). When it has no data folder
# yet, one is made first. The server then runs in the foreground of this script.
# When it ends with success (a normal shutdown) the script ends too. When it fails,
# the recovery policy in PASTA/servico.ini says what happens, read at each failure:
#
#   [servico]
#   Descricao=...                           text used in PASTA/servico.log
#   Zerar=86400                             seconds without failures after which
#                                           the failure count starts again
#   Acoes=restart/15000/restart/30000//1000 action/delay-ms for the 1st, 2nd, ...
#                                           failure; the last pair holds for the
#                                           ones after it; an empty action: stop
#
# Without a policy a failed server is not started again. Only one copy of this
# script watches a folder; a second one, or one started while a server of the
# folder is alive, ends at once.
set -u

[ $# -ge 2 ] || { echo "uso: sh servico-banco.sh PASTA MARIADBD [ARGUMENTOS...]" >&2; exit 2; }
dir=$1
shift

mkdir -p "$dir/run" "$dir/tmp" || exit 1
log="$dir/servico.log"
policy_file="$dir/servico.ini"
pid_file="$dir/run/mariadbd.pid"

exec 9>>"$dir/run/servico.lock" || exit 1
flock -n 9 || exit 0

policy() {
    [ -r "$policy_file" ] || return 0
    sed -n "s/^[[:space:]]*$1[[:space:]]*=[[:space:]]*//p" "$policy_file" | head -n 1 | tr -d '\r'
}

note() {
    description=$(policy Descricao)
    echo "$(date '+%Y-%m-%d %H:%M:%S') ${description:-mysql_Orvia}: $*" >>"$log"
}

server_alive() {
    pid=$(cat "$pid_file" 2>/dev/null) || return 1
    [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null && grep -q '^mariadbd' "/proc/$pid/comm" 2>/dev/null
}

if [ ! -d "$dir/data/mysql" ]; then
    # The same initialisation as orvia-db start (LocalDatabaseServer::initialize).
    install_db=$(command -v mariadb-install-db || echo /usr/bin/mariadb-install-db)
    user_option=""
    [ "$(id -u)" -eq 0 ] && user_option="--user=root"
    note "criando a pasta de dados"
    # shellcheck disable=SC2086
    if ! "$install_db" --defaults-file="$dir/my.cnf" --auth-root-authentication-method=normal --skip-test-db \
            $user_option >>"$log" 2>&1 9>&-; then
        note "falha ao criar a pasta de dados"
        exit 1
    fi
fi

failures=0
last_failure=0
while :; do
    if server_alive; then
        note "o servidor já está em execução"
        exit 0
    fi
    note "iniciando o servidor"
    "$@" 9>&-
    status=$?
    if [ "$status" -eq 0 ]; then
        note "servidor encerrado"
        exit 0
    fi
    now=$(date +%s)
    actions=$(policy Acoes)
    if [ -z "$actions" ]; then
        note "o servidor terminou com falha ($status); sem política de recuperação"
        exit "$status"
    fi
    reset=$(policy Zerar)
    case $reset in '' | *[!0-9]*) reset=0 ;; esac
    if [ "$reset" -gt 0 ] && [ $((now - last_failure)) -ge "$reset" ]; then
        failures=0
    fi
    failures=$((failures + 1))
    last_failure=$now
    action=$(echo "$actions" | awk -F/ -v n="$failures" '{ p = int(NF / 2); if (n > p) n = p; print $(2 * n - 1) }')
    delay=$(echo "$actions" | awk -F/ -v n="$failures" '{ p = int(NF / 2); if (n > p) n = p; print $(2 * n) + 0 }')
    if [ "$action" != "restart" ]; then
        note "o servidor terminou com falha ($status), falha $failures; nenhuma ação"
        exit "$status"
    fi
    note "o servidor terminou com falha ($status), falha $failures; reiniciando em $delay ms"
    sleep "$(awk -v ms="$delay" 'BEGIN { printf "%.3f", ms / 1000 }')"
done
