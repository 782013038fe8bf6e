/*
 * Tests stores that each keep one serialized object in a file below a storage directory. The base
 * fixture points that process-wide directory at a temporary one, and the tests open, change, flush
 * and reopen stores while comparing the exact text on disk. Damaged files are put in place by hand
 * to see that opening moves them aside, and failing flushes are provoked to see that the previous
 * file survives. A derived fixture registers classes and an enum for stores that hold instances.
 * The storage directory and the writer's cache flag are shared by the whole process, so a test
 * that changes them has to put them back.
 */
#include "platform/system/SharedObject.h"

#include "runtime/AnonObject.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Enum.h"
#include "runtime/Array.h"
#include "runtime/Serializer.h"
#include "runtime/TextError.h"
#include "runtime/Unserializer.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/file.h>
#include <sys/resource.h>
#include <fcntl.h>
#include <unistd.h>
#include "TestTempDir.h"

namespace {

namespace fs = std::filesystem;
using platform::system::SharedObject;

// Gives each test its own directory, as gtest builds a new fixture object for every test.
class SharedObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        SharedObject::setStorageDirectory(dir);
    }
    // The setting outlives the fixture, so it is reset here; otherwise later code in the process
    // would still point at this test's directory.
    void TearDown() override { SharedObject::setStorageDirectory(""); }
    // The double slash is what SharedObject itself produces for a store without a local path. It
    // matters because some tests search for this path as text in messages.
    std::string file(const std::string& name) const { return dir + "//" + name + ".sol"; }
    // The unnamed stream is destroyed at the end of the statement, which closes the file, so the
    // next line already sees the full content.
    void put(const std::string& path, const std::string& text) const { std::ofstream(path, std::ios::binary) << text; }
    std::string read(const std::string& path) const {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Sorted because directory iteration has no fixed order. Names starting with a dot are
    // included, so a leftover temporary file shows up in the comparisons.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Must stay declared before `dir`, which is initialised from it; members are initialised in
    // declaration order.
    TestTempDir tmp{"wg-store"};
    std::string dir = tmp.str();
};

TEST_F(SharedObjectTest, NewStoreFlushesItsDataObjectAsOneLine) {
    auto so = SharedObject::getLocal("settings");
    EXPECT_EQ(so->name, "settings");
    EXPECT_EQ(so->data->size(), 0);
    EXPECT_FALSE(so->loadFailed());
    so->data->set("goofy", true);
    EXPECT_EQ(so->flush(), SharedObject::FLUSHED);
    EXPECT_EQ(SharedObject::getFilePath("settings"), dir + "//settings.sol");
    // Here o opens the object, y5:goofy is a string preceded by its length, t is true and g closes
    // the object.
    EXPECT_EQ(read(file("settings")), "oy5:goofytg");
    EXPECT_EQ(entries(), std::vector<std::string>{"settings.sol"});  // no temporary file left
}

TEST_F(SharedObjectTest, EachOpenReadsTheFileAfresh) {
    auto first = SharedObject::getLocal("game");
    first->setProperty("lock", 3);
    first->flush();

    auto second = SharedObject::getLocal("game");
    EXPECT_EQ(second->data->get("lock").intValue(), 3);
    second->setProperty("score", 2.5);
    second->setProperty("lock", 4);
    second->flush();
    // The changed field keeps its place: lock is still first, now as integer i4, and the new score
    // follows as the float d2.5.
    EXPECT_EQ(read(file("game")), "oy4:locki4y5:scored2.5g");

    // A store opened earlier does not see later writes; its own flush decides the file.
    EXPECT_EQ(first->data->get("lock").intValue(), 3);
}

TEST_F(SharedObjectTest, TagNamesOfAnyTextRoundTrip) {
    auto so = SharedObject::getLocal("color");
    so->setProperty("skin tone \xC3\xA9", "a:b%c");
    so->flush();
    // The length counts the escaped text, not the original bytes: the 12-byte tag becomes 20
    // characters, and a:b%c grows from 5 to 9 because the colon and the percent sign take three
    // characters each.
    EXPECT_EQ(read(file("color")), "oy20:skin%20tone%20%C3%A9y9:a%3Ab%25cg");
    EXPECT_EQ(SharedObject::getLocal("color")->data->get("skin tone \xC3\xA9").stringValue(), "a:b%c");
}

TEST_F(SharedObjectTest, MissingOrEmptyFileGivesAnEmptyStoreQuietly) {
    put(file("save"), "");
    for (const char* name : {"save", "never-written"}) {
        // Capturing the output proves the quiet part: neither a file of no bytes nor an absent one
        // may be reported as damage.
        testing::internal::CaptureStdout();
        auto so = SharedObject::getLocal(name);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_EQ(so->data->size(), 0);
        EXPECT_FALSE(so->loadFailed());
    }
}

// A file that cannot be read is kept aside for a person to recover, reported,
// and the next flush writes a fresh file instead of silently losing it.
TEST_F(SharedObjectTest, UnreadableFileIsSetAsideAndReported) {
    // Each entry fails differently: text that stops before the field's value, a valid integer that
    // is not an object, an instance of an unknown class Foo, an array with a back-reference to
    // itself, and bytes that are no serialized text.
    const char* bad[] = {"oy5:goofy", "i5", "oy1:acy3:Foogg", "ar0h", "\xFF\xFE"};
    for (const char* content : bad) {
        put(file("settings"), content);
        testing::internal::CaptureStdout();
        auto so = SharedObject::getLocal("settings");
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_NE(out.find("Could not unserialize SharedObject: settings"), std::string::npos) << content;
        EXPECT_NE(out.find(file("settings")), std::string::npos) << out;
        EXPECT_TRUE(so->loadFailed()) << content;
        EXPECT_EQ(so->data->size(), 0);
        EXPECT_FALSE(fs::exists(file("settings")));
        // The damaged bytes are moved, not rewritten, so they can be compared with what was put
        // there.
        EXPECT_EQ(read(so->setAsidePath()), content);
        so->setProperty("goofy", false);
        so->flush();
        EXPECT_EQ(read(file("settings")), "oy5:goofyfg");
        fs::remove(file("settings"));
    }
    // Earlier copies set aside are not overwritten by later ones.
    EXPECT_EQ(read(file("settings") + ".corrupt"), "oy5:goofy");
    // The first copy gets the plain .corrupt name and later ones a number starting at 1, so the
    // fifth round ends in .corrupt.4.
    EXPECT_EQ(read(file("settings") + ".corrupt.4"), "\xFF\xFE");
}

TEST_F(SharedObjectTest, AFolderInPlaceOfTheFileIsSetAsideToo) {
    fs::create_directory(file("save"));
    testing::internal::CaptureStdout();
    auto so = SharedObject::getLocal("save");
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(so->loadFailed());
    so->setProperty("test", 1);
    // A file cannot be renamed over a directory, so this flush can succeed only because the open
    // moved the folder out of the way.
    EXPECT_EQ(so->flush(), SharedObject::FLUSHED);
    EXPECT_EQ(read(file("save")), "oy4:testi1g");
}

TEST_F(SharedObjectTest, BadStoreNamesAreRefused) {
    // The explicit length 3 keeps the zero byte inside the name; as a plain literal it would end
    // after "a" and be accepted. The 201-character name is one past the longest accepted, which
    // the next list covers with 200.
    const std::string refused[] = {"", "../settings", "a/b", "/etc/passwd", "a b", "caf\xC3\xA9", std::string("a\0b", 3),
                                   "a\\b", std::string(201, 'x')};
    for (const auto& name : refused) {
        EXPECT_THROW(SharedObject::getLocal(name), rt::TextError) << name;
    }
    for (const std::string& name : std::vector<std::string>{"settings", "_jc-Pad_1", "a.b-c_d", std::string(200, 'x')}) {
        EXPECT_NO_THROW(SharedObject::getLocal(name)) << name;
    }
    // A local path may have several segments, but none of them may be empty, "." or "..", and it
    // may not start or end with a slash.
    for (const char* path : {"..", "../x", "/abs", "a//b", "a/", "a/./b"}) {
        EXPECT_THROW(SharedObject::getLocal("ok", path), rt::TextError) << path;
    }
    // Opening alone writes nothing, so even the accepted names above leave the directory empty.
    EXPECT_TRUE(entries().empty());
}

TEST_F(SharedObjectTest, LocalPathAndMissingFoldersAreCreatedOnFlush) {
    // None of these three folders exists yet, and the local path adds two more, so the flush has
    // to create the whole chain.
    SharedObject::setStorageDirectory(dir + "/not/yet/there");
    auto so = SharedObject::getLocal("controller", "profiles/one");
    so->setProperty("custom", true);
    so->flush();
    EXPECT_EQ(read(dir + "/not/yet/there/profiles/one/controller.sol"), "oy6:customtg");
    EXPECT_TRUE(SharedObject::getLocal("controller", "profiles/one")->data->get("custom").boolValue());
}

TEST_F(SharedObjectTest, ClearDeletesTheFileButKeepsTheData) {
    auto so = SharedObject::getLocal("game");
    EXPECT_NO_THROW(so->clear());  // nothing to delete yet
    so->setProperty("pts", 10);
    so->flush();
    so->clear();
    EXPECT_FALSE(fs::exists(file("game")));
    EXPECT_EQ(so->data->get("pts").intValue(), 10);
    // The same object can be written again after a clear, since only the file went away and pts is
    // still in memory.
    so->flush();
    EXPECT_EQ(read(file("game")), "oy3:ptsi10g");
}

TEST_F(SharedObjectTest, FlushOfUnwritableDataFailsAndKeepsTheOldFile) {
    auto so = SharedObject::getLocal("save");
    so->setProperty("test", 1);
    so->flush();
    // A function has no serialized form. The failure has to come before the old file is replaced,
    // so the file still holds only the first field.
    so->setProperty("fn", rt::Function([](const rt::Args&) { return rt::Dynamic(); }));
    EXPECT_THROW(so->flush(), rt::TextError);
    EXPECT_EQ(read(file("save")), "oy4:testi1g");
}

// A write that dies part-way (here: the file size limit, as a full disk would)
// leaves the old file exactly as it was and no temporary file behind.
TEST_F(SharedObjectTest, InterruptedWriteLeavesTheOldFileIntact) {
    auto so = SharedObject::getLocal("game");
    so->setProperty("score", 1);
    so->flush();

    so->setProperty("big", std::string(100000, 'x'));
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // By default SIGXFSZ kills the process when a write passes the limit. Ignored, it lets the
    // write fail with an error that the flush can report.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // Only the soft limit is lowered. The hard limit stays as it was, so an unprivileged process
    // may raise the soft one again afterwards. The 100000 characters of data are far beyond 4096
    // bytes.
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The error is kept and checked later, because the limit applies to every file the process
    // writes and has to be lifted before anything else is done.
    std::string error;
    try {
        so->flush();
    } catch (const rt::TextError& e) {
        error = e.what();
    }
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_NE(error.find(file("game")), std::string::npos) << error;
    EXPECT_EQ(read(file("game")), "oy5:scorei1g");
    EXPECT_EQ(entries(), std::vector<std::string>{"game.sol"});
}

// The process-wide cache default would write back-references that the store
// reader refuses; stores must stay readable whatever it is set to.
TEST_F(SharedObjectTest, StoresNeverUseTheWriterCache) {
    // One object under two fields is the case where the cache matters: with it, the second field
    // would be written as a reference to the first instead of as a full copy.
    auto shared = rt::AnonObject::make({{"r", 255}});
    auto so = SharedObject::getLocal("color");
    so->setProperty("shirt", rt::Dynamic(shared));
    so->setProperty("pants", rt::Dynamic(shared));
    // The flag is global, so it is on only around this flush; the reopening below runs with it off
    // again.
    rt::Serializer::USE_CACHE = true;
    so->flush();
    rt::Serializer::USE_CACHE = false;
    auto back = SharedObject::getLocal("color");
    EXPECT_FALSE(back->loadFailed());
    EXPECT_EQ(back->data->get("pants").anon()->get("r").intValue(), 255);
}

TEST_F(SharedObjectTest, DefaultStorageFollowsTheDataHome) {
    // Drops the fixture's directory, as an explicit one would hide the default being tested.
    SharedObject::setStorageDirectory("");
    const char* saved = std::getenv("XDG_DATA_HOME");
    // Copied, because the setenv below may invalidate the pointer that getenv returned.
    std::string keep = saved ? saved : "";
    ::setenv("XDG_DATA_HOME", "/data/home", 1);
    EXPECT_EQ(SharedObject::storageDirectory(), "/data/home/Brevant/WheelgustDEMO");
    // A null pointer means the variable was not set at all, which is not the same as set but
    // empty, so it is removed again in that case.
    if (saved)
        ::setenv("XDG_DATA_HOME", keep.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
    SharedObject::setStorageDirectory(dir);
}

} // namespace

namespace {

// Has to stay unregistered: the last row of the cases below depends on the writer finding no name
// for it.
struct UnnamedStoreValue : rt::Object {};

// What a flush wrote must read back on the next start, or the whole store,
// unrelated fields and all, would be set aside then. Anything that could not
// be read back is refused at the flush instead, and the old file stays.
TEST_F(SharedObjectTest, WhatAFlushWritesReadsBackAndWhatCannotIsRefused) {
    // Written by an earlier build for an array with only index 1,100,000 set.
    fs::copy_file(std::string(WG_TEST_DIR) + "/platform/system/fixtures/store-sparse-array.sol", file("sparse"));
    auto sparse = SharedObject::getLocal("sparse");
    ASSERT_FALSE(sparse->loadFailed()) << sparse->loadError();
    // The length is the highest index plus one. The reader's bound on nulls must not fall below
    // this run of 1,100,000, or files like this one would be set aside.
    EXPECT_EQ(sparse->data->get("scores").array()->length(), 1100001);
    EXPECT_EQ(sparse->data->get("scores").array()->get(1100000).intValue(), 42);
    EXPECT_EQ(sparse->data->get("name").stringValue(), "player");

    const auto limit = static_cast<int>(rt::Unserializer::MAX_NULL_RUN_TOTAL);
    // Setting a single element leaves `index` nulls in front of it, so sparseArray(limit + 1)
    // holds exactly one null too many.
    auto sparseArray = [](int index) {
        auto a = rt::Array::make();
        a->set(index, 1);
        return rt::Dynamic(a);
    };
    // Wraps the number 1 in the given count of arrays, so nested(2) is [[1]]. In the rows below a
    // store has room for MAX_DEPTH - 2 of them, and one more is refused.
    auto nested = [](int levels) {
        rt::Dynamic v = 1;
        for (int i = 0; i < levels; ++i) v = rt::Dynamic(rt::Array::make({v}));
        return v;
    };
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, rt::Dynamic>> fields;
        bool saves;
    };
    const Case cases[] = {
        {"nulls past the limit", {{"a", sparseArray(limit + 1)}}, false},
        {"nesting up to the limit", {{"a", nested(rt::Serializer::MAX_DEPTH - 2)}}, true},
        {"nesting past the limit", {{"a", nested(rt::Serializer::MAX_DEPTH - 1)}}, false},
        {"an instance of a class not registered by name",
         {{"a", rt::Dynamic(std::static_pointer_cast<rt::Object>(std::make_shared<UnnamedStoreValue>()))}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, the fields saved by the case before would be loaded again and spoil the
        // size and content checks.
        fs::remove(file("save"));
        auto so = SharedObject::getLocal("save");
        so->setProperty("keep", 7);
        // Puts a good file in place before the case's fields are added, so a refused flush has
        // something to preserve.
        so->flush();
        for (const auto& [name, value] : c.fields) so->setProperty(name, value);
        std::string error;
        try {
            so->flush();
        } catch (const rt::TextError& e) {
            error = e.message();
        }
        // Reopened whatever the outcome: a saved store must load with all its fields, and a
        // refused one must still load as it was before.
        auto back = SharedObject::getLocal("save");
        EXPECT_FALSE(back->loadFailed()) << back->loadError();
        EXPECT_EQ(back->data->get("keep").intValue(), 7);
        if (c.saves) {
            EXPECT_EQ(error, "");
            EXPECT_EQ(back->data->size(), 1 + static_cast<int>(c.fields.size()));
        } else {
            // Searching backwards from position 0 can match only at the start, so this checks that
            // the message begins with the file's path.
            EXPECT_EQ(error.rfind("Could not write file " + file("save") + ": ", 0), 0u) << error;
            EXPECT_EQ(read(file("save")), "oy4:keepi7g");
        }
        // sparse.sol is the fixture copied at the top. Anything else here would be a temporary
        // file left by a flush.
        EXPECT_EQ(entries(), std::vector<std::string>({"save.sol", "sparse.sol"}));
    }
}

// A writer killed between making its temporary file and the rename leaves the
// file behind; the next open or write of that store removes it. A temporary
// file whose writer is still at work (it holds the lock) is left alone, and
// so are the files of other stores.
TEST_F(SharedObjectTest, StaleTemporaryFilesGoWhenTheStoreIsNextOpenedOrWritten) {
    auto so = SharedObject::getLocal("save");
    so->setProperty("keep", 7);
    so->flush();
    // Only the first two have the form that is cleared for this store, with six characters after
    // the hyphen. The others differ in one respect each: another store's name, seven characters,
    // or a copy that was set aside.
    for (const char* name : {".save.sol.tmp-a1B2c3", ".save.sol.tmp-ZZZZZZ", ".other.sol.tmp-a1B2c3",
                             ".save.sol.tmp-longer1", "save.sol.corrupt"})
        put(dir + "/" + name, "half");
    put(dir + "/.save.sol.tmp-busy01", "in progress");
    int busy = ::open((dir + "/.save.sol.tmp-busy01").c_str(), O_RDONLY | O_CLOEXEC);
    // The lock belongs to this separately opened descriptor, so it conflicts with one taken
    // elsewhere even in the same process. That lets the test stand in for another writer.
    ASSERT_EQ(::flock(busy, LOCK_EX), 0);

    auto back = SharedObject::getLocal("save");
    EXPECT_EQ(back->data->get("keep").intValue(), 7);
    EXPECT_EQ(entries(), std::vector<std::string>({".other.sol.tmp-a1B2c3", ".save.sol.tmp-busy01",
                                                   ".save.sol.tmp-longer1", "save.sol", "save.sol.corrupt"}));
    ::close(busy);  // that writer is gone now
    // Closing the descriptor released the lock, so the busy01 file is stale as well. The flush of
    // `back` has to remove both it and this new one.
    put(dir + "/.save.sol.tmp-a1B2c3", "half");
    // Using this store clears its own leftover, the .other.sol file that the open of "save" had to
    // leave alone.
    auto other = SharedObject::getLocal("other");
    other->setProperty("x", 1);
    other->flush();
    back->flush();  // a write clears too, with no open in between
    EXPECT_EQ(entries(), std::vector<std::string>({".save.sol.tmp-longer1", "other.sol", "save.sol", "save.sol.corrupt"}));
}

} // namespace

namespace {

// Classes a store may hold, each under its own name.
template <int N>
struct StoreTestRecord : rt::Object {
    std::string rider;
    int score = 0;
    // Defined only by the three specialisations below, so each N is a separate type with its own
    // registered name; describing any other N would not link.
    static const char* const NAME;
    static void describe(rt::ClassBuilder<StoreTestRecord>& c) {
        // The names given here are the ones that appear in the file, as y5:rider and y5:score do
        // in the round-trip test.
        c.name(NAME).field("rider", &StoreTestRecord::rider).field("score", &StoreTestRecord::score);
    }
};
// The three names serve the lookup rows below: one in the current package, one found only in the
// legacy package, and one that contains "platform" twice.
template <> const char* const StoreTestRecord<0>::NAME = "platform.storetest.Record";
template <> const char* const StoreTestRecord<1>::NAME = "platform.legacy.storetest.Old";
template <> const char* const StoreTestRecord<2>::NAME = "platform.storetest.platform.Inner";

const rt::EnumType& storeTestStance() {
    // The numbers are the parameter counts: Custom takes one value, the other two none. SetUp and
    // the tests both call this, so registering the same enum again has to be accepted.
    return rt::registerEnum("platform.storetest.Stance", {{"Regular", 0}, {"Goofy", 0}, {"Custom", 1}});
}

class SharedObjectClassTest : public SharedObjectTest {
protected:
    void SetUp() override {
        // The base step comes first because it sets the temporary storage directory.
        SharedObjectTest::SetUp();
        rt::registerClass<StoreTestRecord<0>>();
        rt::registerClass<StoreTestRecord<1>>();
        rt::registerClass<StoreTestRecord<2>>();
        storeTestStance();
    }
};

TEST_F(SharedObjectClassTest, ClassInstancesAndEnumValuesRoundTrip) {
    auto record = std::make_shared<StoreTestRecord<0>>();
    record->rider = "Ann Lee";
    record->score = 12;
    auto so = SharedObject::getLocal("game");
    so->setProperty("best", rt::Dynamic(std::static_pointer_cast<rt::Object>(record)));
    so->setProperty("stance", rt::Dynamic(std::static_pointer_cast<rt::Object>(storeTestStance().create("Goofy"))));
    so->setProperty("custom", rt::Dynamic(std::static_pointer_cast<rt::Object>(storeTestStance().create("Custom", {3}))));
    EXPECT_EQ(so->flush(), SharedObject::FLUSHED);
    // An instance is c, its class name and its fields up to g; an enum value is w, its type, its
    // constructor and a parameter count. R6 points back to string number 6, counted from 0: best,
    // the class name, rider, Ann Lee, score, stance, then the enum's name. Such string references
    // are allowed in a store, unlike references to objects.
    EXPECT_EQ(read(file("game")),
              "oy4:bestcy25:platform.storetest.Recordy5:ridery9:Ann%20Leey5:scorei12g"
              "y6:stancewy25:platform.storetest.Stancey5:Goofy:0"
              "y6:customwR6y6:Custom:1i3g");

    auto back = SharedObject::getLocal("game");
    ASSERT_FALSE(back->loadFailed()) << back->loadError();
    auto best = std::dynamic_pointer_cast<StoreTestRecord<0>>(back->data->get("best").object());
    ASSERT_TRUE(best);
    EXPECT_EQ(best->rider, "Ann Lee");
    EXPECT_EQ(best->score, 12);
    auto stance = std::dynamic_pointer_cast<rt::EnumValue>(back->data->get("stance").object());
    ASSERT_TRUE(stance);
    EXPECT_EQ(stance->constructorName(), "Goofy");
    auto custom = std::dynamic_pointer_cast<rt::EnumValue>(back->data->get("custom").object());
    ASSERT_TRUE(custom);
    EXPECT_EQ(custom->params().at(0).intValue(), 3);

    // A file naming the class by an older package reads as the current class.
    put(file("old"), "oy4:bestcy26:framework.storetest.Recordy5:scorei5gg");
    // This file also leaves out the rider field, which does not count as a failed load.
    auto old = SharedObject::getLocal("old");
    ASSERT_FALSE(old->loadFailed()) << old->loadError();
    auto oldBest = std::dynamic_pointer_cast<StoreTestRecord<0>>(old->data->get("best").object());
    ASSERT_TRUE(oldBest);
    EXPECT_EQ(oldBest->score, 5);
}

TEST_F(SharedObjectClassTest, ClassNamesAreRewrittenFromOlderPackagesThenTriedInTheLegacyOne) {
    // framework.storetest.Old needs both steps: it becomes platform.storetest.Old, which is not
    // registered, and is then found under platform.legacy.
    const struct {
        const char* name;
        const char* resolves;  // nullptr: no class
    } rows[] = {
        {"platform.storetest.Record", "platform.storetest.Record"},
        {"framework.storetest.Record", "platform.storetest.Record"},
        {"engine.platform.storetest.Record", "platform.storetest.Record"},
        // Every occurrence is rewritten, not only the leading one.
        {"framework.storetest.framework.Inner", "platform.storetest.platform.Inner"},
        // Rewrites apply in order, each to the result of the one before.
        {"framework.engine.platform.storetest.Record", nullptr},
        {"framework.storetest.Old", "platform.legacy.storetest.Old"},
        {"platform.storetest.Old", "platform.legacy.storetest.Old"},
        {"platform.legacy.storetest.Old", "platform.legacy.storetest.Old"},
        {"storetest.Record", nullptr},
        {"", nullptr},
    };
    for (const auto& r : rows) {
        const rt::Class* cls = SharedObject::resolveClass(r.name);
        if (!r.resolves) {
            EXPECT_EQ(cls, nullptr) << r.name;
            continue;
        }
        ASSERT_NE(cls, nullptr) << r.name;
        EXPECT_EQ(cls->name(), r.resolves) << r.name;
    }
}

// Unknown classes and enum constructors, and back-references (which the
// writer never makes: a shared or cyclic value means a damaged file).
TEST_F(SharedObjectClassTest, AStoreNamingAnUnknownClassOrEnumOrHoldingABackReferenceIsSetAside) {
    // In order: an unknown class, an unknown enum, an unknown constructor of a known enum, an
    // array that contains itself (r1, as the outer object is number 0), and a second field that
    // shares the object of the first.
    for (const char* content : {"oy1:acy17:storetest.Unknowngg", "oy1:awy14:storetest.Nopey1:A:0g",
                                "oy1:awy25:platform.storetest.Stancey4:Nope:0g", "oy1:aar1hg", "oy1:aoy1:bzgy1:cr1g"}) {
        put(file("game"), content);
        testing::internal::CaptureStdout();
        auto so = SharedObject::getLocal("game");
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_TRUE(so->loadFailed()) << content;
        EXPECT_NE(out.find("Could not unserialize SharedObject: game"), std::string::npos) << out;
        fs::remove(so->setAsidePath());
    }
}

}  // namespace
