# Cross-build for 64-bit Windows with Debian's MinGW-w64 (posix threads) against a Qt built
# for it, and a static Tesseract where one is given. The Qt folder comes from
# RINGWACHT_QT_MINGW, Tesseract's from RINGWACHT_TESSERACT_MINGW (cache variables or the
# environment; see scripts/build-qt-mingw.sh and scripts/build-tesseract-mingw.sh);
# Qt's host tools (moc, rcc, uic) are the Linux Qt's: configure with
#   -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triple}-g++-posix)
set(CMAKE_RC_COMPILER ${triple}-windres)

foreach(folder RINGWACHT_QT_MINGW RINGWACHT_TESSERACT_MINGW)
    if(NOT ${folder} AND DEFINED ENV{${folder}})
        set(${folder} "$ENV{${folder}}")
    endif()
    set(${folder} "${${folder}}" CACHE PATH "A library built for MinGW-w64")
    # try_compile projects get the variable too.
    list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ${folder})
endforeach()

# Appended: a root given on the command line stays.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${triple} ${RINGWACHT_QT_MINGW} ${RINGWACHT_TESSERACT_MINGW})
list(APPEND CMAKE_PREFIX_PATH ${RINGWACHT_QT_MINGW} ${RINGWACHT_TESSERACT_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(QT_HOST_PATH /usr CACHE PATH "")
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake CACHE PATH "")
