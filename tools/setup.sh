#!/usr/bin/env bash
# Installs the Debian packages the project builds and runs with. Idempotent: the package lists are
# refreshed only when something is missing, and nothing is fetched from anywhere but Debian.
set -euo pipefail

packages=(
    g++ cmake ninja-build ccache pkg-config mold
    libprotobuf-dev protobuf-compiler
    zlib1g-dev
    nlohmann-json3-dev
    libcurl4-openssl-dev
    libssl-dev
    libsqlite3-dev
    libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev fonts-noto-cjk
    libfmt-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    libcpp-httplib-dev
    libpng-dev
    clang libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if ((${#missing[@]})); then
    echo "setup: installing ${missing[*]}"
    sudo=()
    [[ $(id -u) -eq 0 ]] || sudo=(sudo)
    export DEBIAN_FRONTEND=noninteractive
    "${sudo[@]}" apt-get update -qq
    "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
