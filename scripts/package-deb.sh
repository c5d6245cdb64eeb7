#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# package-deb.sh [--path]: makes dist/ringwacht_<version>_amd64.deb with CPack's DEB generator
# from the tested GCC build (build/, the dev preset; built here where it is not yet),
# stripped; its dependencies come from the program's shared libraries (dpkg-shlibdeps) and
# Tesseract's English data. Prints the package's path; with --path only that, making nothing.
set -euo pipefail
cd "$(dirname "$0")/.."
version=$(sed -n 's/^project(Ringwacht VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
package="dist/ringwacht_${version}_$(dpkg --print-architecture).deb"
if [ "${1:-}" != --path ]; then
    scripts/install-deps.sh build package >&2
    scripts/build.sh --preset dev >&2
    (cd build && cpack -G DEB >&2)
    [ -f "$package" ] || { echo "CPack made no $package" >&2; exit 1; }
fi
echo "$package"
