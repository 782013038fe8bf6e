/*
 * Checks how Assets finds an asset by its ID, with libraries held in memory in place of files. An
 * ID with a prefix, such as "other:a.txt", goes to the library registered under that name, and one
 * without goes to "default". The registry is shared by the whole process, so the fixture registers
 * a new library before each test and clears the registry after it. Failed lookups are expected to
 * give null and a message on standard output.
 */
#include <gtest/gtest.h>

#include <map>

#include "platform/system/Assets.h"
#include "runtime/TextError.h"

using platform::system::AssetLibrary;
using platform::system::Assets;
using platform::system::AssetType;
using platform::system::ByteArray;

namespace {

// A library of texts held in memory, counting its reads and polls.
class MemoryLibrary : public AssetLibrary {
public:
    std::map<std::string, std::pair<AssetType, std::string>> assets;
    int reads = 0;
    int polls = 0;

    // No kind, or BINARY, accepts whatever is stored. Otherwise the types must match, except that
    // TEXT also accepts a BINARY asset: b.bin passes as TEXT, while pic.png, an IMAGE, doesn't.
    bool exists(const std::string& id, Kind kind) const override {
        auto it = assets.find(id);
        if (it == assets.end()) return false;
        return !kind || *kind == AssetType::BINARY || *kind == it->second.first ||
               (*kind == AssetType::TEXT && it->second.first == AssetType::BINARY);
    }
    std::shared_ptr<ByteArray> getBytes(const std::string& id) override {
        ++reads;
        const std::string& text = assets.at(id).second;
        // The text "!" marks an asset that exists but can't be read, so a test can reach a failure
        // that comes after the lookup.
        if (text == "!") throw rt::TextError("Cannot read file \"" + id + "\": broken");
        return std::make_shared<ByteArray>(text);
    }
    void poll() override { ++polls; }
};

class AssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        library_ = std::make_shared<MemoryLibrary>();
        library_->assets["a.txt"] = {AssetType::TEXT, "alpha"};
        library_->assets["b.bin"] = {AssetType::BINARY, "beta"};
        library_->assets["pic.png"] = {AssetType::IMAGE, "not really"};
        library_->assets["bad"] = {AssetType::TEXT, "!"};
        Assets::registerLibrary("default", library_);
    }
    void TearDown() override { Assets::unregisterAll(); }

    std::shared_ptr<MemoryLibrary> library_;
};

}  // namespace

TEST_F(AssetsTest, TextAndBytesComeFromTheDefaultLibrary) {
    EXPECT_EQ(Assets::getText("a.txt"), "alpha");
    EXPECT_EQ(Assets::getText("b.bin"), "beta");  // a binary asset may be read as text
    EXPECT_EQ(Assets::getBytes("pic.png")->toString(), "not really");
    EXPECT_TRUE(Assets::exists("a.txt", AssetType::TEXT));
    EXPECT_FALSE(Assets::exists("pic.png", AssetType::TEXT));
}

TEST_F(AssetsTest, MissingOrBrokenAssetsAreTracedAndNull) {
    testing::internal::CaptureStdout();
    // Four ways to fail follow: wrong type, unknown ID, failed read and unknown library.
    EXPECT_FALSE(Assets::getText("pic.png").has_value());
    EXPECT_FALSE(Assets::getText("nothing").has_value());
    EXPECT_FALSE(Assets::getText("bad").has_value());
    EXPECT_EQ(Assets::getBytes("other:a.txt"), nullptr);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("There is no TEXT asset with an ID of \"nothing\""), std::string::npos);
    EXPECT_NE(out.find("broken"), std::string::npos);
    EXPECT_NE(out.find("no asset library"), std::string::npos);
}

TEST_F(AssetsTest, LibrariesAreFoundByPrefixAndPolledOncePerCall) {
    auto other = std::make_shared<MemoryLibrary>();
    other->assets["a.txt"] = {AssetType::TEXT, "other alpha"};
    Assets::registerLibrary("other", other);
    EXPECT_EQ(Assets::getText("other:a.txt"), "other alpha");
    Assets::pollLibraries();
    Assets::pollLibraries();
    // Two calls leave each counter at 2, so no library is skipped or polled twice in a call.
    EXPECT_EQ(library_->polls, 2);
    EXPECT_EQ(other->polls, 2);
    EXPECT_EQ(Assets::getLibrary("other"), other);
    // The test sets no callback itself; it expects Assets to have attached one.
    EXPECT_TRUE(library_->eventCallback != nullptr);
}
