# shellcheck shell=bash
# SPDX-License-Identifier: GPL-3.0-or-later
# fetch_debian_source <folder> <source package>...
# Downloads Debian's source packages into <folder> through an apt configuration of our own
# (in <folder>/apt) with a deb-src copy of the system's entries: nothing under /etc changes.
fetch_debian_source() {
    local work=$1
    shift
    mkdir -p "$work/apt/lists/partial" "$work/apt/sources.list.d" "$work/apt/cache/archives/partial"
    local sources
    for sources in /etc/apt/sources.list.d/*.sources; do
        [ -f "$sources" ] || continue
        sed 's/^Types: .*/Types: deb-src/' "$sources" >"$work/apt/sources.list.d/$(basename "$sources")"
    done
    if [ -f /etc/apt/sources.list ]; then
        sed -n 's/^deb /deb-src /p' /etc/apt/sources.list >"$work/apt/sources.list"
    else
        : >"$work/apt/sources.list"
    fi
    cat >"$work/apt/apt.conf" <<CONF
Dir::State::Lists "$work/apt/lists";
Dir::Etc::SourceList "$work/apt/sources.list";
Dir::Etc::SourceParts "$work/apt/sources.list.d";
Dir::Cache "$work/apt/cache";
CONF
    APT_CONFIG="$work/apt/apt.conf" apt-get update -qq
    (cd "$work" && APT_CONFIG="$work/apt/apt.conf" apt-get source --download-only -qq "$@")
}
