/*
 * Runs DefaultAssetLibrary against a temporary game folder: a test writes files and a manifest,
 * builds the library, which reads the manifest as it is constructed, and then asks for assets
 * directly, by callback or by name. Callback requests go through a queue, a worker thread and the
 * loading and loaded counters, which are static and so shared by all libraries in the process.
 * Answers arrive only while the main thread calls __poll, so the tests poll in a bounded loop. A
 * further poll, once everything is handed over, stops the worker and leaves the next test a clean
 * start.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <unistd.h>

#include "DefaultAssetLibrary.h"
#include "com/brevant/graphics/fonts/BitmapFont.h"
#include "com/brevant/graphics/fonts/Label.h"
#include "platform/media/BitmapData.h"
#include "platform/media/PngCodec.h"
#include "platform/backend/Application.h"
#include "platform/system/Assets.h"
#include "platform/system/AssetType.h"
#include "platform/system/FileSystem.h"
#include "platform/system/FrameClock.h"
#include "platform/system/System.h"
#include "platform/system/Timer.h"
#include "runtime/AnonObject.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Reflect.h"
#include "runtime/Serializer.h"
#include "TestTempDir.h"
#include "runtime/TextError.h"

using platform::system::AssetType;

namespace {

namespace fs = std::filesystem;

// A game folder of its own with a manifest written from (id, path, type) records.
class AssetLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(dir_ / "assets");
    }
    // Arguments, timers and the clock belong to the process, not to a library. Without this reset
    // the virtual clock and the -livereload argument of one test would carry over into the next.
    void TearDown() override {
        platform::system::System::setArgs({});
        platform::system::Timer::stopAll();
        platform::system::FrameClock::useRealClock();
    }

    // The stream is a temporary, so the file is flushed and closed when the statement ends and can
    // be read straight away. The parent folder must already exist, since a stream does not create
    // it.
    void writeFile(const std::string& name, const std::string& text) {
        std::ofstream(dir_ / name, std::ios::binary) << text;
    }
    // Each record needs its three texts in the order id, path, type. The list keeps the order of
    // the records, which matters when an id occurs twice.
    void writeManifest(const std::vector<std::vector<std::string>>& records) {
        auto list = rt::Array::make();
        for (const auto& r : records)
            list->push(rt::AnonObject::make({{"id", r[0]}, {"path", r[1]}, {"type", r[2]}}));
        writeFile("manifest", rt::Serializer::run(list));
    }
    // The manifest is read during construction, so it must be written before this call. Each call
    // gives a new library that sees the folder as it is at that moment.
    std::shared_ptr<DefaultAssetLibrary> library() { return std::make_shared<DefaultAssetLibrary>(dir_.string()); }

    // Must stay declared before dir_, which is initialised from it. Members are built in
    // declaration order.
    TestTempDir tmp_{"assets"};
    fs::path dir_ = tmp_.path();
};

// None of the listed files is written, so the answers come from the manifest alone. BINARY accepts
// each of the five kinds, SOUND and MUSIC stand in for each other, TEXT also accepts BINARY, and
// IMAGE accepts only itself. Leaving the kind out asks only whether the id is known.
TEST_F(AssetLibraryTest, ExistsRulesByKind) {
    writeManifest({{"bin", "assets/b", "BINARY"}, {"img", "assets/i.png", "IMAGE"}, {"mus", "assets/m.ogg", "MUSIC"},
                   {"snd", "assets/s.ogg", "SOUND"}, {"txt", "assets/t.xml", "TEXT"}});
    auto lib = library();
    struct Case {
        const char* id;
        std::optional<AssetType> kind;
        bool exists;
    } cases[] = {
        {"bin", AssetType::TEXT, true},    {"img", AssetType::TEXT, false},  {"mus", AssetType::SOUND, true},
        {"snd", AssetType::MUSIC, true},   {"txt", AssetType::BINARY, true}, {"img", AssetType::BINARY, true},
        {"img", std::nullopt, true},       {"img", AssetType::IMAGE, true},  {"txt", AssetType::IMAGE, false},
        {"bin", AssetType::IMAGE, false},  {"none", std::nullopt, false},    {"none", AssetType::BINARY, false},
        {"mus", AssetType::TEXT, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lib->exists(c.id, c.kind), c.exists)
            << c.id << " as " << (c.kind ? platform::system::assetTypeName(*c.kind) : "any");
    EXPECT_EQ(lib->list(std::nullopt).size(), 5u);
    EXPECT_EQ(lib->list(AssetType::BINARY).size(), 5u);
    EXPECT_EQ(lib->list(AssetType::IMAGE), std::vector<std::string>{"img"});
}

// The second record replaces the path of the first, so the text is that of two.txt. The id still
// exists as TEXT although its last type is BINARY, because a binary asset may be read as text.
TEST_F(AssetLibraryTest, LaterRecordWinsAndFilesAreReadRelativeToTheFolder) {
    writeFile("assets/one.txt", "first");
    writeFile("assets/two.txt", "second");
    writeManifest({{"t", "assets/one.txt", "TEXT"}, {"t", "assets/two.txt", "BINARY"}});
    auto lib = library();
    EXPECT_EQ(lib->getPath("t"), "assets/two.txt");
    EXPECT_EQ(lib->getText("t"), "second");
    EXPECT_TRUE(lib->exists("t", AssetType::TEXT));
    EXPECT_FALSE(lib->getPath("missing"));
}

TEST_F(AssetLibraryTest, BadManifestsWarnAndKeepEarlierRecords) {
    struct Case {
        const char* name;
        std::string text;
        std::string trace;
        // How many records the library must still list afterwards. In the bad kind case the record
        // before the faulty one stays, and in the unsafe paths case only the record inside the
        // folder does.
        int known;
    } cases[] = {
        {"missing", "", "DefaultAssetLibrary:1290: Warning: Could not load asset manifest (bytes was null)", 0},
        {"empty", "-", "", 0},
        {"not a list", "y4:text", "DefaultAssetLibrary:1296: Warning: Could not load asset manifest (", 0},
        {"truncated", "aoy2:idy1:ay4:pathy8:assets/a", "DefaultAssetLibrary:1296: Warning", 0},
        {"bad kind", "", "DefaultAssetLibrary:1296: Warning: Could not load asset manifest (", 1},
        {"unsafe paths", "", "outside the game folder", 1},
    };
    for (const auto& c : cases) {
        // Every case starts without a manifest, and the missing case relies on that by writing
        // none. The text column is used only by the two cases that write it raw.
        fs::remove(dir_ / "manifest");
        std::string name = c.name;
        if (name == "empty") writeFile("manifest", "");
        if (name == "not a list" || name == "truncated") writeFile("manifest", c.text);
        if (name == "bad kind") writeManifest({{"a", "assets/a", "TEXT"}, {"b", "assets/b", "PICTURE"}});
        if (name == "unsafe paths")
            writeManifest({{"up", "../secret", "TEXT"}, {"abs", "/etc/passwd", "TEXT"}, {"ok", "assets/x", "TEXT"}});
        // Capturing has to start before the library is built, because the warnings are printed
        // during construction.
        testing::internal::CaptureStdout();
        auto lib = library();
        std::string out = testing::internal::GetCapturedStdout();
        if (c.trace.empty())
            EXPECT_EQ(out, "") << name;
        else
            EXPECT_NE(out.find(c.trace), std::string::npos) << name << ": " << out;
        EXPECT_EQ(static_cast<int>(lib->list(std::nullopt).size()), c.known) << name;
        // Refused paths are warned about but do not count as a manifest problem, since the rest of
        // the list is still read. An empty file is no problem either and prints nothing.
        EXPECT_EQ(lib->manifestProblem().empty(), name == "empty" || name == "unsafe paths") << name;
    }
}

TEST_F(AssetLibraryTest, LiveReloadReadsAChangedManifestWithinTwoSecondsOfVirtualTime) {
    writeManifest({{"a", "assets/a", "TEXT"}});
    // Clock and argument are both set before the library is built, so that its reload check is
    // started by the argument and runs on virtual time.
    platform::system::FrameClock::useVirtualClock(65);
    platform::system::System::setArgs({"-livereload"});
    auto lib = library();
    std::vector<std::string> events;
    lib->eventCallback = [&](platform::system::AssetLibrary&, const std::string& e) { events.push_back(e); };
    writeManifest({{"a", "assets/a", "TEXT"}, {"b", "assets/b", "IMAGE"}});
    // Make the change visible to a clock with a coarse resolution.
    fs::last_write_time(dir_ / "manifest", fs::last_write_time(dir_ / "manifest") + std::chrono::seconds(5));
    int frames = 0;
    // The clock moves first and the timers are then told the new time. The limit of 200 frames,
    // about three virtual seconds, makes a reload that never comes fail the checks below instead
    // of hanging.
    while (!lib->exists("b", AssetType::IMAGE) && frames < 200) {
        platform::system::FrameClock::advanceFrame();
        platform::system::Timer::advanceAll(platform::system::FrameClock::milliseconds());
        ++frames;
    }
    EXPECT_LE(frames, 131);  // 2000 ms at 1000/65 ms a frame
    EXPECT_EQ(events, std::vector<std::string>{"change"});
    // 140 frames are about 2150 ms, long enough for another two-second check to fall due.
    for (int i = 0; i < 140; ++i) {
        platform::system::FrameClock::advanceFrame();
        platform::system::Timer::advanceAll(platform::system::FrameClock::milliseconds());
    }
    EXPECT_EQ(events.size(), 1u);  // an unchanged file is not read again
}

TEST_F(AssetLibraryTest, AsynchronousRequestsRunOnOneWorkerAndHandOverInOrder) {
    writeFile("assets/one.txt", "first");
    writeFile("assets/two.txt", "second");
    writeManifest({{"one", "assets/one.txt", "TEXT"}, {"two", "assets/two.txt", "TEXT"}});
    auto lib = library();
    // Polling with nothing outstanding also ends a worker that an earlier test might have left
    // behind, so the check below starts from a known state.
    DefaultAssetLibrary::__poll();
    EXPECT_FALSE(DefaultAssetLibrary::workerThread);  // nothing asked, no worker
    std::vector<std::string> got;
    lib->loadText("one", [&](std::optional<std::string> t) { got.push_back(t.value_or("null")); });
    lib->loadText("two", [&](std::optional<std::string> t) { got.push_back(t.value_or("null")); });
    // A request without a callback still counts in loading and loaded. The loop therefore waits on
    // the counters, because the size of got says nothing about this one.
    lib->loadBytes("one", nullptr);
    for (int i = 0; i < 2000 && DefaultAssetLibrary::loaded < DefaultAssetLibrary::loading; ++i) {
        DefaultAssetLibrary::__poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(got, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(DefaultAssetLibrary::loaded, DefaultAssetLibrary::loading);
    DefaultAssetLibrary::__poll();  // everything handed over: the worker is told to stop
    EXPECT_FALSE(DefaultAssetLibrary::workerThread);
}

// The worker's queue outlives any one library: a request of a library dropped before the worker
// reaches it answers null, and a callback read from a dropped library fails naming itself.
TEST_F(AssetLibraryTest, ADroppedLibraryLoadsNothingForItsWaitingRequests) {
    writeFile("assets/one.txt", "first");
    writeManifest({{"one", "assets/one.txt", "TEXT"}});
    // Registration makes the class known to the reflection calls below, which set and read
    // eventCallback by its name.
    rt::registerClass<DefaultAssetLibrary>();
    std::vector<std::string> got;
    auto lib = library();
    rt::setField(lib, "eventCallback", rt::Function([](const rt::Args&) { return rt::Dynamic(); }));
    rt::Function callback = rt::getField(lib, "eventCallback").function();
    ASSERT_TRUE(callback);
    lib->loadText("one", [&](std::optional<std::string> t) { got.push_back(t.value_or("null")); });
    // Neither the waiting request nor the callback read above may keep the library alive. If one
    // did, the text would arrive as first and the later call would not fail.
    lib = nullptr;
    // A request whose library is gone is still answered and counted, so the counters meet here as
    // they do for a successful load.
    for (int i = 0; i < 2000 && DefaultAssetLibrary::loaded < DefaultAssetLibrary::loading; ++i) {
        DefaultAssetLibrary::__poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(got, (std::vector<std::string>{"null"}));
    DefaultAssetLibrary::__poll();
    try {
        callback({rt::Dynamic(), "complete"});
        ADD_FAILURE() << "a callback of a dropped library ran";
    } catch (const rt::TextError& e) {
        EXPECT_EQ(std::string(e.what()), "DefaultAssetLibrary.eventCallback: the library is gone");
    }
}

}  // namespace

namespace {

// A headless run's frames must mean the same state on any machine: a request
// made before a frame is handed over in that frame, however slow the worker.
TEST_F(AssetLibraryTest, HeadlessFramesWaitForAsynchronousRequestsHoweverSlowTheWorker) {
    using platform::backend::Application;
    writeManifest({});
    auto lib = library();
    platform::system::Assets::registerLibrary("default", lib);
    // Pairs each answer with the frame in which it was handed over, so one comparison checks both
    // timing and order.
    std::vector<std::pair<int64_t, std::string>> handed;
    // The delay and the text are captured by value because the getter runs after this lambda has
    // returned.
    auto slowGetter = [](int ms, std::string text) {
        return rt::Function([ms, text](const rt::Args&) {
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            return rt::Dynamic(text);
        });
    };
    auto record = [&handed](const rt::Args& a) {
        handed.emplace_back(Application::frameCount(), a.empty() ? std::string() : a[0].toText());
        return rt::Dynamic();
    };
    platform::backend::LaunchOptions o;
    o.headless = true;
    o.frames = 3;
    Application::init(o);
    Application::createWindow(64, 64, 65, 0, 0, "slow loads", [&] {
        // The slower request comes first on purpose: 300 ms against 50 ms. Handing over by
        // completion would put second ahead of first, whereas the expected order is that of the
        // requests.
        lib->__load(slowGetter(300, "first"), "a", rt::Function(record));
        lib->__load(slowGetter(50, "second"), "b", rt::Function(record));
    });
    // The registered library and the application state are process-wide and would otherwise reach
    // into later tests.
    platform::system::Assets::unregisterAll();
    Application::reset();
    // Frame counts are taken before the frame ends: both in the first frame.
    EXPECT_EQ(handed, (std::vector<std::pair<int64_t, std::string>>{{0, "first"}, {0, "second"}}));
    EXPECT_EQ(DefaultAssetLibrary::loaded, DefaultAssetLibrary::loading);
    DefaultAssetLibrary::__poll();
    EXPECT_FALSE(DefaultAssetLibrary::workerThread);
}

}  // namespace

namespace {

// The three classes below can be made without arguments, which lets the library build an asset
// from a class name alone. The name given in describe is the one a test puts into className.
struct AssetTestPicture : platform::media::BitmapData {
    AssetTestPicture() : BitmapData(3, 2) {}
    static void describe(rt::ClassBuilder<AssetTestPicture>& c) { c.name("assettest.Picture"); }
};
struct AssetTestFont : com::brevant::graphics::fonts::BitmapFont {
    static void describe(rt::ClassBuilder<AssetTestFont>& c) { c.name("assettest.Font"); }
};
// Has two bases: the runtime object lets it be made and held by class name, and the byte array is
// the kind that getBytes tests for.
struct AssetTestBytes : rt::Object, platform::system::ByteArray {
    AssetTestBytes() : ByteArray(std::string("built in")) {}
    static void describe(rt::ClassBuilder<AssetTestBytes>& c) { c.name("assettest.Bytes"); }
};

// A font description with glyphs for "A" and "B" and its page image beside it.
const char* const ASSET_TEST_FONT =
    "<?xml version=\"1.0\"?><font><common lineHeight=\"8\"/><pages><page id=\"0\" file=\"glyphs.png\"/></pages>"
    "<chars count=\"2\"><char id=\"65\" x=\"0\" y=\"0\" width=\"4\" height=\"6\" xoffset=\"0\" yoffset=\"0\" "
    "xadvance=\"5\" page=\"0\" chnl=\"15\"/><char id=\"66\" x=\"4\" y=\"0\" width=\"4\" height=\"6\" xoffset=\"0\" "
    "yoffset=\"0\" xadvance=\"5\" page=\"0\" chnl=\"15\"/></chars></font>";

class AssetLibraryFontTest : public AssetLibraryTest {
protected:
    void SetUp() override {
        // The base set-up creates the game folder first. The page image is 8 by 6, which holds the
        // two 4 by 6 glyphs side by side, A at x 0 and B at x 4.
        AssetLibraryTest::SetUp();
        fs::create_directories(dir_ / "assets" / "fonts");
        platform::media::PngCodec::encodeFile(*platform::media::BitmapData::create(8, 6, true, 0xFFFFFFFF),
                                              (dir_ / "assets/fonts/glyphs.png").string());
        writeFile("assets/fonts/ui.fnt", ASSET_TEST_FONT);
    }
};

TEST_F(AssetLibraryFontTest, FontsComeFromTheDescriptionAndThePageImageBesideIt) {
    writeManifest({{"ui", "assets/fonts/ui.fnt", "FONT"}});
    auto lib = library();
    // getFont returns a general object, so the cast is what proves that a bitmap font was made.
    auto font = std::dynamic_pointer_cast<com::brevant::graphics::fonts::BitmapFont>(lib->getFont("ui"));
    ASSERT_TRUE(font);
    EXPECT_TRUE(font->containsCharacter("A"));
    EXPECT_TRUE(font->containsCharacter("B"));
    EXPECT_GT(font->getTextWidth("AB"), font->getTextWidth("A"));
    // Text drawing lays glyphs out with it, and a label takes it.
    com::brevant::graphics::fonts::BitmapFont::DrawData drawData;
    font->render(drawData, "AB", 0, 1, 0, 0, 0, 1);
    EXPECT_FALSE(drawData.empty());
    com::brevant::graphics::fonts::Label label(font);
    label.set_text("BA");
    EXPECT_EQ(label.get_font(), font);

    // Asynchronously: made by the worker, handed over on a later poll.
    rt::Ref<rt::Object> loaded;
    bool called = false;
    lib->loadFont("ui", [&](rt::Ref<rt::Object> f) {
        called = true;
        loaded = f;
    });
    // The callback may not run inside loadFont, however quickly the worker finishes, because
    // answers are handed over only by a poll.
    EXPECT_FALSE(called);
    for (int i = 0; i < 2000 && !called; ++i) {
        DefaultAssetLibrary::__poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(called);
    EXPECT_TRUE(std::dynamic_pointer_cast<com::brevant::graphics::fonts::BitmapFont>(loaded));
    DefaultAssetLibrary::__poll();
}

// Each file fails at a different step: no page, a page outside the game folder, a missing image,
// broken XML, no glyphs, and no description file at all. The error must name the description, even
// when the image is at fault, as with none.png.
TEST_F(AssetLibraryFontTest, ABadFontFileIsAnErrorNamingIt) {
    writeFile("assets/fonts/nopage.fnt", "<font><chars/></font>");
    // The path starts in assets/fonts, so two steps up reach the game folder and the third one
    // leaves it.
    writeFile("assets/fonts/outside.fnt", "<font><pages><page id=\"0\" file=\"../../../x.png\"/></pages></font>");
    writeFile("assets/fonts/noimage.fnt", "<font><pages><page id=\"0\" file=\"none.png\"/></pages></font>");
    writeFile("assets/fonts/broken.fnt", "<font><pages>");
    writeFile("assets/fonts/empty.fnt", "<font><pages><page id=\"0\" file=\"glyphs.png\"/></pages><chars/></font>");
    writeManifest({{"nopage", "assets/fonts/nopage.fnt", "FONT"},
                   {"outside", "assets/fonts/outside.fnt", "FONT"},
                   {"noimage", "assets/fonts/noimage.fnt", "FONT"},
                   {"broken", "assets/fonts/broken.fnt", "FONT"},
                   {"empty", "assets/fonts/empty.fnt", "FONT"},
                   {"gone", "assets/fonts/gone.fnt", "FONT"}});
    auto lib = library();
    for (const char* id : {"nopage", "outside", "noimage", "broken", "empty", "gone"}) {
        try {
            lib->getFont(id);
            ADD_FAILURE() << id << " made a font";
        } catch (const rt::TextError& e) {
            EXPECT_NE(e.message().find(std::string("assets/fonts/") + id + ".fnt"), std::string::npos) << e.message();
        }
    }
}

TEST_F(AssetLibraryTest, AssetsBuiltFromAClassAreTestedToBeOfTheGettersKind) {
    rt::registerClass<AssetTestPicture>();
    rt::registerClass<AssetTestFont>();
    rt::registerClass<AssetTestBytes>();
    writeManifest({{"pic", "assets/ignored.png", "IMAGE"}});
    auto lib = library();
    // An entry here takes precedence over the manifest: pic has a record, but its file is never
    // written. The other ids have no record at all and are still found.
    lib->className->set("pic", "assettest.Picture");
    lib->className->set("font", "assettest.Font");
    lib->className->set("bytes", "assettest.Bytes");
    lib->className->set("ghost", "assettest.NoSuchClass");

    EXPECT_TRUE(std::dynamic_pointer_cast<AssetTestPicture>(lib->getBitmapData("pic")));
    EXPECT_TRUE(std::dynamic_pointer_cast<AssetTestFont>(lib->getFont("font")));
    ASSERT_TRUE(lib->getBytes("bytes"));
    EXPECT_EQ(lib->getText("bytes"), "built in");

    // The calls are wrapped in functions so that they run inside the try block below and not while
    // the table is being built.
    const struct {
        const char* what;
        std::function<void()> get;
        const char* error;
    } wrong[] = {
        {"a picture as a sound", [&] { lib->getSound("pic"); }, "is built from the class assettest.Picture, which is not a sound"},
        {"a picture as music", [&] { lib->getMusic("pic"); }, "which is not a sound"},
        {"a font as an image", [&] { lib->getBitmapData("font"); }, "which is not an image"},
        {"bytes as a font", [&] { lib->getFont("bytes"); }, "which is not a font"},
        {"a picture as bytes", [&] { lib->getBytes("pic"); }, "which is not a byte block"},
        {"an unknown class", [&] { lib->getBitmapData("ghost"); }, "names the class assettest.NoSuchClass, which cannot be made"},
    };
    for (const auto& w : wrong) {
        try {
            w.get();
            ADD_FAILURE() << w.what;
        } catch (const rt::TextError& e) {
            EXPECT_NE(e.message().find(w.error), std::string::npos) << w.what << ": " << e.message();
        }
    }
}

TEST_F(AssetLibraryTest, EveryOperationIsReachableByName) {
    writeFile("assets/one.txt", "first");
    writeManifest({{"one", "assets/one.txt", "TEXT"}, {"clip", "assets/clip.swf", "MOVIE_CLIP"}});
    rt::registerClass<DefaultAssetLibrary>();
    auto lib = library();
    rt::Ref<rt::Object> self = lib;
    auto call = [&](const char* name, rt::Args args) { return rt::callMethod(self, name, args); };
    std::vector<std::string> got;
    // Reduces each answer to a word, so that objects, nulls and texts can be compared in one list.
    auto keep = rt::Function([&](const rt::Args& a) {
        got.push_back(a.empty() || a[0].isNull() ? "null" : a[0].isObject() ? "object" : a[0].toText());
        return rt::Dynamic();
    });

    EXPECT_EQ(call("getText", {"one"}).toText(), "first");
    EXPECT_EQ(call("getBytes", {"one"}).toText(), "first");
    EXPECT_EQ(call("getPath", {"one"}).toText(), "assets/one.txt");
    EXPECT_TRUE(call("exists", {"one", "BINARY"}).toFlag());
    EXPECT_EQ(call("list", {"MOVIE_CLIP"}).array()->length(), 1);
    EXPECT_TRUE(call("getMovieClip", {"clip"}).isNull());
    EXPECT_TRUE(call("isLocal", {"one", rt::Dynamic()}).toFlag());

    // Answered at once: load with the library, loadMovieClip with null.
    call("load", {keep});
    call("loadMovieClip", {"clip", keep});
    EXPECT_EQ(got, (std::vector<std::string>{"object", "null"}));
    got.clear();

    // The counter is static and keeps counting across tests, so only the increase of 3 can be
    // checked, not a fixed value.
    int before = rt::getStatic(*rt::findClass("DefaultAssetLibrary"), "loading").toInt();
    call("loadText", {"one", keep});
    call("loadBytes", {"one", keep});
    // Reading getPath as a field gives a function bound to this library, which then serves as the
    // getter. Its answer is the path, not the content of the file.
    call("__load", {rt::getField(self, "getPath"), "one", keep});
    EXPECT_EQ(rt::getStatic(*rt::findClass("DefaultAssetLibrary"), "loading").toInt(), before + 3);
    for (int i = 0; i < 2000 && got.size() < 3; ++i) {
        rt::callStatic(*rt::findClass("DefaultAssetLibrary"), "__poll", {});
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(got, (std::vector<std::string>{"first", "first", "assets/one.txt"}));
    DefaultAssetLibrary::__poll();

    for (const char* field : {"className", "path", "type"}) EXPECT_FALSE(rt::getField(self, field).isNull()) << field;
    for (const char* method : {"getBitmapData", "getFont", "getMusic", "getSound", "loadBitmapData", "loadFont",
                               "loadMusic", "loadSound", "unload", "loadManifest"})
        EXPECT_TRUE(rt::hasMethod(self, method)) << method;
    // The flag tells a missing static from one that is null. After the poll above workerThread is
    // empty, so its value alone would prove nothing.
    bool found = false;
    for (const char* name : {"workerIncomingQueue", "workerResult", "workerThread", "__doWork", "__poll"}) {
        rt::getStatic(*rt::findClass("DefaultAssetLibrary"), name, &found);
        EXPECT_TRUE(found) << name;
    }
}

}  // namespace

namespace {

// Where what a script gave the library ran or was let go of.
struct ThreadLog {
    // Guards entries, which either thread may add to while the test reads them.
    std::mutex mutex;
    std::vector<std::string> entries;
    std::thread::id main;
    // Tests the calling thread at the moment of the entry, so main must be set before anything is
    // logged.
    void add(const std::string& what) {
        std::lock_guard<std::mutex> lock(mutex);
        entries.push_back(what + (std::this_thread::get_id() == main ? " on the main thread" : " on the worker"));
    }
    // Returns a sorted copy taken under the lock. Sorting makes the comparison independent of when
    // an object happens to be released relative to other entries.
    std::vector<std::string> sorted() {
        std::lock_guard<std::mutex> lock(mutex);
        auto out = entries;
        std::sort(out.begin(), out.end());
        return out;
    }
};
ThreadLog& threadLog() {
    static ThreadLog log;
    return log;
}

// Logs its own destruction, and so shows which thread dropped the last reference to it.
struct AssetTestWitness : rt::Object {
    explicit AssetTestWitness(std::string n) : name(std::move(n)) {}
    ~AssetTestWitness() override { threadLog().add(name + " let go of"); }
    std::string name;
};
struct AssetTestThreadPicture : platform::media::BitmapData {
    AssetTestThreadPicture() : BitmapData(1, 1) { threadLog().add("a class asset made"); }
    static void describe(rt::ClassBuilder<AssetTestThreadPicture>& c) { c.name("assettest.ThreadPicture"); }
};

// A worker calls nothing a script gave and lets go of nothing it gave: a getter given by name or
// put in the worker's queue by name, the class an asset is built from, and a value put in the
// queue all run and go on the main thread, in the order of the requests.
TEST_F(AssetLibraryTest, WhatAScriptGaveRunsAndGoesOnTheMainThreadOnly) {
    writeFile("assets/one.txt", "first");
    writeManifest({{"one", "assets/one.txt", "TEXT"}, {"pic", "assets/none.png", "IMAGE"}});
    rt::registerClass<DefaultAssetLibrary>();
    rt::registerClass<AssetTestThreadPicture>();
    ThreadLog& log = threadLog();
    // The log is static, so it is emptied and told the main thread before the first request can
    // start a worker.
    log.entries.clear();
    log.main = std::this_thread::get_id();
    auto lib = library();
    rt::Ref<rt::Object> self = lib;
    const rt::Class& cls = *rt::findClass("DefaultAssetLibrary");
    // Fetches the queue's add method by name, which puts values into the queue the way a script
    // would.
    rt::Function toWorker = rt::getProperty(rt::getStatic(cls, "workerIncomingQueue"), "add").function();
    auto getter = [](const char* name) {
        // All copies of the getter share this one witness, so its entry appears once, when the
        // last copy is gone.
        auto witness = std::make_shared<AssetTestWitness>(std::string(name) + "'s capture");
        return rt::Function([witness, name](const rt::Args& a) {
            threadLog().add(name);
            return rt::Dynamic(a[0].toText() + " by " + name);
        });
    };
    std::vector<std::string> handed;
    rt::Function handler([&handed](const rt::Args& a) {
        threadLog().add("a handler");
        handed.push_back(a[0].isNull() ? "null" : a[0].isObject() ? "an object" : a[0].toText());
        return rt::Dynamic();
    });

    // This value belongs to no request. It tests that something unexpected in the queue is also
    // released on the main thread.
    toWorker({rt::Dynamic(rt::Ref<rt::Object>(std::make_shared<AssetTestWitness>("a value in the queue")))});
    rt::callMethod(self, "__load", {getter("the getter given by name"), "one", handler});
    // Builds a request by hand, as four separate queue entries: the WORK mark, the getter, the id
    // and the handler, in that order.
    for (const rt::Dynamic& v : {rt::Dynamic("WORK"), rt::Dynamic(getter("the getter in the queue")), rt::Dynamic("one"),
                                 rt::Dynamic(handler)})
        toWorker({v});
    // The request above bypassed __load, so it has to be counted here. Otherwise loaded and
    // loading could not be equal at the end.
    rt::setStatic(cls, "loading", rt::Dynamic(DefaultAssetLibrary::loading + 1));
    lib->className->set("pic", "assettest.ThreadPicture");
    rt::callMethod(self, "loadBitmapData", {"pic", handler});
    rt::callMethod(self, "loadText", {"one", handler});

    // Has to stay in sorted order, because it is compared with the sorted log. The four handler
    // lines stand for the four requests.
    const std::vector<std::string> expected = {
        "a class asset made on the main thread",
        "a handler on the main thread",
        "a handler on the main thread",
        "a handler on the main thread",
        "a handler on the main thread",
        "a value in the queue let go of on the main thread",
        "the getter given by name on the main thread",
        "the getter given by name's capture let go of on the main thread",
        "the getter in the queue on the main thread",
        "the getter in the queue's capture let go of on the main thread",
    };
    // Waits for the number of log entries and not for the counters, since releasing a capture is
    // logged as well and is not something the counters track.
    for (int i = 0; i < 2000 && log.sorted().size() < expected.size(); ++i) {
        DefaultAssetLibrary::__poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(DefaultAssetLibrary::loaded, DefaultAssetLibrary::loading);
    EXPECT_EQ(log.sorted(), expected);
    // Unlike the log, this list is unsorted and so checks that the answers came in the order of
    // the requests. The picture built from a class appears as an object.
    EXPECT_EQ(handed, (std::vector<std::string>{"one by the getter given by name", "one by the getter in the queue",
                                                "an object", "first"}));
    DefaultAssetLibrary::__poll();
}

}  // namespace
