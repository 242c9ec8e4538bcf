# The ZXing-C++ the libraries read and write with: the installed package, or, with
# -DTARVIK_ZXING_SOURCE_DIR=<source tree of 2.3 or later>, one built from source as a
# static library with hidden symbols inside each of the toolkit's libraries, so that
# it cannot clash with another ZXing-C++ (such as the system's) in the same process.
set(TARVIK_ZXING_SOURCE_DIR "" CACHE PATH
    "Build ZXing-C++ from this source tree into the libraries instead of using the installed one")

function(tarvik_add_zxing_from_source source)
    if(NOT EXISTS "${source}/core/CMakeLists.txt")
        message(FATAL_ERROR "TARVIK_ZXING_SOURCE_DIR: no ZXing-C++ source tree (core/CMakeLists.txt) in ${source}")
    endif()
    # Only what the toolkit needs: the readers and the writers that need no libzint.
    set(BUILD_SHARED_LIBS OFF)
    set(ZXING_READERS ON CACHE BOOL "" FORCE)
    set(ZXING_WRITERS OLD CACHE STRING "" FORCE)
    foreach(part EXAMPLES C_API BLACKBOX_TESTS UNIT_TESTS PYTHON_MODULE)
        set(ZXING_${part} OFF CACHE BOOL "" FORCE)
    endforeach()
    set(ZXING_DEPENDENCIES LOCAL CACHE STRING "" FORCE)
    set(CMAKE_DISABLE_FIND_PACKAGE_Doxygen ON)
    set(CMAKE_AUTOMOC OFF)
    set(CMAKE_POSITION_INDEPENDENT_CODE ON)
    set(CMAKE_CXX_VISIBILITY_PRESET hidden)
    set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)
    set(zxing_build "${PROJECT_BINARY_DIR}/zxing")
    add_subdirectory("${source}" "${zxing_build}" EXCLUDE_FROM_ALL)
    # Its own warnings are not the toolkit's.
    target_compile_options(ZXing PRIVATE -w)
    # Installed, its headers are <ZXing/...>; in the source tree they lie in core/src, and
    # the version header is generated into the build tree.
    file(MAKE_DIRECTORY "${zxing_build}/include" "${zxing_build}/include-generated/ZXing")
    file(CREATE_LINK "${source}/core/src" "${zxing_build}/include/ZXing" SYMBOLIC)
    file(CREATE_LINK "${zxing_build}/core/Version.h" "${zxing_build}/include-generated/ZXing/Version.h" SYMBOLIC)
    target_include_directories(ZXing INTERFACE "$<BUILD_INTERFACE:${zxing_build}/include>"
                                               "$<BUILD_INTERFACE:${zxing_build}/include-generated>")
    get_directory_property(version DIRECTORY "${source}/core" DEFINITION PROJECT_VERSION)
    string(REPLACE "." ";" parts "${version}")
    list(GET parts 0 major)
    set(ZXing_VERSION "${version}" PARENT_SCOPE)
    set(ZXing_VERSION_MAJOR "${major}" PARENT_SCOPE)
    set(ZXing_DIR "${source}" PARENT_SCOPE)
endfunction()

if(TARVIK_ZXING_SOURCE_DIR)
    tarvik_add_zxing_from_source("${TARVIK_ZXING_SOURCE_DIR}")
    if(ZXing_VERSION VERSION_LESS 2.3)
        message(FATAL_ERROR "ZXing-C++ ${ZXing_VERSION} in ${TARVIK_ZXING_SOURCE_DIR}: building from source "
                            "needs 2.3 or later")
    endif()
    message(STATUS "ZXing-C++ ${ZXing_VERSION} built from ${TARVIK_ZXING_SOURCE_DIR}")
else()
    find_package(ZXing REQUIRED)
    tarvik_check_zxing()
endif()
