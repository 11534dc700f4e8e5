// SPDX-License-Identifier: GPL-3.0-or-later
// FilesProblem, FileChecksum, DamagedFile, SetFilesCheckedByLoader, OneLine
//
// Given:
//    path      the folder the front end named for the data files (empty:
//              the library's default)
//    checked   (SetFilesCheckedByLoader) the front end's loader checks each
//              part of the files it hands the library (the web page's
//              worker); false, as at the start: each file is read whole
//    file, differs   (DamagedFile) the file refused, and what is not the
//              known file's: "length", "checksum", or the loader's "part 0003"
//
// Returned:
//    FilesProblem   why the files cannot be used, naming the file; nothing
//                   when each is there and is the one this almanac knows
//                   (the planets' and the Moon's, or the stars' catalogue)
//    DamagedFile    the words a damaged file is refused with, for this check
//                   and the loader's alike
//
// Notes:
// 1) Swiss Ephemeris checks little of its files: a truncated file is
//    caught (and blamed on the planets' file, whichever it was), but bytes
//    changed within a file of the right length give wrong places without a
//    word, and a missing Moon file a range ending in -4713. So the files
//    are found here as the library finds them (the environment's
//    SE_EPHE_PATH first, then the folder named, then its default; the first
//    folder of the list that holds each file) and each is read whole once
//    and its checksum compared with the files of Debian's swe-basic-data
//    (20221111), which the Windows programs ship too. Any other file,
//    damaged or of another edition, is refused.
//    The library takes a folder list of at most 242 bytes (its 256-byte
//    buffers, less room for a file's name); a longer one it drops without
//    a word for the next place it looks, so the files would be looked for
//    where nobody put them. Such a list is refused, naming it.
// 2) The checksum is FNV-1a over 64-bit words (the tail byte by byte):
//    some 2 ms for the three files, once a process and a folder.
// 3) Files checked by their loader are looked for and their lengths taken,
//    not read: the page fetches a part of a file only when the library
//    reads it, and a Sun sight needs few. Its build checks each whole file
//    here first and lists each part's checksum; the worker refuses a part
//    that differs, in DamagedFile's words. The tool and the window never
//    set it. Set before the first place.
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <swephexp.h>

#include "almanac/ephemeris.h"

namespace tohlu::almanac {

namespace {

struct KnownFile {
    const char* name;
    const char* what;
    std::uintmax_t size;
    std::uint64_t checksum;
};

// Debian's swe-basic-data 4.0-20221111: the planets 1800-2400, the Moon
// 1800-2400 and the stars' catalogue.
constexpr KnownFile kKnownFiles[] = {
    {"sepl_18.se1", "the planets' file", 484055, 0xdd2df097c52fd4eaULL},
    {"semo_18.se1", "the Moon's file", 1304771, 0x929ea77b9581ec86ULL},
    {"sefstars.txt", "the stars' catalogue", 135797, 0x7ca944ac26a50c62ULL},
};

std::filesystem::path PathOf(const std::string& utf8)
{
    return std::filesystem::path(
        std::u8string(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
}

// The folders Swiss Ephemeris looks in, in its order.
std::vector<std::string> Folders(const std::string& path)
{
    const char* environment = std::getenv("SE_EPHE_PATH");
    std::string list = environment && *environment ? environment
                       : !path.empty()             ? path
                                                   : SE_EPHE_PATH;
    std::vector<std::string> folders;
    std::size_t start = 0;
    while (start <= list.size()) {
        const std::size_t end = list.find_first_of(PATH_SEPARATOR, start);
        const std::string folder = list.substr(start, end - start);
        if (!folder.empty()) folders.push_back(folder);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return folders;
}

// The longest folder list Swiss Ephemeris keeps (see note 1).
constexpr std::size_t kLongestFolderList = AS_MAXCH - 1 - 13;

// Why the folder list the library would be given cannot be used: too long
// for it, said with where it came from.
std::optional<std::string> ListTooLong(const std::string& path)
{
    const char* environment = std::getenv("SE_EPHE_PATH");
    const bool from_environment = environment && *environment;
    const std::string list = from_environment ? environment : path;
    if (list.size() <= kLongestFolderList) return std::nullopt;
    return std::string("the ephemeris folder ") +
           (from_environment ? "SE_EPHE_PATH names (" : "(") + list + ") is " +
           std::to_string(list.size()) + " bytes long; Swiss Ephemeris takes at most " +
           std::to_string(kLongestFolderList) +
           ": put the ephemeris files in a folder with a shorter name";
}

std::string InFolder(const std::string& folder, const char* name)
{
    std::string file = folder;
    if (file.back() != DIR_GLUE[0]) file += DIR_GLUE;
    return file + name;
}

std::atomic<bool> checked_by_loader = false;

}  // namespace

void SetFilesCheckedByLoader(bool checked)
{
    checked_by_loader = checked;
}

std::string DamagedFile(const std::string& file, const std::string& differs)
{
    const std::string name = file.substr(file.find_last_of(std::string("/") + DIR_GLUE) + 1);
    std::string what = "a file this almanac does not know";
    for (const KnownFile& known : kKnownFiles)
        if (name == known.name) what = known.what;
    return "the ephemeris file " + file + " (" + what +
           ") is damaged or not the one this almanac is made for: its " + differs +
           " is not that of swe-basic-data's " + name;
}

std::uint64_t FileChecksum(std::string_view bytes)
{
    std::uint64_t h = 0xcbf29ce484222325ULL;
    constexpr std::uint64_t kPrime = 0x100000001b3ULL;
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + i, 8);
        h = (h ^ word) * kPrime;
        h ^= h >> 29;
    }
    for (; i < bytes.size(); ++i) h = (h ^ static_cast<unsigned char>(bytes[i])) * kPrime;
    return h ^ bytes.size();
}

std::optional<std::string> FilesProblem(const std::string& path, bool catalogue)
{
    if (auto too_long = ListTooLong(path)) return too_long;
    const std::vector<std::string> folders = Folders(path);
    for (const KnownFile& known : kKnownFiles) {
        if ((std::strcmp(known.name, "sefstars.txt") == 0) != catalogue) continue;
        std::string found;
        std::error_code error;
        for (const std::string& folder : folders) {
            const std::string file = InFolder(folder, known.name);
            if (std::filesystem::is_regular_file(PathOf(file), error)) {
                found = file;
                break;
            }
        }
        if (found.empty()) {
            std::string where;
            for (const std::string& folder : folders) where += (where.empty() ? "" : ", ") + folder;
            return std::string("the ephemeris file ") + known.name + " (" + known.what +
                   ") is not in the ephemeris folder (" + where + ")";
        }
        if (checked_by_loader) {
            const std::uintmax_t size = std::filesystem::file_size(PathOf(found), error);
            if (error)
                return "the ephemeris file " + found + " (" + known.what + ") cannot be read";
            if (size != known.size) return DamagedFile(found, "length");
            continue;
        }
        std::string bytes;
        {
            std::ifstream in(PathOf(found), std::ios::binary | std::ios::ate);
            const std::streamoff length = in ? static_cast<std::streamoff>(in.tellg()) : -1;
            if (length >= 0) {
                bytes.resize(static_cast<std::size_t>(length));
                in.seekg(0);
                in.read(bytes.data(), length);
            }
            if (length < 0 || !in)
                return "the ephemeris file " + found + " (" + known.what + ") cannot be read";
        }
        if (bytes.size() != known.size || FileChecksum(bytes) != known.checksum)
            return DamagedFile(found, bytes.size() != known.size ? "length" : "checksum");
    }
    return std::nullopt;
}

std::string OneLine(const char* library_message)
{
    // Swiss Ephemeris ends some messages with its fallback, on a line of
    // its own ("\nusing Moshier eph.; "): not what this almanac does.
    std::string text = library_message;
    if (const std::size_t fallback = text.find("using Moshier"); fallback != std::string::npos)
        text.erase(fallback);
    for (char& c : text)
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    while (!text.empty() && (text.back() == ' ' || text.back() == ';')) text.pop_back();
    while (!text.empty() && text.front() == ' ') text.erase(0, 1);
    return text;
}

}  // namespace tohlu::almanac
