/*
 * Checks file access and path rules against real files in a temporary directory. Writing is
 * expected to be all or nothing: after a replaced, failed or formerly killed write, the target
 * holds one whole text and the listing shows no other file. Failures arrive as a TextError, and
 * fileErrorOf hands its text to the checks. Some tests change the working directory, the
 * environment or a process limit, and put it back because later tests run in the same process.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/system/FileSystem.h"
#include "runtime/TextError.h"
#include "TestTempDir.h"

using platform::system::FileSystem;

namespace {

class FileSystemTest : public ::testing::Test {
protected:
    std::string path(const std::string& name) const { return (root_ / name).string(); }

    TestTempDir tmp_{"fs-test"};
    // Must stay below tmp_, because members are initialised in the order of their declaration.
    std::filesystem::path root_ = tmp_.path();
};

// An empty result means that f threw no TextError; other exceptions pass through.
std::string fileErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const rt::TextError& e) {
        return e.what();
    }
    return "";
}

}  // namespace

TEST_F(FileSystemTest, WriteReplacesTheFileAndLeavesNoTemporary) {
    FileSystem::writeText(path("a.txt"), "old");
    FileSystem::writeText(path("a.txt"), "new");
    EXPECT_EQ(FileSystem::readText(path("a.txt")), "new");
    EXPECT_EQ(FileSystem::readDirectory(root_.string()), std::vector<std::string>{"a.txt"});
}

TEST_F(FileSystemTest, BinaryBytesRoundTrip) {
    // Zeros, line end bytes and 255 are values that text handling could cut off or change.
    const uint8_t data[] = {0, 255, 10, 13, 0};
    FileSystem::writeBytes(path("b.bin"), data, sizeof data);
    auto bytes = FileSystem::readBytes(path("b.bin"));
    EXPECT_EQ(bytes->bytes(), std::vector<uint8_t>(data, data + sizeof data));
    EXPECT_EQ(bytes->position(), 0u);
}

TEST_F(FileSystemTest, FailuresNameTheFile) {
    std::string missing = path("missing.txt");
    EXPECT_NE(fileErrorOf([&] { FileSystem::readBytes(missing); }).find(missing), std::string::npos);
    // The OrNull forms report the same missing file by an empty result instead of throwing.
    EXPECT_EQ(FileSystem::readBytesOrNull(missing), nullptr);
    EXPECT_FALSE(FileSystem::readTextOrNull(missing).has_value());
    std::string inMissingFolder = path("no/such/folder/x.txt");
    EXPECT_NE(fileErrorOf([&] { FileSystem::writeText(inMissingFolder, "x"); }).find(inMissingFolder), std::string::npos);
    EXPECT_NE(fileErrorOf([&] { FileSystem::readBytes(root_.string()); }).find("folder"), std::string::npos);
    EXPECT_THROW(FileSystem::modificationTime(missing), rt::TextError);
}

TEST_F(FileSystemTest, FailedWriteKeepsTheOldFileAndLeavesNoTemporary) {
    FileSystem::writeText(path("keep.txt"), "precious");
    // A file size limit makes the write of the longer text fail half way.
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    // A write over the limit raises SIGXFSZ, which by default ends the process. With the signal
    // ignored, the write returns an error instead.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered, since an ordinary process can't raise its hard limit again.
    small.rlim_cur = 8;
    ::setrlimit(RLIMIT_FSIZE, &small);
    // fileErrorOf catches the TextError, so the lines that restore the limit and the handler still
    // run. The checks wait until after them, as output written under the limit could fail too.
    std::string error = fileErrorOf([&] { FileSystem::writeText(path("keep.txt"), "lost? this is longer than eight bytes"); });
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_NE(error.find(path("keep.txt")), std::string::npos) << error;
    EXPECT_EQ(FileSystem::readText(path("keep.txt")), "precious");
    EXPECT_EQ(FileSystem::readDirectory(root_.string()), std::vector<std::string>{"keep.txt"});
}

TEST_F(FileSystemTest, TemporaryOfAKilledWriteGoesWithTheNextWrite) {
    // What a write killed before its rename leaves: a temporary file that no writer holds.
    std::ofstream(path(".a.txt.tmp-Xy12Zq")) << "half";
    // Writing a.txt must also clear away the leftover, whose name is built from the same file
    // name.
    FileSystem::writeText(path("a.txt"), "whole");
    EXPECT_EQ(FileSystem::readText(path("a.txt")), "whole");
    EXPECT_EQ(FileSystem::readDirectory(root_.string()), std::vector<std::string>{"a.txt"});
}

TEST_F(FileSystemTest, CreateDirectoryMakesParentsAndListingIsSorted) {
    FileSystem::createDirectory(path("x/y/z"));
    FileSystem::createDirectory(path("x/y/z"));  // existing is fine
    EXPECT_TRUE(FileSystem::isDirectory(path("x/y/z")));
    FileSystem::writeText(path("x/b"), "");
    FileSystem::writeText(path("x/a"), "");
    // Written as b, then a, so the order shows the sorting. Folders are listed by name, and their
    // content, here z, is left out.
    EXPECT_EQ(FileSystem::readDirectory(path("x")), (std::vector<std::string>{"a", "b", "y"}));
    FileSystem::deleteFile(path("x/a"));
    EXPECT_FALSE(FileSystem::exists(path("x/a")));
    EXPECT_THROW(FileSystem::deleteFile(path("x/a")), rt::TextError);
}

TEST_F(FileSystemTest, ModificationTimeIsInMillisecondsAndGrows) {
    FileSystem::writeText(path("m"), "1");
    double first = FileSystem::modificationTime(path("m"));
    EXPECT_GT(first, 1.5e12);  // after 2017, in ms
    // Moves the file's time ahead instead of waiting three seconds.
    std::filesystem::last_write_time(path("m"), std::filesystem::last_write_time(path("m")) + std::chrono::seconds(3));
    EXPECT_NEAR(FileSystem::modificationTime(path("m")) - first, 3000.0, 1.0);
}

TEST_F(FileSystemTest, WorkingDirectoryAndFullPaths) {
    std::string saved = FileSystem::workingDirectory();
    FileSystem::setWorkingDirectory(root_.string());
    // None of these folders exists, so the path must be worked out without looking them up.
    EXPECT_EQ(FileSystem::fullPath("a/../b/./c"), root_.string() + "/b/c");
    EXPECT_EQ(FileSystem::fullPath("manifest"), root_.string() + "/manifest");
    FileSystem::setWorkingDirectory(saved);
    // A refused change must leave the working directory alone, as the next line checks.
    EXPECT_THROW(FileSystem::setWorkingDirectory(path("nope")), rt::TextError);
    EXPECT_EQ(FileSystem::workingDirectory(), saved);
    EXPECT_TRUE(FileSystem::exists(FileSystem::executablePath()));
    EXPECT_EQ(FileSystem::directory("a/b/c.png"), "a/b");
    EXPECT_EQ(FileSystem::directory("c.png"), "");
}

TEST(FileSystemPathTest, SafeRelativePaths) {
    // Whole path parts count, not the text: a..b is an ordinary name, while a/../../x goes one
    // step down and two up. The path a/.. is refused although it doesn't climb above its start,
    // and so is the one with backslashes.
    const std::pair<const char*, bool> cases[] = {
        {"assets/data/game.xml", true}, {"a..b/c", true},     {"./x", true},
        {"", false},                    {"/etc/passwd", false}, {"../x", false},
        {"a/../../x", false},           {"a/..", false},        {"a\\..\\x", false},
    };
    for (const auto& [p, safe] : cases) EXPECT_EQ(FileSystem::isSafeRelativePath(p), safe) << p;
    // The length is needed because a plain literal would end at the zero byte and be tested as
    // "a".
    EXPECT_FALSE(FileSystem::isSafeRelativePath(std::string("a\0b", 3)));
}

TEST(FileSystemPathTest, StorageDirectoryFollowsXdgDataHome) {
    const char* savedXdg = std::getenv("XDG_DATA_HOME");
    // A copy is kept because the pointer from getenv may no longer be valid once setenv or
    // unsetenv has run.
    std::string keep = savedXdg ? savedXdg : "";
    ::setenv("XDG_DATA_HOME", "/tmp/xdg", 1);
    EXPECT_EQ(FileSystem::defaultStorageDirectory("Brevant", "WheelgustDEMO"), "/tmp/xdg/Brevant/WheelgustDEMO");
    ::setenv("XDG_DATA_HOME", "relative/is/ignored", 1);
    std::string home = std::getenv("HOME") ? std::getenv("HOME") : ".";
    // A relative value counts as unset: both lead to .local/share under the home folder.
    EXPECT_EQ(FileSystem::defaultStorageDirectory("C", "F"), home + "/.local/share/C/F");
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(FileSystem::defaultStorageDirectory("C", "F"), home + "/.local/share/C/F");
    // The old pointer serves here just to tell whether the variable was set. If it wasn't, the
    // unsetenv above has already restored that state.
    if (savedXdg) ::setenv("XDG_DATA_HOME", keep.c_str(), 1);
}
