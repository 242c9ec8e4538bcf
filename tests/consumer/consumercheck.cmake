# Stages an install of BUILD_DIR under WORK_DIR (prefix /opt/tarvik) with DESTDIR,
# checks that every file landed under the staged prefix, then that an application
# outside the source tree finds, links and runs the toolkit through its CMake
# packages, its pkg-config files and its QML modules, with no LD_LIBRARY_PATH: the
# staged files are not where the configured prefix says, so only run paths relative
# to $ORIGIN find the libraries.
set(prefix /opt/tarvik)
set(stage "${WORK_DIR}/stage")
file(REMOVE_RECURSE "${WORK_DIR}")

function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "failed: ${ARGN}\n${output}")
    endif()
endfunction()

set(ENV{DESTDIR} "${stage}")
run(${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix ${prefix})
unset(ENV{DESTDIR})

set(installed "${stage}${prefix}")
if(IS_ABSOLUTE "${QML_INSTALL_DIR}")
    set(qml_dir "${stage}${QML_INSTALL_DIR}")
else()
    set(qml_dir "${installed}/${QML_INSTALL_DIR}")
endif()

# Nothing may land outside the prefix (an absolute QML directory chosen on purpose
# aside): outside it, an install as root changes the system and one as a user fails.
file(GLOB_RECURSE staged_files LIST_DIRECTORIES false RELATIVE "${stage}" "${stage}/*")
foreach(file IN LISTS staged_files)
    if(NOT "/${file}" MATCHES "^${prefix}/" AND NOT (IS_ABSOLUTE "${QML_INSTALL_DIR}" AND "/${file}" MATCHES "^${QML_INSTALL_DIR}/"))
        message(FATAL_ERROR "installed outside the prefix ${prefix}: /${file}")
    endif()
endforeach()
foreach(module org/velora/tarvik org/velora/tarvik/scanner)
    file(GLOB plugin "${qml_dir}/${module}/libqml_*.so")
    if(NOT plugin OR NOT EXISTS "${qml_dir}/${module}/qmldir")
        message(FATAL_ERROR "QML module not installed: ${qml_dir}/${module}")
    endif()
endforeach()

foreach(file
        lib/libVX6Tarvik.so.1 lib/libVX6TarvikScanner.so.1 bin/tarvik libexec/tarvik/tarvik-scan
        include/Tarvik/Barcode include/Tarvik/Content include/Tarvik/MeCard include/Tarvik/VectorWriter include/Tarvik/ScanResult include/Tarvik/ImageScanner include/Tarvik/VideoScanner)
    if(NOT EXISTS "${installed}/${file}")
        message(FATAL_ERROR "not installed: ${file}")
    endif()
endforeach()

run(${CMAKE_COMMAND} -S "${APP_SOURCE_DIR}" -B "${WORK_DIR}/app" "-DCMAKE_PREFIX_PATH=${installed}")
run(${CMAKE_COMMAND} --build "${WORK_DIR}/app")

unset(ENV{LD_LIBRARY_PATH})
set(ENV{QT_QPA_PLATFORM} offscreen)
run("${WORK_DIR}/app/consumer")
run("${WORK_DIR}/app/qmlconsumer" "${qml_dir}")
run("${installed}/bin/tarvik" --version)
# The installed scan command runs from the libexec folder, and reads what encode wrote.
run("${installed}/bin/tarvik" encode --type qrcode --output "${WORK_DIR}/installed.png" "Installed")
run("${installed}/bin/tarvik" scan "${WORK_DIR}/installed.png")

set(ENV{PKG_CONFIG_PATH} "${installed}/lib/pkgconfig")
execute_process(COMMAND pkg-config --cflags --libs vx6tarvik vx6tarvikscanner
                RESULT_VARIABLE status OUTPUT_VARIABLE flags ERROR_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "pkg-config: ${flags}")
endif()
separate_arguments(flags UNIX_COMMAND "${flags}")
run(c++ -std=c++17 -fPIC "${APP_SOURCE_DIR}/pkgconfig.cpp" -o "${WORK_DIR}/pkgconfig-app" ${flags}
    "-Wl,-rpath,${installed}/lib")
run("${WORK_DIR}/pkgconfig-app")
