#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# build-qt-mingw.sh [--from-source | --available] [folder]
# Makes Qt 6.4.2 (qtbase: Core, Gui, Widgets, Test and the Windows platform plugin) for
# x86_64-w64-mingw32 in a folder outside the repository (default
# ${XDG_CACHE_HOME:-~/.cache}/ringwacht/qt-6.4.2-mingw) and prints the folder. Does nothing
# when it is already there. Unpacks the prebuilt copy when one is found (the archive named by
# RINGWACHT_QT_MINGW_ARCHIVE, or ../shared/toolchains/ beside the repository) and its checksum
# holds; otherwise, or with --from-source, builds it from Debian's qt6-base source package
# with Debian's MinGW-w64 (about 40 minutes on 2 cores). Needs the packages of
# `scripts/install-deps.sh windows`. With --available it only tells, by its exit status,
# whether the folder or a prebuilt copy is there, so that no build from source is needed.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=scripts/lib/debian-source.sh
source "$top/scripts/lib/debian-source.sh"
# shellcheck source=scripts/lib/prebuilt.sh
source "$top/scripts/lib/prebuilt.sh"
from_source=0
available=0
if [ "${1:-}" = --from-source ]; then
    from_source=1
    shift
elif [ "${1:-}" = --available ]; then
    available=1
    shift
fi
cache="${XDG_CACHE_HOME:-$HOME/.cache}/ringwacht"
dest="${1:-$cache/qt-6.4.2-mingw}"
name=qt-6.4.2-mingw-w64-x86_64.tar.xz

if [ -f "$dest/lib/cmake/Qt6/Qt6Config.cmake" ]; then
    echo "$dest"
    exit 0
fi

archive="${RINGWACHT_QT_MINGW_ARCHIVE:-$top/../shared/toolchains/$name}"
if [ "$available" = 1 ]; then
    [ -f "$archive" ] && [ -f "$archive.sha256" ]
    exit
fi
if [ "$from_source" = 0 ] && [ -f "$archive" ] && [ -f "$archive.sha256" ] &&
    unpack_prebuilt "$archive" qt-mingw "$dest"; then
    echo "$dest"
    exit 0
fi

work="$cache/qt-build"
mkdir -p "$work"
cd "$work"

# Debian's source package.
if ! ls qt6-base_6.4.2*.orig.tar.xz >/dev/null 2>&1; then
    fetch_debian_source "$work" qt6-base
fi
if [ ! -d src/qtbase ]; then
    mkdir -p src/qtbase
    tar -xJf qt6-base_6.4.2*.orig.tar.xz -C src/qtbase --strip-components=1
fi

cmake -S src/qtbase -B build -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_INSTALL_PREFIX="$dest" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
    -DINPUT_opengl=no -DFEATURE_opengl=OFF -DFEATURE_opengl_dynamic=OFF -DFEATURE_dynamicgl=OFF \
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_printsupport=OFF -DFEATURE_dbus=OFF \
    -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_testlib=ON \
    -DFEATURE_tabletevent=OFF -DFEATURE_freetype=OFF -DFEATURE_direct2d=OFF \
    -DFEATURE_directwrite3=OFF -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF -DFEATURE_ico=OFF \
    -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF \
    >"$work/configure.log"
cmake --build build >"$work/build.log"
cmake --install build >"$work/install.log"
echo "$dest"
