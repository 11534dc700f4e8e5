/* SPDX-License-Identifier: GPL-3.0-or-later
 * Forced into every C file of Swiss Ephemeris built for Windows
 * (scripts/windows.sh compiles them with -include): the library opens its
 * data files with the narrow fopen, which reads a file name in the ANSI code
 * page, so that a folder named outside it (C:\users\Zoë, C:\航海) is not
 * found. The programs give the library the folder in UTF-8, and every fopen
 * of the library opens its file by the Unicode name. A name that is no valid
 * UTF-8 (a caller's in the ANSI code page) is opened as before.
 */
#ifndef TOHLU_SWE_UTF8_FOPEN_H
#define TOHLU_SWE_UTF8_FOPEN_H

#include <stdio.h>
#include <stdlib.h>
#include <windows.h>

static inline FILE* tohlu_swe_fopen(const char* name, const char* mode)
{
    const int name_n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, name, -1, NULL, 0);
    const int mode_n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, mode, -1, NULL, 0);
    if (name_n <= 0 || mode_n <= 0) return fopen(name, mode);
    wchar_t* wide = (wchar_t*)malloc(sizeof(wchar_t) * (size_t)(name_n + mode_n));
    if (wide == NULL) return NULL;
    MultiByteToWideChar(CP_UTF8, 0, name, -1, wide, name_n);
    MultiByteToWideChar(CP_UTF8, 0, mode, -1, wide + name_n, mode_n);
    FILE* file = _wfopen(wide, wide + name_n);
    free(wide);
    return file;
}

#define fopen tohlu_swe_fopen

#endif
