# Public headers live beside their sources. Within the build they are copied into
# <build>/include/Tarvik together with a CamelCase forwarding header each, so that
# users and the project itself write #include <Tarvik/Barcode>; the same layout is
# installed under include/Tarvik.
set(TARVIK_INCLUDE_DIR "${PROJECT_BINARY_DIR}/include")

function(tarvik_public_headers target)
    cmake_parse_arguments(ARG "" "" "HEADERS" ${ARGN})
    foreach(entry IN LISTS ARG_HEADERS)
        # entry is "header.h:ForwardingName"
        string(REPLACE ":" ";" parts "${entry}")
        list(GET parts 0 header)
        list(GET parts 1 camel)
        configure_file("${CMAKE_CURRENT_SOURCE_DIR}/${header}" "${TARVIK_INCLUDE_DIR}/Tarvik/${header}" COPYONLY)
        file(CONFIGURE OUTPUT "${TARVIK_INCLUDE_DIR}/Tarvik/${camel}" CONTENT "#include \"${header}\"\n")
        install(FILES "${TARVIK_INCLUDE_DIR}/Tarvik/${header}" "${TARVIK_INCLUDE_DIR}/Tarvik/${camel}"
                DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}/Tarvik")
    endforeach()
    target_include_directories(${target} PUBLIC
        "$<BUILD_INTERFACE:${TARVIK_INCLUDE_DIR}>"
        "$<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>")
endfunction()

# ZXing-C++ 1.4 through 3.x. Its 2.x and 3.x packages accept only requests for their
# own major version, so the package is found without one and its version checked here.
set(TARVIK_ZXING_MINIMUM_VERSION 1.4)
set(TARVIK_ZXING_TESTED_BELOW 4)
macro(tarvik_check_zxing)
    if(ZXing_VERSION VERSION_LESS TARVIK_ZXING_MINIMUM_VERSION)
        message(FATAL_ERROR "ZXing-C++ ${ZXing_VERSION} found in ${ZXing_DIR}; "
                            "Tarvik needs ${TARVIK_ZXING_MINIMUM_VERSION} or later")
    endif()
    message(STATUS "ZXing-C++ ${ZXing_VERSION} found in ${ZXing_DIR}")
    # PDF417 and EAN-13 are written by its MultiFormatWriter, which builds of 2.x and 3.x
    # leave out when they have only the newer writers, those over libzint.
    get_target_property(zxing_include_dirs ZXing::ZXing INTERFACE_INCLUDE_DIRECTORIES)
    set(zxing_has_writer FALSE)
    foreach(zxing_include_dir IN LISTS zxing_include_dirs)
        if(EXISTS "${zxing_include_dir}/ZXing/MultiFormatWriter.h")
            set(zxing_has_writer TRUE)
        endif()
    endforeach()
    if(NOT zxing_has_writer)
        message(FATAL_ERROR "ZXing-C++ ${ZXing_VERSION} in ${ZXing_DIR} has no MultiFormatWriter: "
                            "Tarvik needs a build with its old writers (ZXING_WRITERS=OLD or BOTH)")
    endif()
    # A ZXing-C++ built into a prefix of its own stays where it was found, so the
    # installed libraries keep a run path to it.
    get_target_property(zxing_library ZXing::ZXing LOCATION)
    get_filename_component(zxing_library_dir "${zxing_library}" DIRECTORY)
    if(NOT zxing_library_dir IN_LIST CMAKE_CXX_IMPLICIT_LINK_DIRECTORIES)
        list(APPEND CMAKE_INSTALL_RPATH "${zxing_library_dir}")
    endif()
    if(NOT ZXing_VERSION VERSION_LESS TARVIK_ZXING_TESTED_BELOW)
        message(WARNING "ZXing-C++ ${ZXing_VERSION} is newer than the versions Tarvik is tested with "
                        "(${TARVIK_ZXING_MINIMUM_VERSION} to 3.x)")
    endif()
endmacro()

# Every target that includes ZXing headers needs UTF-8 text results.
function(tarvik_use_zxing target visibility)
    target_link_libraries(${target} ${visibility} ZXing::ZXing)
    target_compile_definitions(${target} ${visibility} ZX_USE_UTF8)
endfunction()

# tarvik_install_package(TARGET target PACKAGE name EXPORT_NAME name DESCRIPTION text
#                        QT_COMPONENTS ... PC_REQUIRES ...)
# Installs the library with a CMake package configuration (imported target
# Tarvik::<EXPORT_NAME>, version file) and a pkg-config file.
include(CMakePackageConfigHelpers)
function(tarvik_install_package)
    cmake_parse_arguments(ARG "" "TARGET;PACKAGE;EXPORT_NAME;DESCRIPTION" "QT_COMPONENTS;PC_REQUIRES" ${ARGN})
    set(config_dir "${CMAKE_INSTALL_LIBDIR}/cmake/${ARG_PACKAGE}")
    set_target_properties(${ARG_TARGET} PROPERTIES EXPORT_NAME ${ARG_EXPORT_NAME})
    install(TARGETS ${ARG_TARGET} EXPORT ${ARG_PACKAGE}Targets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(EXPORT ${ARG_PACKAGE}Targets NAMESPACE Tarvik:: DESTINATION "${config_dir}")

    set(PACKAGE_QT_COMPONENTS "${ARG_QT_COMPONENTS}")
    set(PACKAGE_NAME "${ARG_PACKAGE}")
    configure_package_config_file("${PROJECT_SOURCE_DIR}/cmake/templates/PackageConfig.cmake.in"
        "${CMAKE_CURRENT_BINARY_DIR}/${ARG_PACKAGE}Config.cmake"
        INSTALL_DESTINATION "${config_dir}")
    write_basic_package_version_file("${CMAKE_CURRENT_BINARY_DIR}/${ARG_PACKAGE}ConfigVersion.cmake"
        COMPATIBILITY SameMajorVersion)
    install(FILES "${CMAKE_CURRENT_BINARY_DIR}/${ARG_PACKAGE}Config.cmake"
                  "${CMAKE_CURRENT_BINARY_DIR}/${ARG_PACKAGE}ConfigVersion.cmake"
            DESTINATION "${config_dir}")

    string(TOLOWER "${ARG_PACKAGE}" PC_NAME)
    set(PC_DESCRIPTION "${ARG_DESCRIPTION}")
    string(JOIN " " PC_REQUIRES ${ARG_PC_REQUIRES})
    set(PC_LIBRARY "${ARG_PACKAGE}")
    # Relative to the file itself, so that a staged or moved install still works.
    file(RELATIVE_PATH PC_PREFIX "${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig" "${CMAKE_INSTALL_PREFIX}")
    string(REGEX REPLACE "/$" "" PC_PREFIX "\${pcfiledir}/${PC_PREFIX}")
    configure_file("${PROJECT_SOURCE_DIR}/cmake/templates/package.pc.in"
                   "${CMAKE_CURRENT_BINARY_DIR}/${PC_NAME}.pc" @ONLY)
    install(FILES "${CMAKE_CURRENT_BINARY_DIR}/${PC_NAME}.pc" DESTINATION "${CMAKE_INSTALL_LIBDIR}/pkgconfig")
endfunction()
