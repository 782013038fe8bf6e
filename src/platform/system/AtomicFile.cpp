#include "platform/system/AtomicFile.h"

#include "runtime/TextError.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform::system {

namespace {

std::string reason(const std::string& what, const std::string& path, int err) {
    return "Could not write file " + path + ": " + what + " (" + std::strerror(err) + ")";
}

bool writeAll(int fd, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) errno = EIO;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// The rename is only durable once the folder's own entry list is on disk.
void syncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

std::string baseName(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string tempPrefix(const std::string& path) { return std::string(".").append(baseName(path)).append(".tmp-"); }

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Whether the name still leads to the file open as fd.
bool stillNamed(int fd, const std::string& name) {
    struct stat open {}, named {};
    return ::fstat(fd, &open) == 0 && ::lstat(name.c_str(), &named) == 0 && sameFile(open, named);
}

// A temporary file of ours, locked by its writer, or made a moment ago and not
// locked yet (mkostemp and flock are two steps). Gives the locked descriptor.
int createLockedTemp(const std::string& pattern, std::string& tempPath) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        std::vector<char> temp(pattern.begin(), pattern.end());
        temp.push_back('\0');
        int fd = ::mkostemp(temp.data(), O_CLOEXEC);
        if (fd < 0) return -1;
        tempPath = temp.data();
        // Another process clearing stale files may have taken it before the lock: make another.
        if (::flock(fd, LOCK_EX) == 0 && stillNamed(fd, tempPath)) return fd;
        ::close(fd);
    }
    errno = EAGAIN;
    return -1;
}

} // namespace

void AtomicFile::removeStaleTemporaries(const std::string& path) {
    std::string folder = folderOf(path);
    std::string prefix = tempPrefix(path);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    std::vector<std::string> stale;
    while (const dirent* e = ::readdir(dir)) {
        std::string name = e->d_name;
        if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0) stale.push_back(name);
    }
    ::closedir(dir);
    for (const std::string& name : stale) {
        std::string full = folder + "/" + name;
        int fd = ::open(full.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0) continue;
        // A writer holds its lock until the rename; a lock we can take has no writer left.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && stillNamed(fd, full)) ::unlink(full.c_str());
        ::close(fd);
    }
}

std::string AtomicFile::folderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

void AtomicFile::write(const std::string& path, std::string_view bytes) {
    std::string folder = folderOf(path);
    removeStaleTemporaries(path);
    std::string tempPath;
    int fd = createLockedTemp(folder + "/" + tempPrefix(path) + "XXXXXX", tempPath);
    if (fd < 0) throw rt::TextError(reason("cannot create a temporary file", path, errno));

    auto fail = [&](const char* what) {
        int err = errno;
        if (fd >= 0) ::close(fd);
        ::unlink(tempPath.c_str());
        throw rt::TextError(reason(what, path, err));
    };
    // mkstemp makes the file private; keep the old file's mode, or an ordinary one.
    struct stat old {};
    mode_t mode = ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
    if (::fchmod(fd, mode) != 0) fail("cannot set permissions");
    if (!writeAll(fd, bytes)) fail("write failed");
    if (::fsync(fd) != 0) fail("sync failed");
    // Still locked while renamed, so no clean-up can take the file from under us.
    if (::rename(tempPath.c_str(), path.c_str()) != 0) fail("rename failed");
    ::close(fd);
    syncFolder(folder);
}

} // namespace platform::system
