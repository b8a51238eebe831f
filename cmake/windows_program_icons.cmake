# The program icons for Windows, drawn from packaging/icons/*.svg at build time: PNG files at the
# usual icon sizes (for the windows, through ui::ProgramIcon) and an ICO file of them, compiled
# into each program file as IDI_ICON1, the name Qt's windows take their class icon from and the
# one Explorer and the Start menu show.

find_program(TARVIK_RSVG_CONVERT rsvg-convert NO_CMAKE_FIND_ROOT_PATH REQUIRED)
find_program(TARVIK_ICOTOOL icotool NO_CMAKE_FIND_ROOT_PATH REQUIRED)

# tarvik_windows_icons(APPLICATION_ID) sets, in the caller's scope, TARVIK_ICON_PNGS and
# TARVIK_ICON_FOLDER (the pictures), TARVIK_ICON_RC (the resource script naming the ICO) and
# TARVIK_ICON_TARGET, which draws them: a program's library and its file both take them, so
# they are drawn once per folder, by that one target, which both depend on.
function(tarvik_windows_icons application_id)
    set(sizes 16 24 32 48 64 96 128 256)
    set(svg ${PROJECT_SOURCE_DIR}/packaging/icons/${application_id}.svg)
    set(folder ${CMAKE_CURRENT_BINARY_DIR}/icons/${application_id})
    set(ico ${CMAKE_CURRENT_BINARY_DIR}/${application_id}.ico)
    set(rc ${CMAKE_CURRENT_BINARY_DIR}/${application_id}.rc)
    set(target ${application_id}.icons)
    set(pngs)
    foreach(size IN LISTS sizes)
        list(APPEND pngs ${folder}/${size}.png)
    endforeach()
    if(NOT TARGET ${target})
        foreach(size IN LISTS sizes)
            add_custom_command(
                OUTPUT ${folder}/${size}.png
                COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
                COMMAND ${TARVIK_RSVG_CONVERT} --width ${size} --height ${size} --output
                        ${folder}/${size}.png ${svg}
                DEPENDS ${svg}
                VERBATIM)
        endforeach()
        # The 256-pixel picture stays PNG inside the ICO, as Windows expects at that size.
        set(small ${pngs})
        list(FILTER small EXCLUDE REGEX "/256\\.png$")
        add_custom_command(OUTPUT ${ico} COMMAND ${TARVIK_ICOTOOL} --create --output=${ico} ${small}
                                                 --raw=${folder}/256.png DEPENDS ${pngs} VERBATIM)
        add_custom_target(${target} DEPENDS ${pngs} ${ico})
        file(CONFIGURE OUTPUT ${rc} CONTENT "IDI_ICON1 ICON \"${ico}\"\n")
    endif()
    set(TARVIK_ICON_PNGS ${pngs} PARENT_SCOPE)
    set(TARVIK_ICON_FOLDER ${folder} PARENT_SCOPE)
    set(TARVIK_ICON_RC ${rc} PARENT_SCOPE)
    set(TARVIK_ICON_TARGET ${target} PARENT_SCOPE)
endfunction()
