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

# Every target that includes ZXing headers needs UTF-8 text results.
function(tarvik_use_zxing target visibility)
    target_link_libraries(${target} ${visibility} ZXing::ZXing)
    target_compile_definitions(${target} ${visibility} ZX_USE_UTF8)
endfunction()
