// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheet/system.h"

#include <fcntl.h>
#ifdef __linux__
#include <sched.h>
#endif
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <optional>
#include <string_view>
#include <thread>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <io.h>
#include <windows.h>
// after windows.h, whose types it uses
#include <shellapi.h>
#endif

namespace tohlu::sheet {

#ifdef _WIN32

namespace {

// UTF-16 to UTF-8, each unpaired surrogate as the three bytes UTF-8 would
// give it if it were a character (which no UTF-8 reader takes), so the
// text's check refuses it as Linux refuses any invalid byte.
std::string Utf8(const wchar_t* text)
{
    std::string out;
    for (const wchar_t* p = text; *p; ++p) {
        unsigned long c = static_cast<unsigned short>(*p);
        if (c >= 0xD800 && c < 0xDC00 && p[1] >= 0xDC00 && p[1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<unsigned short>(p[1]) - 0xDC00);
            ++p;
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// UTF-8 to UTF-16; false for bytes that are no valid UTF-8 (a file name
// Windows could not hold).
bool Utf16(const char* text, int size, std::wstring& out)
{
    out.clear();
    if (size == 0) return true;
    const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, size, nullptr, 0);
    if (n <= 0) return false;
    out.resize(static_cast<std::size_t>(n));
    return MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, size, out.data(), n) == n;
}

// The code page a pipe's reader takes the bytes in, where it is not UTF-8:
// the programs of a console (more, findstr, PowerShell) read a pipe in the
// console's output code page, and would show UTF-8's ° as ┬░ in code page
// 437 or 850. 0 to write UTF-8: to a file, to a pipe with no console
// behind it, or where the console is set to UTF-8 (chcp 65001).
UINT PipeCodePage(HANDLE handle)
{
    if (GetFileType(handle) != FILE_TYPE_PIPE) return 0;
    const UINT page = GetConsoleOutputCP();
    return page == CP_UTF8 ? 0 : page;
}

// The UTF-8 text in the code page; a character it lacks as ?, never as a
// look-alike (a minus sign is not made a hyphen). Empty when Windows cannot
// convert to that code page at all.
std::string InCodePage(UINT page, std::string_view text)
{
    const int size = static_cast<int>(text.size());
    const int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), n);
    const int bytes =
        WideCharToMultiByte(page, WC_NO_BEST_FIT_CHARS, wide.data(), n, nullptr, 0, "?", nullptr);
    std::string out(static_cast<std::size_t>(std::max(bytes, 0)), '\0');
    WideCharToMultiByte(page, WC_NO_BEST_FIT_CHARS, wide.data(), n, out.data(), bytes, "?",
                        nullptr);
    return out;
}

}  // namespace

bool HoldOpen(int fd)
{
    if (_get_osfhandle(fd) != -1) return false;
    const int held = _open("NUL", fd == 0 ? _O_RDONLY : _O_WRONLY);
    if (held >= 0 && held != fd) {
        _dup2(held, fd);
        _close(held);
    }
    return true;
}

void ReadStandardInputAsBytes()
{
    _setmode(0, _O_BINARY);
}

void ReportBrokenPipesAsWriteFailures() {}

std::vector<std::string> Arguments(int argc, char** argv)
{
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> args;
    if (!wide) {
        for (int i = 0; i < argc; ++i) args.emplace_back(argv[i]);
        return args;
    }
    for (int i = 0; i < count; ++i) args.push_back(Utf8(wide[i]));
    LocalFree(wide);
    return args;
}

int OpenForReading(const char* path)
{
    std::wstring name;
    if (!Utf16(path, static_cast<int>(std::char_traits<char>::length(path)), name)) {
        errno = EINVAL;
        return -1;
    }
    const int fd = _wopen(name.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
    if (fd >= 0) return fd;
    const int error = errno;
    struct _stat64 st {};
    errno = _wstat64(name.c_str(), &st) == 0 && (st.st_mode & _S_IFDIR) ? EISDIR : error;
    return -1;
}

int WriteAll(int fd, const char* data, std::size_t size)
{
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    DWORD mode = 0;
    if (handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode)) {
        std::wstring text;
        const std::string_view bytes(data, size);
        std::string lines;
        lines.reserve(size + size / 16);
        for (const char c : bytes) {
            if (c == '\n') lines += '\r';
            lines += c;
        }
        // Invalid bytes (none of this program's own) show as U+FFFD.
        const int n = MultiByteToWideChar(CP_UTF8, 0, lines.data(), static_cast<int>(lines.size()),
                                          nullptr, 0);
        text.resize(static_cast<std::size_t>(n));
        MultiByteToWideChar(CP_UTF8, 0, lines.data(), static_cast<int>(lines.size()), text.data(),
                            n);
        for (std::size_t done = 0; done < text.size();) {
            DWORD written = 0;
            const DWORD chunk =
                static_cast<DWORD>(std::min<std::size_t>(text.size() - done, 1 << 14));
            if (!WriteConsoleW(handle, text.data() + done, chunk, &written, nullptr) ||
                written == 0)
                return EIO;
            done += written;
        }
        return 0;
    }
    std::string converted;
    if (const UINT page = handle == INVALID_HANDLE_VALUE ? 0 : PipeCodePage(handle); page != 0) {
        converted = InCodePage(page, std::string_view(data, size));
        if (!converted.empty() || size == 0) {
            data = converted.data();
            size = converted.size();
        }
    }
    for (std::size_t done = 0; done < size;) {
        const int n = _write(fd, data + done,
                             static_cast<unsigned>(std::min<std::size_t>(size - done, 1 << 30)));
        if (n < 0) return errno;
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

#else

bool HoldOpen(int fd)
{
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) return false;
    const int held = open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (held >= 0 && held != fd) {
        dup2(held, fd);
        close(held);
    }
    return true;
}

void ReadStandardInputAsBytes() {}

void ReportBrokenPipesAsWriteFailures()
{
    signal(SIGPIPE, SIG_IGN);
}

std::vector<std::string> Arguments(int argc, char** argv)
{
    return std::vector<std::string>(argv, argv + argc);
}

int OpenForReading(const char* path)
{
    return open(path, O_RDONLY | O_CLOEXEC);
}

int WriteAll(int fd, const char* data, std::size_t size)
{
    for (std::size_t done = 0; done < size;) {
        const ssize_t n = write(fd, data + done, size - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

#endif

int WriteWholeFile(const std::string& path, std::string_view bytes)
{
    const std::string temporary = path + ".part";
#ifdef _WIN32
    // By their Unicode names, as every file the tool opens.
    std::wstring wideTemporary, widePath;
    if (!Utf16(temporary.data(), static_cast<int>(temporary.size()), wideTemporary) ||
        !Utf16(path.data(), static_cast<int>(path.size()), widePath))
        return EINVAL;
    const int fd = _wopen(wideTemporary.c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY,
                          _S_IREAD | _S_IWRITE);
#else
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
#endif
    if (fd < 0) return errno;
    int error = WriteAll(fd, bytes.data(), bytes.size());
#ifdef _WIN32
    if (!error && _commit(fd) != 0) error = errno;
    if (_close(fd) != 0 && !error) error = errno;
    if (!error && !MoveFileExW(wideTemporary.c_str(), widePath.c_str(),
                               MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        error = EACCES;
    if (error) _wremove(wideTemporary.c_str());
#else
    if (!error && fsync(fd) != 0) error = errno;
    if (close(fd) != 0 && !error) error = errno;
    if (!error && rename(temporary.c_str(), path.c_str()) != 0) error = errno;
    if (error) std::remove(temporary.c_str());
#endif
    return error;
}

unsigned Processors()
{
#ifdef __linux__
    // taskset and a container's CPU set give fewer than the machine has.
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        const int count = CPU_COUNT(&set);
        if (count > 0) return static_cast<unsigned>(count);
    }
#endif
    return std::max(1u, std::thread::hardware_concurrency());
}

std::string EphemerisFolder()
{
#ifdef _WIN32
    wchar_t wide[MAX_PATH * 4];
    const DWORD n = GetModuleFileNameW(nullptr, wide, static_cast<DWORD>(std::size(wide)));
    if (n == 0 || n >= std::size(wide)) return {};
    const int bytes =
        WideCharToMultiByte(CP_UTF8, 0, wide, static_cast<int>(n), nullptr, 0, nullptr, nullptr);
    std::string path(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, static_cast<int>(n), path.data(), bytes, nullptr,
                        nullptr);
    const std::size_t slash = path.find_last_of("\\/");
    return (slash == std::string::npos ? std::string(".") : path.substr(0, slash)) + "\\ephe";
#else
    return {};
#endif
}

namespace {

bool Separator(char c)
{
#ifdef _WIN32
    return c == '/' || c == '\\';
#else
    return c == '/';
#endif
}

// Where the path's first name after its root starts: past "/" on POSIX;
// past "C:", "\", "C:\" or "\\server\share\" on Windows.
std::size_t RootLength(const std::string& path)
{
    std::size_t at = 0;
#ifdef _WIN32
    if (path.size() >= 2 && Separator(path[0]) && Separator(path[1])) {
        // \\server\share, or \\?\C: before a long name: the share and the
        // server are no folders to make.
        at = 2;
        for (int names = 0; names < 2 && at < path.size(); ++names) {
            while (at < path.size() && !Separator(path[at])) ++at;
            if (names == 0 && path.compare(2, at - 2, "?") == 0) {
                ++at;
                if (at + 1 < path.size() && path[at + 1] == ':') at += 2;
                break;
            }
            if (names == 0) ++at;
        }
    } else if (path.size() >= 2 && path[1] == ':') {
        at = 2;
    }
#endif
    while (at < path.size() && Separator(path[at])) ++at;
    return at;
}

enum class Kind { Missing, Folder, Other };

// What the path names; errno tells why when it cannot be told.
std::optional<Kind> KindOf(const std::string& path)
{
#ifdef _WIN32
    std::wstring name;
    if (!Utf16(path.data(), static_cast<int>(path.size()), name)) {
        errno = EINVAL;
        return std::nullopt;
    }
    struct _stat64 st {};
    if (_wstat64(name.c_str(), &st) != 0)
        return errno == ENOENT ? std::optional(Kind::Missing) : std::nullopt;
    return (st.st_mode & _S_IFDIR) ? Kind::Folder : Kind::Other;
#else
    struct stat st {};
    if (stat(path.c_str(), &st) != 0)
        return errno == ENOENT ? std::optional(Kind::Missing) : std::nullopt;
    return S_ISDIR(st.st_mode) ? Kind::Folder : Kind::Other;
#endif
}

// 0, or the errno of the failure.
int MakeOneFolder(const std::string& path)
{
#ifdef _WIN32
    std::wstring name;
    if (!Utf16(path.data(), static_cast<int>(path.size()), name)) return EINVAL;
    return _wmkdir(name.c_str()) == 0 ? 0 : errno;
#else
    return mkdir(path.c_str(), 0777) == 0 ? 0 : errno;
#endif
}

}  // namespace

std::string WithoutTrailingSeparators(std::string path)
{
    const std::size_t root = RootLength(path);
    while (path.size() > std::max<std::size_t>(root, 1) && Separator(path.back())) path.pop_back();
    return path;
}

std::string MakeFolders(const std::string& given)
{
    const std::string path = WithoutTrailingSeparators(given);
    // Each folder from the root down: the path up to each separator, and
    // the whole.
    for (std::size_t at = RootLength(path); at <= path.size(); ++at) {
        if (at < path.size() && !Separator(path[at])) continue;
        if (at > 0 && at < path.size() && Separator(path[at - 1])) continue;  // a//b
        const std::string folder = path.substr(0, at);
        std::optional<Kind> kind = KindOf(folder);
        if (kind == Kind::Missing) {
            const int error = MakeOneFolder(folder);
            // Made meanwhile by another program: taken as it stands.
            kind = error == EEXIST ? KindOf(folder) : std::nullopt;
            if (error == 0) continue;
            if (!kind) return "cannot make the folder " + folder + ": " + std::strerror(error);
        }
        if (!kind) return "cannot look at " + folder + ": " + std::strerror(errno);
        if (*kind == Kind::Other) return folder + " is a file, not a folder";
    }
    return {};
}

bool IsFolder(int fd)
{
    struct stat st {};
    return fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace tohlu::sheet
