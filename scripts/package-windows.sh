#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# package-windows.sh [build folder] [output folder]
# Makes ringwacht-<version>-win64.zip from a Windows build (default build-windows, made with
# `cmake --preset windows`): the program, the Qt and MinGW runtime DLLs it needs, the English
# language data with which it reads map scale bars (tessdata/eng.traineddata, from the
# Tesseract it was built with), Qt's own texts in the languages the program speaks
# (translations/qtbase_<code>.qm: the file dialog, the buttons of a message box; from the Qt it
# was built with, or else Debian's qt6-translations-l10n of the same Qt), a short LEESMIJ.txt
# and the licences of Ringwacht and of the parts it carries (licenses/: Ringwacht's GPL-3.0; Qt
# under the LGPL-3.0 with its copyright file; the MinGW runtime, GCC's libstdc++ and libgcc
# under the GPL-3.0 with the GCC Runtime Library Exception and winpthreads under its MIT
# licence; Tesseract under the Apache-2.0, Leptonica under its own licence, the English
# language data's copyright), in one folder "Ringwacht" to unpack anywhere. Prints the zip's
# path.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$top/build-windows}" && pwd)
out=$(mkdir -p "${2:-$top/dist}" && cd "${2:-$top/dist}" && pwd)
qt=$(awk -F= '/^RINGWACHT_QT_MINGW:PATH=/ {print $2}' "$build/CMakeCache.txt")
version=$(sed -n 's/^project(Ringwacht VERSION \([0-9.]*\).*/\1/p' "$top/CMakeLists.txt")
[ -f "$build/src/ringwacht.exe" ] || { echo "no ringwacht.exe in $build/src" >&2; exit 1; }
[ -d "$qt/bin" ] || { echo "no Qt for MinGW at '$qt'" >&2; exit 1; }
tesseract=$(awk -F= '/^RINGWACHT_TESSERACT_MINGW:PATH=/ {print $2}' "$build/CMakeCache.txt")
language="$tesseract/share/tessdata/eng.traineddata"
[ -f "$language" ] || { echo "no $language" >&2; exit 1; }
runtime=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
dir="$stage/Ringwacht"
mkdir -p "$dir/platforms" "$dir/styles" "$dir/tessdata" "$dir/translations" "$dir/licenses"
cp "$build/src/ringwacht.exe" "$dir/"
cp "$language" "$dir/tessdata/"
cp "$qt/bin/Qt6Core.dll" "$qt/bin/Qt6Gui.dll" "$qt/bin/Qt6Widgets.dll" "$dir/"
cp "$qt/plugins/platforms/qwindows.dll" "$dir/platforms/"
cp "$qt/plugins/styles/qwindowsvistastyle.dll" "$dir/styles/"
for code in nl en de; do
    for folder in "$qt/translations" /usr/share/qt6/translations; do
        if [ -f "$folder/qtbase_$code.qm" ]; then
            cp "$folder/qtbase_$code.qm" "$dir/translations/"
            break
        fi
    done
done
[ -f "$dir/translations/qtbase_de.qm" ] ||
    { echo "no qtbase_de.qm (install qt6-translations-l10n)" >&2; exit 1; }
cp "$runtime/libstdc++-6.dll" "$runtime/libgcc_s_seh-1.dll" \
    /usr/x86_64-w64-mingw32/lib/libwinpthread-1.dll "$dir/"
# The licences, with Windows line ends as the rest of the folder's texts. Debian's copyright
# files of the same sources: Qt 6.4.2 (qt6-base), the MinGW-w64 GCC runtime and mingw-w64.
licence() { # licence <file> <name in licenses/>
    [ -f "$1" ] || { echo "no $1" >&2; exit 1; }
    sed 's/$/\r/' "$1" >"$dir/licenses/$2"
}
licence "$top/LICENSE" Ringwacht-GPL-3.0.txt
licence /usr/share/common-licenses/LGPL-3 Qt-LGPL-3.0.txt
licence /usr/share/doc/libqt6core6/copyright Qt-copyright.txt
licence /usr/share/doc/gcc-mingw-w64-base/copyright MinGW-GCC-runtime-copyright.txt
licence /usr/share/doc/mingw-w64-common/copyright MinGW-w64-winpthreads-copyright.txt
licence "$tesseract/share/doc/tesseract/LICENSE" Tesseract-Apache-2.0.txt
licence "$tesseract/share/doc/leptonica/leptonica-license.txt" Leptonica-license.txt
licence "$tesseract/share/doc/tessdata-eng/copyright" tessdata-eng-copyright.txt
find "$dir" \( -name '*.exe' -o -name '*.dll' \) -exec x86_64-w64-mingw32-strip --strip-unneeded {} +
sed 's/$/\r/' >"$dir/LEESMIJ.txt" <<TEXT
Ringwacht $version voor Windows (64 bits)

Pak deze map uit waar je wilt en start ringwacht.exe. Er hoeft niets te worden
geinstalleerd. Ringwacht bewaart zijn instellingen (Setup.ini) en de iconen
(icon1.bmp, icon2.bmp, icon3.bmp, zoom.bmp) in deze map, dus kies een map waarin
je mag schrijven (bijvoorbeeld in Documenten, niet in C:\\Program Files).

Leg het venster over een kaart in de browser: Ringwacht toont de kaart eronder,
zoekt de cache-iconen die je het hebt geleerd en tekent om elk een rode cirkel
van 161 m. Staat het beeldscherm op 125 % of 150 %, zet dan de zoom van de
browser op 80 % of 67 %, zodat de browser de kaart 1:1 tekent.

Ringwacht spreekt de taal van Windows: Nederlands, Duits, en anders Engels. Een
andere taal kies je met language= in Setup.ini (nl, en of de; auto volgt Windows).

"Save & edit" opent het uitsnijdsel in Paint (mspaint.exe); een ander programma
kies je met editor= in Setup.ini.

Ringwacht is vrije software onder de GNU General Public License, versie 3 of
later (licenses/Ringwacht-GPL-3.0.txt). Het brengt mee, elk onder zijn eigen
licentie, met de teksten in licenses/:
- Qt 6.4.2 (Qt6Core.dll, Qt6Gui.dll, Qt6Widgets.dll, platforms\qwindows.dll,
  styles\qwindowsvistastyle.dll, translations\qtbase_*.qm): GNU LGPL versie 3
  (Qt-LGPL-3.0.txt, met de GPL versie 3 die zij aanvult; Qt-copyright.txt). De
  broncode is die van Debians qt6-base 6.4.2; de DLL's mag je vervangen door
  een eigen build van Qt 6.4.
- de MinGW-w64-runtime: libstdc++-6.dll en libgcc_s_seh-1.dll van GCC, GNU GPL
  versie 3 met de GCC Runtime Library Exception (MinGW-GCC-runtime-copyright.txt);
  libwinpthread-1.dll, MIT- (expat) en BSD-licentie
  (MinGW-w64-winpthreads-copyright.txt).
- Tesseract 5.3.0 (in ringwacht.exe): Apache License 2.0 (Tesseract-Apache-2.0.txt);
  Leptonica 1.82.0 (in ringwacht.exe): Leptonica-license.txt;
  tessdata\eng.traineddata: tessdata-eng-copyright.txt.

Windows kan bij de eerste start waarschuwen dat het programma onbekend is
(SmartScreen): kies "Meer informatie" en "Toch uitvoeren".
TEXT
zip="$out/ringwacht-$version-win64.zip"
rm -f "$zip"
(cd "$stage" && cmake -E tar cf "$zip" --format=zip Ringwacht)
echo "$zip"
