/*
 * Runs the file helpers against real files in a temporary directory: text and image reading, PNG
 * and text saving, line appending and path splitting, then a few value tests and calls by name.
 * The fixture makes assets/data under a fresh root and moves the process there, because the
 * helpers resolve their paths from the working directory. Tests lay files down with put, call a
 * helper, and compare the bytes on disk, the flag handed to the callback and the text printed to
 * stdout.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>

#include "DataUtils.h"
#include "ExtraUtils.h"
#include "FileSave.h"
#include "RootClasses.h"
#include "com/brevant/EngineClasses.h"
#include "platform/media/BitmapData.h"
#include "platform/system/FileSystem.h"
#include "runtime/Array.h"
#include "runtime/Reflect.h"
#include "TestTempDir.h"

using platform::media::BitmapData;
using platform::system::FileSystem;
namespace fs = std::filesystem;

namespace {

// Runs each test in a fresh working directory, the way the game runs beside its data.
class DataFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = FileSystem::workingDirectory();
        fs::create_directories(root_ + "/assets/data");
        FileSystem::setWorkingDirectory(root_);
    }
    void TearDown() override {
        FileSystem::setWorkingDirectory(previous_);
    }
    // Takes a path relative to the root, not to assets/data, so a test can also place files
    // outside the data folder. Binary mode keeps line ends as given, and the unnamed stream closes
    // at the end of its statement, so the bytes are on disk when put returns.
    void put(const std::string& rel, const std::string& bytes) {
        fs::create_directories(fs::path(root_ + "/" + rel).parent_path());
        std::ofstream(root_ + "/" + rel, std::ios::binary) << bytes;
    }
    std::string read(const std::string& rel) {
        std::ifstream in(root_ + "/" + rel, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Calls back with the success flag it is given.
    rt::Function recorder(std::vector<bool>& into) {
        // The vector is captured by reference and must outlive the callback. Comparing it with a
        // one-element list checks both the flag and that the callback ran exactly once.
        return rt::Function([&into](const rt::Args& a) {
            into.push_back(a.at(0).toFlag());
            return rt::Dynamic();
        });
    }
    // Must stay declared above root_, whose initialiser reads it; members are built in the order
    // they are declared.
    TestTempDir tmp_{"wg-datafiles"};
    std::string previous_, root_ = tmp_.str();
};

// Returns what run prints to stdout. GoogleTest allows one stdout capture at a time, so run must
// not start another.
std::string dataCaptured(const std::function<void()>& run) {
    ::testing::internal::CaptureStdout();
    run();
    return ::testing::internal::GetCapturedStdout();
}

// Both two-character ends and a lone \n become one \r, and a \r already alone stays. The second
// case fixes the order: in "a\r\n\r\nb", taking \n\r pairs first would leave three returns instead
// of two.
TEST_F(DataFilesTest, TextLineEndsBecomeSingleCarriageReturns) {
    struct Case {
        std::string content, expected;
    } cases[] = {
        {"a\r\nb\nc\n\rd", "a\rb\rc\rd"},
        {"a\r\n\r\nb", "a\r\rb"},
        {"x\ny\n", "x\ry\r"},
        {"x\n\ry\n\r", "x\ry\r"},
        {"lone\rcr", "lone\rcr"},
        {"", ""},
    };
    for (const auto& c : cases) {
        put("assets/data/t.txt", c.content);
        EXPECT_EQ(DataUtils::getTextData("t.txt"), c.expected) << c.content;
    }
}

TEST_F(DataFilesTest, MissingFilesGiveEmptyTextOrOnePixelWithOneTrace) {
    // Starts as "x" so that the empty text below can only have come from the call.
    std::string text = "x";
    std::string out = dataCaptured([&] { text = DataUtils::getTextData("none.txt"); });
    EXPECT_EQ(text, "");
    EXPECT_NE(out.find("ERROR: File does not exist at: " + fs::path(root_).string() + "/assets/data/none.txt"),
              std::string::npos)
        << out;
    // One newline in the output means one trace line.
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1);

    std::shared_ptr<BitmapData> image;
    out = dataCaptured([&] { image = DataUtils::getImageData("none.png"); });
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 1);
    EXPECT_EQ(image->height(), 1);
    EXPECT_NE(out.find("ERROR: File does not exist at: "), std::string::npos);
}

TEST_F(DataFilesTest, UndecodableOrHugeImagesFallBackToOnePixel) {
    // A valid signature and header claiming 100000 x 100000 pixels, then nothing.
    std::string huge("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\x01\x86\xa0\0\x01\x86\xa0\x08\x06\0\0\0", 29);
    struct Case {
        const char* name;
        std::string bytes;
        const char* trace;
    } cases[] = {
        {"junk.png", "not a picture", "ERROR: File does not exist at: assets/data/junk.png"},
        {"cut.png", std::string("\x89PNG\r\n\x1a\n", 8), "ERROR: File does not exist at: assets/data/cut.png"},
        {"huge.png", huge, "too large"},
    };
    for (const auto& c : cases) {
        put(std::string("assets/data/") + c.name, c.bytes);
        std::shared_ptr<BitmapData> image;
        std::string out = dataCaptured([&] { image = DataUtils::getImageData(c.name); });
        ASSERT_TRUE(image) << c.name;
        // A product of 1 holds only for a picture of 1 x 1, the same stand-by picture that a
        // missing file gives.
        EXPECT_EQ(image->width() * image->height(), 1) << c.name;
        EXPECT_NE(out.find(c.trace), std::string::npos) << c.name << ": " << out;
    }
}

// The name rules: an extension is kept in its own case, a missing one becomes .png, ':' and '?'
// are dropped, a backslash turns into a slash, and folders that do not exist yet are made. So
// "odd:na?me" is written as oddname.png.
TEST_F(DataFilesTest, SavePngRoundTripsAndNamesFollowTheRules) {
    auto image = BitmapData::create(3, 2, true, 0);
    image->setPixel32(0, 0, 0xFF112233);
    // One opaque pixel, one half-transparent and the rest clear, so the comparison below covers
    // alpha as well as colour.
    image->setPixel32(2, 1, 0x80FF00FF);
    struct Case {
        const char* given;
        const char* written;
    } cases[] = {{"menu/sk8er.png", "assets/data/menu/sk8er.png"},
                 {"a.PNG", "assets/data/a.PNG"},
                 {"b", "assets/data/b.png"},
                 {"odd:na?me", "assets/data/oddname.png"},
                 {"deep\\er/c", "assets/data/deep/er/c.png"}};
    for (const auto& c : cases) {
        std::vector<bool> done;
        FileSave::savePNG(c.given, image, recorder(done));
        EXPECT_EQ(done, std::vector<bool>{true}) << c.given;
        ASSERT_TRUE(fs::exists(root_ + "/" + c.written)) << c.written;
        // Cuts off "assets/data/", 12 characters, because getImageData puts that folder in front
        // itself.
        auto back = DataUtils::getImageData(std::string(c.written).substr(12));
        ASSERT_EQ(back->width(), 3);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) EXPECT_EQ(back->getPixel32(x, y), image->getPixel32(x, y)) << c.given;
    }
}

// The names try to leave the data folder by parent steps, by backslashes and by an absolute path;
// the empty name and "dir/.." come out as the folder itself. Each must report false once and print
// an error.
TEST_F(DataFilesTest, WritesOutsideTheDataFolderAreRefused) {
    // Lies in the root, two levels above assets/data, exactly where "../../secret.txt" would land.
    put("secret.txt", "keep");
    for (std::string name : {"../../secret.txt", "../secret.txt", "a/../../../secret.txt", "..\\..\\secret.txt",
                             "/tmp/wg-escape.txt", "", "dir/.."}) {
        std::vector<bool> done;
        std::string out = dataCaptured([&] { FileSave::saveText(name, "overwritten", recorder(done)); });
        EXPECT_EQ(done, std::vector<bool>{false}) << name;
        EXPECT_NE(out.find("ERROR: "), std::string::npos) << name;
    }
    EXPECT_EQ(read("secret.txt"), "keep");
    EXPECT_FALSE(fs::exists("/tmp/wg-escape.txt"));
}

TEST_F(DataFilesTest, FailedWriteLeavesTheOldFileWhole) {
    // Written before the limit drops, since its 4096 bytes are themselves above 1024. The old text
    // is all 'o' and the new all 'n', so a partial overwrite would show.
    std::string old(4096, 'o');
    put("assets/data/sheet.png", old);
    // Files may grow to 1 kB only: the write of a larger text breaks off midway.
    struct rlimit saved {};
    getrlimit(RLIMIT_FSIZE, &saved);
    // By default SIGXFSZ ends the process when a write passes the limit; ignored, it lets the
    // write fail with an error that the code under test can report.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Only the soft limit is lowered. The hard one stays, so the process may raise the soft limit
    // again without privileges.
    small.rlim_cur = 1024;
    setrlimit(RLIMIT_FSIZE, &small);
    std::vector<bool> done;
    std::string out = dataCaptured([&] { FileSave::saveText("sheet.png", std::string(100000, 'n'), recorder(done)); });
    // Limit and handler belong to the whole process, so both go back before the checks.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(done, std::vector<bool>{false});
    EXPECT_NE(out.find("ERROR: "), std::string::npos);
    EXPECT_EQ(read("assets/data/sheet.png"), old);
    // The old file must also be the only one in the folder: a failed save may not leave a partial
    // or temporary file beside it.
    for (const auto& e : fs::directory_iterator(root_ + "/assets/data"))
        EXPECT_EQ(e.path().filename(), "sheet.png") << "left behind: " << e.path();
}

// The return goes before each line, not after it, so a new file begins with \r and the text ends
// without one.
TEST_F(DataFilesTest, AppendLineCreatesThenExtends) {
    dataCaptured([] { DataUtils::appendLine("log.txt", "one"); });
    EXPECT_EQ(read("assets/data/log.txt"), "\rone");
    DataUtils::appendLine("log.txt", "two");
    EXPECT_EQ(read("assets/data/log.txt"), "\rone\rtwo");
}

// Backslashes become slashes, repeated and leading slashes go, and characters such as < > | " * :
// ? are removed before the split at the last slash. So a\b\\c.txt gives folder a/b and file c.txt,
// and a path without a folder gives an empty one.
TEST_F(DataFilesTest, SubfoldCleansAndSplits) {
    struct Case {
        const char* path;
        const char* folder;
        const char* file;
    } cases[] = {{"/assets/data/menu/sk8er.png", "assets/data/menu", "sk8er.png"},
                 {"a\\b\\\\c.txt", "a/b", "c.txt"},
                 {"//x", "", "x"},
                 {"q<u>e|r\"y*:?.t", "", "query.t"}};
    for (const auto& c : cases) {
        auto [folder, file] = DataUtils::subfold(c.path);
        EXPECT_EQ(folder, c.folder) << c.path;
        EXPECT_EQ(file, c.file) << c.path;
    }
}

TEST_F(DataFilesTest, ValueTestsAndSpecialText) {
    EXPECT_TRUE(ExtraUtils::equalsOr(3, 1, 3));
    EXPECT_FALSE(ExtraUtils::equalsOr(2, 1, 3));
    EXPECT_TRUE(ExtraUtils::equalsOr("a", "b", "a"));
    EXPECT_TRUE(ExtraUtils::is("s", "String"));
    EXPECT_FALSE(ExtraUtils::is(1, "String"));
    EXPECT_TRUE(ExtraUtils::is(rt::Array::make(), "Array"));
    EXPECT_FALSE(ExtraUtils::is(rt::Array::make(), "Map"));
    EXPECT_TRUE(ExtraUtils::is(rt::Dynamic(rt::Ref<rt::Object>(BitmapData::create(1, 1))), "BitmapData"));
    // Starts true so that the false below is the call's own answer to a type name it does not
    // know.
    bool result = true;
    std::string out = dataCaptured([&] { result = ExtraUtils::is(1, "Number"); });
    EXPECT_FALSE(result);
    EXPECT_NE(out.find("ERROR: Type (Number) is not a valid type!"), std::string::npos);
    EXPECT_EQ(DataUtils::removeSpecial("ignored", 1), "abc\tdef");
    EXPECT_EQ(DataUtils::removeSpecial("", 0), "abc\ndef");
    EXPECT_EQ(DataUtils::removeSpecial("", 7), "abcdef");
}

TEST_F(DataFilesTest, ReachableByName) {
    // Registration has to come before findClass, which looks the class up by its name.
    com::brevant::registerEngineClasses();
    registerRootClasses();
    put("assets/data/n.txt", "1\n2");
    auto cls = rt::findClass("DataUtils");
    ASSERT_TRUE(cls);
    EXPECT_EQ(rt::callStatic(*cls, "getTextData", {"n.txt"}), rt::Dynamic("1\r2"));
    // By name the two parts arrive as an array, folder at 0 and file at 1, where the C++ call
    // gives a pair to unpack.
    auto parts = rt::callStatic(*cls, "subfold", {"a/b"}).array();
    ASSERT_TRUE(parts);
    EXPECT_EQ(parts->get(1), rt::Dynamic("b"));
    for (const char* name : {"FileSave", "ExtraUtils"}) EXPECT_TRUE(rt::findClass(name)) << name;
}

}  // namespace
