// A store may hold class instances, and the game registers every class before
// it reads one. A record of an engine class whose field is a link the engine
// keeps (an actor's or a region's engine) never leaves that link to freed
// memory, and whatever cannot be read or written fails naming the file. A
// record whose field holds what it names stays readable; written back it is
// saved or refused naming the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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
    // Writes the store back; the runtime's error it fails with, or "" when it was written.
    static std::string flushFailure(SharedObject& so) {
        std::string failure;
        testing::internal::CaptureStdout();
        try {
            so.flush();
        } catch (const rt::TextError& e) {
            failure = e.what();
        }
        testing::internal::GetCapturedStdout();
        return failure;
    }
    TestTempDir tmp{"wg-stored-records"};
};

// An actor or region record whose engine is an engine record: the reader lets
// the engine go, the engine cuts the link as it goes, and the write-back reads
// null there (or is refused naming the file), never freed memory.
TEST_F(StoredEngineRecordsTest, AnActorLinkedToAStoredEngineReadsNullOnceTheEngineIsGone) {
    const char* const texts[] = {
        "oy1:acy24:com.brevant.models.Actory6:enginecy18:com.brevant.Engineggg",
        "oy1:acy25:com.brevant.models.Regiony6:enginecy18:com.brevant.Engineggg",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        std::ofstream(storeFile("linked"), std::ios::binary) << text;
        testing::internal::CaptureStdout();
        auto so = SharedObject::getLocal("linked", "");
        testing::internal::GetCapturedStdout();
        if (so->loadFailed()) {
            EXPECT_NE(so->loadError().find("linked.sol"), std::string::npos) << so->loadError();
            continue;
        }
        rt::Dynamic record = so->data->get("a");
        ASSERT_TRUE(record.isObject());
        EXPECT_TRUE(rt::getField(record.object(), "engine").isNull());
        const std::string failure = flushFailure(*so);
        if (!failure.empty()) {
            EXPECT_NE(failure.find("linked.sol"), std::string::npos) << failure;
        }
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
    const std::string failure = flushFailure(*so);
    // Written back whole, or refused naming the file: never a crash, never the store lost.
    if (!failure.empty()) {
        EXPECT_NE(failure.find("held.sol"), std::string::npos) << failure;
    }
    EXPECT_TRUE(std::filesystem::exists(storeFile("held")));
}

}  // namespace
