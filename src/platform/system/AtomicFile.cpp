#include "platform/system/AtomicFile.h"

#include "runtime/TextError.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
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

} // namespace

std::string AtomicFile::folderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

void AtomicFile::write(const std::string& path, std::string_view bytes) {
    std::string folder = folderOf(path);
    std::string pattern = folder + "/." + baseName(path) + ".tmp-XXXXXX";
    std::vector<char> temp(pattern.begin(), pattern.end());
    temp.push_back('\0');
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) throw rt::TextError(reason("cannot create a temporary file", path, errno));
    std::string tempPath(temp.data());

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
    int closed = ::close(fd);
    fd = -1;
    if (closed != 0) fail("close failed");
    if (::rename(tempPath.c_str(), path.c_str()) != 0) fail("rename failed");
    syncFolder(folder);
}

} // namespace platform::system
