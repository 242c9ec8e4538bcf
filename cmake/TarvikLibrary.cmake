# tarvik_add_library(<name> ALIAS Tarvik::<export name> EXPORT_MACRO_BASE <base>
#                    DESCRIPTION text QT_COMPONENTS ... SOURCES ...
#                    [PUBLIC_HEADERS header.h:ForwardingName ...]
#                    [OBJECT_LIBRARIES ...] [PRIVATE_LIBRARIES ...] [ZXING_IN_PRIVATE_HEADERS])
#
# One of the toolkit's shared libraries. Its sources are compiled once into the object
# library <name>Objects: the shared library <name> (SOVERSION of the project's major
# version, installed with its CMake package and pkg-config file) exports only the
# public interface, and the static twin <name>Internal gives the tests the internal
# classes as well. The export header <base lower case>_export.h defines <base>_EXPORT.
# OBJECT_LIBRARIES are other object libraries whose code the library carries without
# exporting it. ZXING_IN_PRIVATE_HEADERS marks a library whose private headers include
# ZXing's, so that the internal twin hands ZXing on to the tests that include them.
function(tarvik_add_library name)
    cmake_parse_arguments(ARG "ZXING_IN_PRIVATE_HEADERS" "ALIAS;EXPORT_MACRO_BASE;DESCRIPTION"
                          "QT_COMPONENTS;SOURCES;PUBLIC_HEADERS;OBJECT_LIBRARIES;PRIVATE_LIBRARIES" ${ARGN})
    set(objects ${name}Objects)
    set(internal ${name}Internal)
    string(REPLACE "Tarvik::" "" export_name "${ARG_ALIAS}")
    string(TOLOWER "${ARG_EXPORT_MACRO_BASE}_export.h" export_header)
    set(qt_libraries "")
    set(pc_requires "")
    foreach(component IN LISTS ARG_QT_COMPONENTS)
        list(APPEND qt_libraries Qt6::${component})
        list(APPEND pc_requires Qt6${component})
    endforeach()

    add_library(${objects} OBJECT ${ARG_SOURCES})
    # generate_export_header names the export header's condition after DEFINE_SYMBOL;
    # CMake defines that symbol itself only for shared libraries, hence the definition.
    set_target_properties(${objects} PROPERTIES
        POSITION_INDEPENDENT_CODE ON
        CXX_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON
        DEFINE_SYMBOL ${ARG_EXPORT_MACRO_BASE}_BUILDING_LIBRARY)
    target_compile_definitions(${objects} PRIVATE ${ARG_EXPORT_MACRO_BASE}_BUILDING_LIBRARY)
    target_include_directories(${objects} PUBLIC
        "$<BUILD_INTERFACE:${CMAKE_CURRENT_SOURCE_DIR}>"
        "$<BUILD_INTERFACE:${TARVIK_INCLUDE_DIR}/Tarvik>")
    target_link_libraries(${objects} PUBLIC ${qt_libraries} ${ARG_OBJECT_LIBRARIES}
                                     PRIVATE ${ARG_PRIVATE_LIBRARIES})
    tarvik_use_zxing(${objects} PRIVATE)
    generate_export_header(${objects}
        BASE_NAME ${ARG_EXPORT_MACRO_BASE}
        EXPORT_FILE_NAME "${TARVIK_INCLUDE_DIR}/Tarvik/${export_header}")
    install(FILES "${TARVIK_INCLUDE_DIR}/Tarvik/${export_header}" DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}/Tarvik")
    tarvik_public_headers(${objects} HEADERS ${ARG_PUBLIC_HEADERS})

    add_library(${name} SHARED)
    add_library(${ARG_ALIAS} ALIAS ${name})
    target_link_libraries(${name} PRIVATE ${objects} ${ARG_OBJECT_LIBRARIES} PUBLIC ${qt_libraries})
    target_include_directories(${name} PUBLIC
        "$<BUILD_INTERFACE:${TARVIK_INCLUDE_DIR}>"
        "$<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>")
    set_target_properties(${name} PROPERTIES
        OUTPUT_NAME ${name}
        VERSION ${PROJECT_VERSION}
        SOVERSION ${PROJECT_VERSION_MAJOR})
    tarvik_install_package(TARGET ${name} PACKAGE ${name} EXPORT_NAME ${export_name}
        DESCRIPTION "${ARG_DESCRIPTION}"
        QT_COMPONENTS ${ARG_QT_COMPONENTS}
        PC_REQUIRES ${pc_requires})

    add_library(${internal} STATIC)
    target_link_libraries(${internal} PUBLIC ${objects} ${ARG_OBJECT_LIBRARIES})
    if(ARG_ZXING_IN_PRIVATE_HEADERS)
        tarvik_use_zxing(${internal} PUBLIC)
    endif()
endfunction()
