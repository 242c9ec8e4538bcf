# The toolkit's QML modules are built under <build>/qml, the import path that the
# tests and the example use within the build tree. They install under the install
# prefix, into Qt's own QML directory relative to its prefix (lib/<multiarch>/qt6/qml
# on Debian), so that a prefix of /usr lands where Qt looks and any other prefix,
# staged or moved, stays self-contained. TARVIK_QML_INSTALL_DIR chooses another
# directory, relative to the prefix or absolute.
set(TARVIK_QML_OUTPUT_DIR "${PROJECT_BINARY_DIR}/qml")

set(TARVIK_QML_INSTALL_DIR "${QT6_INSTALL_QML}" CACHE PATH
    "Directory into which the QML modules are installed, relative to the install prefix or absolute")

# tarvik_add_qml_plugin(TARGET URI uri CLASS_NAME name SOURCES ... [LIBRARIES ...] [DEPENDENCIES ...])
# builds the plugin of one QML module: library qml_<uri with underscores>_<TARGET>,
# type information <TARGET>.qmltypes, version 1.0, and a qmldir that the plugin
# also carries as a resource under :/qt/qml/<uri path>/.
function(tarvik_add_qml_plugin target)
    cmake_parse_arguments(ARG "" "URI;CLASS_NAME" "SOURCES;LIBRARIES;DEPENDENCIES" ${ARGN})
    string(REPLACE "." "/" module_path "${ARG_URI}")
    string(REPLACE "." "_" escaped_uri "${ARG_URI}")
    set(output_dir "${TARVIK_QML_OUTPUT_DIR}/${module_path}")

    # The library name goes into the qmldir, so it is fixed before the module is set up.
    add_library(${target} MODULE)
    set_target_properties(${target} PROPERTIES OUTPUT_NAME "qml_${escaped_uri}_${target}")
    qt_add_qml_module(${target}
        URI ${ARG_URI}
        VERSION 1.0
        PLUGIN_TARGET ${target}
        CLASS_NAME ${ARG_CLASS_NAME}
        TYPEINFO ${target}.qmltypes
        # Qt 6.4 writes the qmldir's "prefer" line only for an explicit prefix.
        RESOURCE_PREFIX /qt/qml
        OUTPUT_DIRECTORY "${output_dir}"
        DEPENDENCIES ${ARG_DEPENDENCIES}
        SOURCES ${ARG_SOURCES})
    # The libraries are found relative to the plugin itself, so that a staged or
    # moved install keeps working; an absolute QML directory is taken as it will be
    # under the prefix configured now.
    set(plugin_dir "${TARVIK_QML_INSTALL_DIR}/${module_path}")
    if(NOT IS_ABSOLUTE "${plugin_dir}")
        set(plugin_dir "${CMAKE_INSTALL_PREFIX}/${plugin_dir}")
    endif()
    file(RELATIVE_PATH library_dir "${plugin_dir}" "${CMAKE_INSTALL_FULL_LIBDIR}")
    set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN/${library_dir}")
    target_link_libraries(${target} PRIVATE ${ARG_LIBRARIES})

    install(TARGETS ${target} LIBRARY DESTINATION "${TARVIK_QML_INSTALL_DIR}/${module_path}")
    install(FILES "${output_dir}/qmldir" "${output_dir}/${target}.qmltypes"
            DESTINATION "${TARVIK_QML_INSTALL_DIR}/${module_path}")
endfunction()
