#!/bin/sh
# Fazer Backup: copies the shop's database from this machine's database server into
# the backup folder beside the install folder, as BBackup_<day of the month>.sql,
# so that a month of daily copies is kept. The new copy replaces the old one of
# that day only when the dump succeeded; the exit status says whether it did.
#
# Port, database, user and password come from the installation's settings
# (instalacao.ini, section [banco]; defaults 3310, rovirozur, root, no password).
# The password goes to mariadb-dump in an option file readable by this user only,
# never on the command line.
set -u

install_dir=$(cd "$(dirname "$0")" && pwd) || exit 1
settings="$install_dir/instalacao.ini"
backup_dir="$(dirname "$install_dir")/TavoryOrvia-Backup"

# setting SECTION KEY: the value in instalacao.ini, section and key in any case.
setting() {
    [ -r "$settings" ] || return 0
    awk -v section="$1" -v key="$2" '
        { sub(/\r$/, "") }
        /^[[:space:]]*\[/ {
            name = $0; sub(/^[[:space:]]*\[/, "", name); sub(/\].*$/, "", name)
            inside = (tolower(name) == tolower(section)); next
        }
        inside && index($0, "=") > 0 {
            k = substr($0, 1, index($0, "=") - 1); gsub(/^[[:space:]]+|[[:space:]]+$/, "", k)
            if (tolower(k) == tolower(key)) {
                v = substr($0, index($0, "=") + 1); gsub(/^[[:space:]]+|[[:space:]]+$/, "", v)
                if (v ~ /^".*"$/) v = substr(v, 2, length(v) - 2)
                print v; exit
            }
        }' "$settings"
}

# An option-file value in double quotes, with backslashes and quotes escaped.
quoted() {
    printf '"%s"' "$(printf '%s' "$1" | sed 's/\\/\\\\/g; s/"/\\"/g')"
}

port=$(setting banco Porta)
case $port in '' | *[!0-9]*) port=3310 ;; esac
database=$(setting banco Banco)
[ -n "$database" ] || database=rovirozur
user=$(setting banco Usuario)
[ -n "$user" ] || user=root
password=$(setting banco Senha)

umask 077
mkdir -p "$backup_dir" || exit 1
options=$(mktemp) || exit 1
trap 'rm -f "$options"' EXIT
# printf, not echo: the shell's echo would turn the escapes back.
printf '[client]\nhost=127.0.0.1\nprotocol=TCP\nport=%s\nuser=%s\npassword=%s\n' \
    "$port" "$(quoted "$user")" "$(quoted "$password")" >"$options"

day=$(date +%d)
target="$backup_dir/BBackup_$day.sql"
log="$backup_dir/backup.log"
errors=$(mktemp) || exit 1
trap 'rm -f "$options" "$errors"' EXIT
# The outcome goes to the log and to the output (shown when the backup is run from
# the backup window; the daily run at exit discards it).
if mariadb-dump --defaults-file="$options" --single-transaction --routines "$database" \
        >"$target.tmp" 2>"$errors"; then
    cat "$errors" >>"$log"
    mv -f "$target.tmp" "$target"
    echo "$(date '+%Y-%m-%d %H:%M:%S') backup de $database gravado em $target" | tee -a "$log"
else
    status=$?
    cat "$errors" >>"$log"
    cat "$errors" >&2
    rm -f "$target.tmp"
    echo "$(date '+%Y-%m-%d %H:%M:%S') falha no backup de $database ($status)" | tee -a "$log" >&2
    exit "$status"
fi
