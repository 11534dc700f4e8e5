# SPDX-License-Identifier: GPL-3.0-or-later
# What a Windows user gets, laid out by `cmake --install` into a folder that
# scripts/windows.sh makes the zip and the installer from: the two programs,
# the licence, the README and the guide, as text files with Windows line ends.
install(TARGETS Tohlu tohlu-sheet RUNTIME DESTINATION .)

# Each program's manifest (dist/windows/tohlu.manifest.in), and tohlu-sheet's
# version information (the window's is in app/tohlu.rc.in, with its icon).
foreach(program Tohlu tohlu-sheet)
    set(TOHLU_PROGRAM ${program})
    if(program STREQUAL Tohlu)
        set(TOHLU_PROGRAM_DESCRIPTION "Tohlu Checker")
    else()
        set(TOHLU_PROGRAM_DESCRIPTION "Tohlu sight reduction checker, command line")
    endif()
    set(TOHLU_MANIFEST ${PROJECT_BINARY_DIR}/windows/${program}.manifest)
    configure_file(${PROJECT_SOURCE_DIR}/dist/windows/tohlu.manifest.in ${TOHLU_MANIFEST} @ONLY)
    configure_file(${PROJECT_SOURCE_DIR}/dist/windows/tohlu-manifest.rc.in
                   ${PROJECT_BINARY_DIR}/windows/${program}-manifest.rc @ONLY)
    # windres names no file it reads: the manifest is the resource's own.
    set_source_files_properties(${PROJECT_BINARY_DIR}/windows/${program}-manifest.rc
                                TARGET_DIRECTORY ${program} PROPERTIES OBJECT_DEPENDS ${TOHLU_MANIFEST})
    target_sources(${program} PRIVATE ${PROJECT_BINARY_DIR}/windows/${program}-manifest.rc)
endforeach()
configure_file(${PROJECT_SOURCE_DIR}/dist/windows/tohlu-sheet.rc.in
               ${PROJECT_BINARY_DIR}/windows/tohlu-sheet.rc @ONLY)
target_sources(tohlu-sheet PRIVATE ${PROJECT_BINARY_DIR}/windows/tohlu-sheet.rc)
set(tohlu_texts
    ${PROJECT_SOURCE_DIR}/LICENSE LICENSE.txt
    ${PROJECT_SOURCE_DIR}/README.md README.txt
    ${PROJECT_SOURCE_DIR}/docs/guide.md guide.txt)
while(tohlu_texts)
    list(POP_FRONT tohlu_texts from to)
    file(READ ${from} text)
    string(REPLACE "\r\n" "\n" text "${text}")
    string(REPLACE "\n" "\r\n" text "${text}")
    file(WRITE ${PROJECT_BINARY_DIR}/windows/${to} "${text}")
    install(FILES ${PROJECT_BINARY_DIR}/windows/${to} DESTINATION .)
endwhile()

# The almanac's data files, from Debian's swe-basic-data (the Sun, Moon and
# planets of 1800 to 2400, and the stars), in the folder ephe/ beside the
# programs, with Swiss Ephemeris' licence conditions and the AGPL-3.0 text.
set(TOHLU_EPHEMERIS_FILES /usr/share/libswe/ephe CACHE PATH "Swiss Ephemeris' data files to ship")
install(FILES ${TOHLU_EPHEMERIS_FILES}/sepl_18.se1 ${TOHLU_EPHEMERIS_FILES}/semo_18.se1
              ${TOHLU_EPHEMERIS_FILES}/sefstars.txt DESTINATION ephe)
set(tohlu_ephemeris_texts
    ${TOHLU_WINDOWS_SWE}/share/LICENSE LICENSE.txt
    ${TOHLU_WINDOWS_SWE}/share/agpl-3.0.txt AGPL-3.0.txt)
while(tohlu_ephemeris_texts)
    list(POP_FRONT tohlu_ephemeris_texts from to)
    file(READ ${from} text)
    string(REPLACE "\r\n" "\n" text "${text}")
    string(REPLACE "\n" "\r\n" text "${text}")
    file(WRITE ${PROJECT_BINARY_DIR}/windows/ephe/${to} "${text}")
    install(FILES ${PROJECT_BINARY_DIR}/windows/ephe/${to} DESTINATION ephe)
endwhile()

# The installer's script names the version and the files' folder.
set(TOHLU_STAGE ${PROJECT_BINARY_DIR}/stage)
set(TOHLU_SETUP ${PROJECT_BINARY_DIR}/Tohlu-${PROJECT_VERSION}-setup.exe)
configure_file(${PROJECT_SOURCE_DIR}/dist/windows/tohlu.nsi.in ${PROJECT_BINARY_DIR}/tohlu.nsi @ONLY)
