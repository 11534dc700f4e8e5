# SPDX-License-Identifier: GPL-3.0-or-later
# What a Windows user gets, laid out by `cmake --install` into a folder that
# scripts/windows.sh makes the zip and the installer from: the two programs,
# the licence, the README and the guide, as text files with Windows line ends.
install(TARGETS Tohlu tohlu-sheet RUNTIME DESTINATION .)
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

# The installer's script names the version and the files' folder.
set(TOHLU_STAGE ${PROJECT_BINARY_DIR}/stage)
set(TOHLU_SETUP ${PROJECT_BINARY_DIR}/Tohlu-${PROJECT_VERSION}-setup.exe)
configure_file(${PROJECT_SOURCE_DIR}/dist/windows/tohlu.nsi.in ${PROJECT_BINARY_DIR}/tohlu.nsi @ONLY)
