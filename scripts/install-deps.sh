#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# install-deps.sh <build|test|package|demo|bench|fixtures|windows|wayland|lint>...
# Installs the Debian packages the given tasks need, when they are missing. Runs apt-get as
# root (directly, or through sudo).
set -euo pipefail

packages=()
for task in "$@"; do
    case "$task" in
    build) packages+=(cmake ninja-build g++ qt6-base-dev qt6-qpa-plugins qt6-wayland libxcb1-dev
        libxcb-shm0-dev libxcb-damage0-dev libxcb-composite0-dev libxcb-render0-dev
        libxcb-shape0-dev libtesseract-dev tesseract-ocr-eng pkg-config librsvg2-bin qt6-l10n-tools
        qt6-translations-l10n) ;;
    test)
        packages+=(xvfb xauth openbox xcompmgr x11-utils xdotool imagemagick bc chromium libjs-leaflet
            dbus-daemon python3 qt6-l10n-tools qt6-translations-l10n)
        # The MapLibre GL page's script comes from the npm registry: Debian's npm, unless a
        # Node.js of the machine's own already brings one.
        command -v npm >/dev/null || packages+=(npm)
        ;;
    package) packages+=(dpkg-dev fakeroot file lintian appstream desktop-file-utils) ;;
    demo) packages+=(xvfb xauth openbox x11-utils imagemagick xdotool bc) ;;
    bench) packages+=(libbenchmark-dev libopencv-imgproc-dev) ;;
    fixtures)
        packages+=(chromium libjs-leaflet imagemagick python3 xvfb x11-utils xdotool bc)
        # Debian's npm, unless a Node.js of the machine's own already brings one.
        command -v npm >/dev/null || packages+=(npm)
        ;;
    windows) packages+=(g++-mingw-w64-x86-64-posix wine64 xz-utils dpkg-dev tesseract-ocr-eng icoutils xvfb xauth openbox
        qt6-l10n-tools qt6-translations-l10n
        x11-utils xdotool imagemagick) ;;
    wayland) packages+=(sway grim xdg-desktop-portal xdg-desktop-portal-wlr xdg-desktop-portal-gtk
        pipewire qt6-wayland dbus-daemon dbus-bin) ;;
    lint) packages+=(git clang libclang-rt-dev clang-tidy clang-format shellcheck) ;;
    *)
        echo "unknown task $task" >&2
        exit 2
        ;;
    esac
done

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed'; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing ${missing[*]}"
as_root=()
if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "run as root to install ${missing[*]}" >&2; exit 1; }
    as_root=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
