// SPDX-License-Identifier: GPL-3.0-or-later
// What tohlu-sheet asks of the operating system beyond reading a
// descriptor, written once for POSIX and once for Windows. Text crosses
// this line as UTF-8 on both: Windows' own calls take UTF-16, and its
// byte-wise ones read the ANSI code page, which holds few of the
// characters a user may type and changes from one machine to another.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tohlu::sheet {

// Holds a standard stream the caller closed open on the null device, so
// that no file opened later takes its number. True when it was closed.
bool HoldOpen(int fd);

// On Windows the standard input is read as bytes, as on POSIX: the C
// library's text mode would drop each CR and end the input at a Ctrl-Z,
// silently, while the reader sees every line end itself. The output keeps
// the system's text mode, so a Windows user gets CRLF line ends. Nothing to
// do elsewhere.
void ReadStandardInputAsBytes();

// The program's arguments as UTF-8. On POSIX they are argv itself; on
// Windows they are read from the wide command line, since argv holds them
// in the ANSI code page (with look-alikes put in for what it lacks). A
// Windows argument that is no valid UTF-16 (an unpaired surrogate) comes out
// as bytes that are no valid UTF-8 either, and is refused as such.
std::vector<std::string> Arguments(int argc, char** argv);

// Opens a file of sights, named in UTF-8, for reading, as bytes; -1 with
// errno on failure, EISDIR for a folder (which Windows refuses to open at
// all).
int OpenForReading(const char* path);

// True when the descriptor is a folder.
bool IsFolder(int fd);
// How many processors the program may run on (those its affinity allows,
// where the system tells); at least 1.
unsigned Processors();

// The folder of the almanac's ephemeris files where the program carries
// them: "ephe" beside the program on Windows; empty elsewhere, where the
// system's package puts them where the library looks.
std::string EphemerisFolder();

// The path without the separators after its last name: "plots/", and on
// Windows "plots\" as PowerShell's Tab completion writes it, are "plots"
// (the C library's stat refuses a name that ends in one there). A root
// ("/", "C:\") is kept.
std::string WithoutTrailingSeparators(std::string path);

// Makes the folder at path (UTF-8) and each folder above it that is missing,
// as an output folder is expected to be made; one that is there already is
// taken as it stands. Empty, or why not, naming the step that failed: "cannot
// make the folder a/b: Permission denied", "a is a file, not a folder".
std::string MakeFolders(const std::string& path);

// Writes the bytes as the file at path, replacing it only once the new one
// is whole and on the disk: written beside it under a name of its own, then
// renamed over it. 0, or the errno of the step that failed (the old file,
// if any, is then as it was and the temporary one removed).
int WriteWholeFile(const std::string& path, std::string_view bytes);

// A reader that has gone (a pipe to "head" closed) makes a write fail with
// EPIPE, which the checked writer reports, rather than end the program by
// a signal without a word: the same on POSIX as on Windows, which has no
// such signal.
void ReportBrokenPipesAsWriteFailures();

// Writes the whole of the UTF-8 text to the descriptor; 0, or the errno of
// the failure. On Windows a console is given the text as UTF-16, which it
// shows whatever its code page (the bytes would be read in the console's
// own code page, and ° would show as Â°), with CRLF line ends; a pipe, in
// the console's code page, which the program reading it (more, findstr,
// PowerShell) takes it in; a file, UTF-8.
int WriteAll(int fd, const char* data, std::size_t size);

}  // namespace tohlu::sheet
