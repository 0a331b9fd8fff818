#!/bin/sh
# Installs the Debian packages that building, running and testing need.
# Only what is missing is installed; runs apt-get through sudo when not root.
set -eu

PACKAGES="
build-essential
cmake
ninja-build
pkg-config
qt6-base-dev
qt6-base-dev-tools
qt6-translations-l10n
libgl-dev
libmariadb-dev
mariadb-server-core
mariadb-client
libsodium-dev
libgtest-dev
libgmock-dev
libbenchmark-dev
libzint-dev
libcurl4-openssl-dev
fonts-liberation2
cups-client
libcups2-dev
cups-daemon
poppler-utils
zbar-tools
"

missing=""
for p in $PACKAGES ${ORVIA_EXTRA_PACKAGES:-}; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done

[ -z "$missing" ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
    SUDO=""
else
    SUDO="sudo"
fi

echo "Instalando pacotes:$missing"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
# shellcheck disable=SC2086
$SUDO apt-get install -y -q --no-install-recommends $missing
