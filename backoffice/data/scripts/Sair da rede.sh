#!/bin/sh
# Sair da rede: run by the back office, hidden, after it has left network mode (the
# station works on its own database server again and its table rede is empty).
# The program's part is done by then; this script notes the change in
# rede.log of the install folder. An installation that mounts the server's shared
# folder (the product photos in network mode) unmounts it here.
set -u

install_dir=$(cd "$(dirname "$0")" && pwd) || exit 1
echo "$(date '+%Y-%m-%d %H:%M:%S') estação fora da rede: banco de dados local" >>"$install_dir/rede.log"
