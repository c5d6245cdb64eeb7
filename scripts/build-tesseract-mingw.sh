#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# build-tesseract-mingw.sh [--from-source] [folder]
# Makes Tesseract 5.3.0 with Leptonica 1.82.0 as static libraries for x86_64-w64-mingw32, with
# English language data (share/tessdata/eng.traineddata), in a folder outside the repository
# (default ${XDG_CACHE_HOME:-~/.cache}/ringwacht/tesseract-5.3.0-mingw) and prints the folder.
# Does nothing when it is already there. Unpacks the prebuilt copy when one is found (the
# archive named by RINGWACHT_TESSERACT_MINGW_ARCHIVE, or ../shared/toolchains/ beside the
# repository) and its checksum holds; otherwise, or with --from-source, builds it from
# Debian's leptonlib and tesseract source packages with Debian's MinGW-w64 (about 6 minutes
# on 2 cores). Needs the packages of `scripts/install-deps.sh windows`.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=scripts/lib/debian-source.sh
source "$top/scripts/lib/debian-source.sh"
# shellcheck source=scripts/lib/prebuilt.sh
source "$top/scripts/lib/prebuilt.sh"
from_source=0
if [ "${1:-}" = --from-source ]; then
    from_source=1
    shift
fi
cache="${XDG_CACHE_HOME:-$HOME/.cache}/ringwacht"
dest="${1:-$cache/tesseract-5.3.0-mingw}"
name=tesseract-5.3.0-mingw-w64-x86_64.tar.xz

if [ -f "$dest/lib/cmake/tesseract/TesseractConfig.cmake" ] &&
    [ -f "$dest/share/tessdata/eng.traineddata" ]; then
    echo "$dest"
    exit 0
fi

archive="${RINGWACHT_TESSERACT_MINGW_ARCHIVE:-$top/../shared/toolchains/$name}"
if [ "$from_source" = 0 ] && [ -f "$archive" ] && [ -f "$archive.sha256" ] &&
    unpack_prebuilt "$archive" tesseract-mingw "$dest"; then
    echo "$dest"
    exit 0
fi

work="$cache/tesseract-build"
mkdir -p "$work/src"
cd "$work/src"
if ! ls leptonlib_1.82.0.orig.tar.gz tesseract_5.3.0.orig.tar.gz >/dev/null 2>&1; then
    fetch_debian_source "$work/src" leptonlib tesseract
fi
sha256sum -c --quiet - <<'SUMS'
155302ee914668c27b6fe3ca9ff2da63b245f6d62f3061c8f27563774b8ae2d6  leptonlib_1.82.0.orig.tar.gz
7e70870f8341e5ea228af2836ce79a36eefa11b01b56177b4a8997f330c014b8  tesseract_5.3.0.orig.tar.gz
SUMS
rm -rf leptonica tesseract
mkdir leptonica tesseract
tar -xzf leptonlib_1.82.0.orig.tar.gz -C leptonica --strip-components=1
tar -xzf tesseract_5.3.0.orig.tar.gz -C tesseract --strip-components=1

# The cross linker on a case-sensitive file system knows ws2_32 only in lower case.
sed -i 's/set(LIB_Ws2_32 Ws2_32)/set(LIB_Ws2_32 ws2_32)/' tesseract/CMakeLists.txt

common=(-G Ninja -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64-x86_64.cmake"
    -DCMAKE_INSTALL_PREFIX="$dest" -DCMAKE_PREFIX_PATH="$dest" -DCMAKE_FIND_ROOT_PATH="$dest"
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF -DSW_BUILD=OFF
    -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG"
    -DCMAKE_DISABLE_FIND_PACKAGE_PkgConfig=ON -DCMAKE_DISABLE_FIND_PACKAGE_TIFF=ON)
# Leptonica without any image-format library: Tesseract is handed pixels, never files.
cmake -S leptonica -B build-leptonica "${common[@]}" -DBUILD_PROG=OFF \
    -DCMAKE_DISABLE_FIND_PACKAGE_GIF=ON -DCMAKE_DISABLE_FIND_PACKAGE_JPEG=ON \
    -DCMAKE_DISABLE_FIND_PACKAGE_PNG=ON -DCMAKE_DISABLE_FIND_PACKAGE_ZLIB=ON \
    >"$work/leptonica.log"
cmake --build build-leptonica >>"$work/leptonica.log"
cmake --install build-leptonica >>"$work/leptonica.log"
# -march=native would tie the library to this machine's CPU; upstream's run-time SIMD choice
# stays.
cmake -S tesseract -B build-tesseract "${common[@]}" \
    -DLeptonica_DIR="$dest/lib/cmake/leptonica" -DBUILD_TRAINING_TOOLS=OFF -DBUILD_TESTS=OFF \
    -DDISABLE_CURL=ON -DDISABLE_ARCHIVE=ON -DGRAPHICS_DISABLED=ON -DOPENMP_BUILD=OFF \
    -DENABLE_LTO=OFF -DENABLE_OPENCL=OFF -DFAST_FLOAT=ON -DDISABLED_LEGACY_ENGINE=OFF \
    -DCOMPILER_SUPPORTS_MARCH_NATIVE=OFF >"$work/tesseract.log"
cmake --build build-tesseract >>"$work/tesseract.log"
cmake --install build-tesseract >>"$work/tesseract.log"
rm -rf "${dest:?}/bin"
mkdir -p "$dest/share/tessdata"
cp /usr/share/tesseract-ocr/5/tessdata/eng.traineddata "$dest/share/tessdata/"
echo "$dest"
