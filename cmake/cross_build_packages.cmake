# What a cross build takes from the build machine's Debian packages: the header-only libraries
# (their headers only, never the rest of /usr/include) and GoogleTest's sources.
set(TARVIK_HOST_INCLUDE_DIR /usr/include
    CACHE PATH "Where the build machine keeps CLI11's and nlohmann-json's headers")
set(TARVIK_GOOGLETEST_SOURCE /usr/src/googletest
    CACHE PATH "GoogleTest's sources, built with the cross compiler")

# tarvik_header_only_package(NAME TARGET VERSION FOLDER): a package configuration in the build
# tree whose target sees only FOLDER of the host's headers, so find_package finds it as usual.
function(tarvik_header_only_package name target version folder)
    set(root ${CMAKE_BINARY_DIR}/header-only)
    file(MAKE_DIRECTORY ${root}/include ${root}/${name})
    if(NOT EXISTS ${root}/include/${folder})
        file(CREATE_LINK ${TARVIK_HOST_INCLUDE_DIR}/${folder} ${root}/include/${folder} SYMBOLIC)
    endif()
    # cmake-format: off
    # The text of the files, one written line per string.
    file(WRITE ${root}/${name}/${name}Config.cmake
        "if(NOT TARGET ${target})\n"
        "    add_library(${target} INTERFACE IMPORTED)\n"
        "    set_target_properties(${target} PROPERTIES\n"
        "        INTERFACE_INCLUDE_DIRECTORIES ${root}/include)\n"
        "endif()\n")
    file(WRITE ${root}/${name}/${name}ConfigVersion.cmake
        "set(PACKAGE_VERSION ${version})\n"
        "if(PACKAGE_FIND_VERSION VERSION_GREATER PACKAGE_VERSION)\n"
        "    set(PACKAGE_VERSION_COMPATIBLE FALSE)\n"
        "else()\n"
        "    set(PACKAGE_VERSION_COMPATIBLE TRUE)\n"
        "endif()\n")
    set(${name}_DIR ${root}/${name} CACHE PATH "" FORCE)
    # cmake-format: on
endfunction()

file(STRINGS ${TARVIK_HOST_INCLUDE_DIR}/CLI/Version.hpp cli11_version
     REGEX "#define CLI11_VERSION \"")
string(REGEX REPLACE ".*\"(.*)\".*" "\\1" cli11_version "${cli11_version}")
tarvik_header_only_package(CLI11 CLI11::CLI11 ${cli11_version} CLI)
tarvik_header_only_package(nlohmann_json nlohmann_json::nlohmann_json 3 nlohmann)
