// A store may hold class instances, and the game registers every class before
// it reads one. A record of an engine class whose field is a link the engine
// keeps (an actor's or a region's engine) is refused as it is read: the
// store is set aside whole under a name that says so, the error names the file,
// and the next save writes a fresh store instead of touching freed memory. A
// record whose field holds what it names stays readable; written back it is
// saved or refused naming the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "RootClasses.h"
#include "com/brevant/Engine.h"
#include "com/brevant/EngineClasses.h"
#include "platform/system/SharedObject.h"
#include "runtime/AnonObject.h"
#include "runtime/Reflect.h"
#include "TestTempDir.h"

namespace {

using platform::system::SharedObject;

std::string fileText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class StoredEngineRecordsTest : public ::testing::Test {
protected:
    void SetUp() override {
        com::brevant::registerEngineClasses();
        registerRootClasses();
        SharedObject::setStorageDirectory(tmp.str());
    }
    void TearDown() override {
        SharedObject::setStorageDirectory("");
        com::brevant::Engine::resetStatics();
    }
    std::filesystem::path storeFile(const std::string& name) { return tmp.path() / (name + ".sol"); }
    TestTempDir tmp{"wg-stored-records"};
};

struct RefusedRecord {
    const char* what;
    const char* text;
};

TEST_F(StoredEngineRecordsTest, ARecordLinkingToAnotherIsSetAsideNamingTheFile) {
    const RefusedRecord cases[] = {
        {"an actor whose engine is an engine record",
         "oy1:acy24:com.brevant.models.Actory6:enginecy18:com.brevant.Engineggg"},
        {"a region whose engine is an engine record",
         "oy1:acy25:com.brevant.models.Regiony6:enginecy18:com.brevant.Engineggg"},
    };
    for (const RefusedRecord& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = "refused";
        std::filesystem::remove_all(tmp.path());
        std::filesystem::create_directories(tmp.path());
        std::ofstream(storeFile(name), std::ios::binary) << c.text;
        testing::internal::CaptureStdout();
        auto so = SharedObject::getLocal(name, "");
        testing::internal::GetCapturedStdout();
        ASSERT_TRUE(so->loadFailed()) << "the record was taken";
        EXPECT_NE(so->loadError().find(tmp.str()), std::string::npos) << so->loadError();
        EXPECT_NE(so->loadError().find(name + ".sol"), std::string::npos) << so->loadError();
        EXPECT_NE(so->loadError().find("Actor.engine"), std::string::npos) << so->loadError();
        EXPECT_TRUE(so->data && so->data->fields().empty()) << "nothing of the damaged store is used";
        ASSERT_FALSE(so->setAsidePath().empty());
        EXPECT_EQ(fileText(so->setAsidePath()), c.text) << "the store is kept, whole, beside";
        so->data->set("score", rt::Dynamic(3));
        so->flush();
        EXPECT_EQ(fileText(storeFile(name)), "oy5:scorei3g");
    }
}

TEST_F(StoredEngineRecordsTest, ARecordHoldingAnotherIsReadAndWrittenBack) {
    // A collision record holds its actors: the actor record lives as long as the store's data.
    const std::string text =
        "oy1:acy34:com.brevant.models.actor.Collisiony9:thisActorcy24:com.brevant.models.Actorggg";
    std::ofstream(storeFile("held"), std::ios::binary) << text;
    testing::internal::CaptureStdout();
    auto so = SharedObject::getLocal("held", "");
    testing::internal::GetCapturedStdout();
    ASSERT_FALSE(so->loadFailed()) << so->loadError();
    rt::Dynamic record = so->data->get("a");
    ASSERT_TRUE(record.isObject());
    EXPECT_TRUE(rt::getField(record.object(), "thisActor").isObject());
    std::string failure;
    testing::internal::CaptureStdout();
    try {
        so->flush();
    } catch (const rt::TextError& e) {
        failure = e.what();
    }
    testing::internal::GetCapturedStdout();
    // Written back whole, or refused naming the file: never a crash, never the store lost.
    if (!failure.empty()) {
        EXPECT_NE(failure.find("held.sol"), std::string::npos) << failure;
    }
    EXPECT_TRUE(std::filesystem::exists(storeFile("held")));
}

}  // namespace
