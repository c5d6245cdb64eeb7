# shellcheck shell=bash
# SPDX-License-Identifier: GPL-3.0-or-later
# unpack_prebuilt <archive> <folder inside it> <destination>
# Unpacks a prebuilt toolchain archive into <destination>, replacing what was there, when the
# checksum beside it (<archive>.sha256) holds. Fails, saying so, when it does not or when the
# archive cannot be unpacked.
unpack_prebuilt() {
    local archive=$1 inner=$2 dest=$3
    if [ "$(awk '{print $1}' "$archive.sha256")" != "$(sha256sum "$archive" | awk '{print $1}')" ]; then
        echo "checksum of $archive does not match: building from source" >&2
        return 1
    fi
    # Chained: a caller's `if` switches errexit off in here.
    mkdir -p "$dest.unpack" &&
        tar -xJf "$archive" -C "$dest.unpack" &&
        rm -rf "$dest" &&
        mv "$dest.unpack/$inner" "$dest" &&
        rm -rf "$dest.unpack"
}
