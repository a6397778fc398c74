#!/usr/bin/env bash
# Installs what the project needs on a Debian 12 machine: the Debian packages for building, running
# and testing the game, and the npm packages of the local services. Safe to run again: it installs
# only what is missing.
set -euo pipefail
cd "$(dirname "$0")/.."

debian_packages=(
  build-essential cmake ninja-build pkg-config clang-format
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev fonts-dejavu-core
  libbox2d-dev nlohmann-json3-dev libcurl4-openssl-dev libssl-dev libsodium-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang-14 libclang-rt-14-dev openssl
  nodejs npm python3 xvfb xauth
  postgresql
)

missing=()
for package in "${debian_packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
# nodejs from another source (nodesource, nvm) is fine as long as it is version 20 or newer.
if command -v node >/dev/null && node -e 'process.exit(+process.versions.node.split(".")[0] >= 20 ? 0 : 1)'; then
  missing=("${missing[@]/nodejs/}")
  missing=("${missing[@]/npm/}")
fi
read -r -a missing <<<"${missing[*]:-}"

if ((${#missing[@]})); then
  echo "setup: installing Debian packages: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if [ ! -d services/node_modules ] || [ services/package-lock.json -nt services/node_modules/.package-lock.json ]; then
  echo "setup: installing the services' npm packages"
  (cd services && npm ci --no-audit --no-fund --loglevel=error)
fi
