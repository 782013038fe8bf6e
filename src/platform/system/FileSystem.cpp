/*
 * Wraps file and folder calls of the system and the standard library, turning failures into
 * rt::TextError. The text readers and writers are thin layers over the byte versions, and writing
 * ends in AtomicFile. The exists and isDirectory queries answer false on an error instead of
 * throwing, which lets the other methods use them as guards. The class holds no data, but
 * setWorkingDirectory changes where relative paths lead for the whole process.
 */
#include "platform/system/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/system/AtomicFile.h"
#include "runtime/TextError.h"

namespace fs = std::filesystem;

namespace platform::system {

namespace {

std::string errnoText() { return std::strerror(errno); }

[[noreturn]] void fail(const std::string& what, const std::string& path, const std::string& why) {
    throw rt::TextError(what + " \"" + path + "\": " + why);
}

}  // namespace

// Follows symbolic links, so a link whose target is gone counts as absent.
bool FileSystem::exists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::exists(path, ec);
}

bool FileSystem::isDirectory(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_directory(path, ec);
}

std::shared_ptr<ByteArray> FileSystem::readBytes(const std::string& path) {
    // Tested first because on Linux a folder can be opened for reading and fails only at the read
    // itself.
    if (isDirectory(path)) fail("Cannot read file", path, "it is a folder");
    std::ifstream in(path, std::ios::binary);
    if (!in) fail("Cannot read file", path, exists(path) ? errnoText() : "no such file");
    // Read in one go where the size is known (one byte more shows the end):
    // stream iterators, a byte at a time, cost more than decoding a picture.
    std::error_code ec;
    auto known = std::filesystem::file_size(path, ec);
    // A 10-byte file gets an 11-byte buffer: the first read returns 10 bytes and meets the end, so
    // one pass is enough. With no known size the buffer starts empty.
    std::vector<uint8_t> bytes(ec ? 0 : static_cast<size_t>(known) + 1);
    size_t got = 0;
    for (;;) {
        // Reached when the size was unknown or too small, as for /proc files that report 0: the
        // buffer goes from 1 byte to 65536, then doubles each time it fills.
        if (got == bytes.size()) bytes.resize(std::max<size_t>(bytes.size() * 2, 1 << 16));
        in.read(reinterpret_cast<char*>(bytes.data() + got), static_cast<std::streamsize>(bytes.size() - got));
        // The last read is usually short and sets the fail state, so its bytes must be counted
        // before the loop is left.
        got += static_cast<size_t>(in.gcount());
        if (!in) break;
    }
    // Reaching the end also stops the loop; only bad() marks a real read error.
    if (in.bad()) fail("Cannot read file", path, errnoText());
    bytes.resize(got);
    return std::make_shared<ByteArray>(std::move(bytes));
}

// Gives null for every rt::TextError from readBytes, so a folder or an unreadable file looks the
// same as a missing one.
std::shared_ptr<ByteArray> FileSystem::readBytesOrNull(const std::string& path) {
    try {
        return readBytes(path);
    } catch (const rt::TextError&) {
        return nullptr;
    }
}

std::string FileSystem::readText(const std::string& path) { return readBytes(path)->toString(); }

std::optional<std::string> FileSystem::readTextOrNull(const std::string& path) {
    auto bytes = readBytesOrNull(path);
    // An empty file still has a byte block and yields an empty string, which callers can tell from
    // no file.
    if (!bytes) return std::nullopt;
    return bytes->toString();
}

void FileSystem::writeBytes(const std::string& path, const uint8_t* data, std::size_t size) {
    if (path.empty()) throw rt::TextError("Cannot write a file with an empty path");
    // Refused here, before AtomicFile creates a temporary file beside the target.
    if (isDirectory(path)) fail("Cannot write file", path, "it is a folder");
    AtomicFile::write(path, std::string_view(reinterpret_cast<const char*>(data), size));
}

void FileSystem::writeBytes(const std::string& path, const ByteArray& bytes) {
    writeBytes(path, bytes.bytes().data(), bytes.length());
}

void FileSystem::writeText(const std::string& path, const std::string& text) {
    writeBytes(path, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// isDirectory follows links, so a link to a folder is refused too, while for a link to a file
// unlink removes the link and not its target.
void FileSystem::deleteFile(const std::string& path) {
    if (isDirectory(path)) fail("Cannot delete file", path, "it is a folder");
    if (::unlink(path.c_str()) != 0) fail("Cannot delete file", path, errnoText());
}

void FileSystem::createDirectory(const std::string& path) {
    if (path.empty() || isDirectory(path)) return;
    std::error_code ec;
    fs::create_directories(path, ec);
    // Another process may have created the folder in the meantime; the error counts only if there
    // is still no folder.
    if (ec && !isDirectory(path)) fail("Cannot create folder", path, ec.message());
}

std::vector<std::string> FileSystem::readDirectory(const std::string& path) {
    std::error_code ec;
    fs::directory_iterator it(path, ec);
    if (ec) fail("Cannot list folder", path, ec.message());
    std::vector<std::string> names;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) fail("Cannot list folder", path, ec.message());
        names.push_back(it->path().filename().string());
    }
    // The system lists entries in no fixed order, so sorting keeps the result the same from run to
    // run.
    std::sort(names.begin(), names.end());
    return names;
}

double FileSystem::modificationTime(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) fail("Cannot read the modification time of", path, errnoText());
    // Whole milliseconds only: 12 s and 345678901 ns give 12345.
    return static_cast<double>(st.st_mtim.tv_sec) * 1000.0 + static_cast<double>(st.st_mtim.tv_nsec / 1000000);
}

std::string FileSystem::fullPath(const std::string& path) {
    std::error_code ec;
    fs::path absolute = fs::absolute(path.empty() ? fs::path(".") : fs::path(path), ec);
    if (ec) fail("Cannot resolve path", path, ec.message());
    // Works on the text alone, without resolving symbolic links. In /w, the path "." becomes
    // "/w/." and then "/w/", and the step below drops the last slash; the root "/" keeps its own.
    std::string result = absolute.lexically_normal().string();
    if (result.size() > 1 && result.back() == '/') result.pop_back();
    return result;
}

// Unlike AtomicFile::folderOf, gives "" rather than "." for a bare name; "/a" gives "/".
std::string FileSystem::directory(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return "";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string FileSystem::executablePath() {
    std::error_code ec;
    // Linux keeps this link to the running program's file, so the answer does not depend on the
    // working directory or on how the program was started.
    fs::path p = fs::read_symlink("/proc/self/exe", ec);
    if (ec) throw rt::TextError("Cannot find the executable's path: " + ec.message());
    return p.string();
}

std::string FileSystem::workingDirectory() {
    std::error_code ec;
    fs::path p = fs::current_path(ec);
    if (ec) throw rt::TextError("Cannot read the working directory: " + ec.message());
    return p.string();
}

void FileSystem::setWorkingDirectory(const std::string& path) {
    if (path.empty() || ::chdir(path.c_str()) != 0) {
        fail("Cannot change the working directory to", path, path.empty() ? "empty path" : errnoText());
    }
}

// Compares whole components, split at both slash and backslash: "a/../b" and "a\\..\\b" are
// refused, while "a..b" and "..." pass.
bool FileSystem::isSafeRelativePath(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.find('\0') != std::string::npos) return false;
    std::size_t start = 0;
    // The last component ends at path.size(), which sets start one past it and stops the loop, so
    // a closing ".." is still tested.
    while (start <= path.size()) {
        std::size_t end = path.find_first_of("/\\", start);
        if (end == std::string::npos) end = path.size();
        if (path.compare(start, end - start, "..") == 0 && end - start == 2) return false;
        start = end + 1;
    }
    return true;
}

// Only builds the path; no folder is created. With HOME at /home/u and no XDG_DATA_HOME, "c" and
// "f" give /home/u/.local/share/c/f.
std::string FileSystem::defaultStorageDirectory(const std::string& company, const std::string& file) {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    std::string base;
    // The XDG rules say a relative value is invalid and must be ignored.
    if (xdg && xdg[0] == '/') {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        // An unset or empty HOME falls back to the working directory.
        base = std::string(home && home[0] ? home : ".") + "/.local/share";
    }
    return base + "/" + company + "/" + file;
}

}  // namespace platform::system
