#!/bin/sh
# Installs what is missing, builds, puts the install folder's scripts in place, makes
# the local database when there is none (asking for the first administrator), starts
# the local database server through its watching script and then the back office.
set -eu
cd "$(dirname "$0")"

./scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target kordane PDV orvia-db

# The install folder (C:\TavoryOrvia of the original) holds the backup, network and
# database-service scripts; the ones already there are kept.
INSTALL_DIR="${TAVORY_ROOT:-$HOME}/TavoryOrvia"
mkdir -p "$INSTALL_DIR"
for script in backoffice/data/scripts/*.sh; do
    [ -e "$INSTALL_DIR/$(basename "$script")" ] || cp "$script" "$INSTALL_DIR/"
done

# The report templates go where the report buttons look for them: the program folder
# and the install folder. A template is put there when missing or older than the
# shipped one, so a template the shop edited stays until a newer one ships.
for template in backoffice/reports/templates/*.fr3; do
    for folder in build/bin "$INSTALL_DIR"; do
        target="$folder/$(basename "$template")"
        if [ ! -e "$target" ] || [ "$template" -nt "$target" ]; then
            cp "$template" "$target"
        fi
    done
done

./build/bin/orvia-db start --supervisor "$INSTALL_DIR/servico-banco.sh"
exec ./build/bin/kordane "$@"
