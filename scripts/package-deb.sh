#!/bin/bash
# package-deb.sh: makes dist/ringwacht_<version>_amd64.deb with CPack's DEB generator from the
# tested GCC build (build/, the dev preset; built here where it is not yet), stripped; its
# dependencies come from the program's shared libraries (dpkg-shlibdeps) and Tesseract's
# English data. Prints the package's path.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh build package >&2
scripts/build.sh --preset dev >&2
(cd build && cpack -G DEB >&2)
ls -t dist/ringwacht_*_amd64.deb | head -n1
