/*
 * Runs Script's web calls against an HTTP server on the local machine, where webTestReply picks
 * the answer by path. A call only starts a request; its reply reaches the callback once frames
 * lets URLLoader deliver it, so the tests wait by running frames. Callbacks from keeper collect
 * their arguments in got, and failures are looked for in the captured standard output.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "com/brevant/behavior/Script.h"
#include "com/brevant/models/Scene.h"
#include "engine/behavior/BehaviorTestKit.h"
#include "platform/media/BitmapData.h"
#include "platform/media/PngCodec.h"
#include "platform/system/LoopbackHttpServer.h"
#include "platform/system/URLLoader.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Reflect.h"

using com::brevant::Engine;
using com::brevant::behavior::Script;
using platform::media::BitmapData;
using platform::system::URLLoader;

namespace {

// One opaque and one half transparent pixel let the picture test see whether alpha and colour both
// survive the encoding and the download.
std::string webTestPicture() {
    auto image = BitmapData::create(2, 1, true, 0);
    image->setPixel32(0, 0, 0xFF102030);
    image->setPixel32(1, 0, 0x80405060);
    auto png = platform::media::PngCodec::encode(*image);
    return std::string(png.begin(), png.end());
}

// Unlisted paths echo method and body, so a GET without a body reads "GET:" and a POST of x=1
// reads "POST:x=1". The huge reply is one byte over the loader's limit. The broken picture starts
// with a genuine PNG signature, so its first bytes alone do not give it away.
LoopbackHttpServer::Reply webTestReply(const LoopbackHttpServer::Request& r) {
    if (r.path == "/hello") return {200, "hello", 0};
    if (r.path == "/slow") return {200, "late", 3000};
    if (r.path == "/huge") return {200, std::string(URLLoader::MAX_BYTES + 1, 'x'), 0};
    if (r.path == "/picture.png") return {200, webTestPicture(), 0, "image/png"};
    if (r.path == "/broken.png") return {200, "\x89PNG\r\n\x1a\n not really", 0, "image/png"};
    return {200, r.method + ":" + r.body, 0};
}

class ScriptWebTest : public behaviortest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        rt::registerClass<URLLoader>();
        engine->scene = std::make_shared<com::brevant::models::Scene>(1, "web");
    }
    void TearDown() override {
        // Open requests are closed before the fixture goes, because their callbacks hold a pointer
        // to it and would write into got.
        URLLoader::closeAll();
        EngineFixture::TearDown();
    }

    // A callback that keeps every argument it is called with.
    rt::Function keeper() {
        return rt::Function([this](const rt::Args& a) {
            got.push_back(a.empty() ? rt::Dynamic() : a[0]);
            return rt::Dynamic();
        });
    }

    // Frames of the frame loop: replies handed over, then one engine step.
    void frames(int ms) {
        // Each pass moves the engine by one step and real time by at least 10 milliseconds.
        // Replies go first, so one that has arrived is handed over before a timed task of the same
        // step can close its request.
        for (int t = 0; t < ms; t += 10) {
            URLLoader::deliverCompletions();
            engine->update(Engine::STEP_SIZE);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    bool framesUntil(const std::function<bool()>& done, int ms = 5000) {
        for (int t = 0; t < ms; t += 10) {
            // A frame runs before the first check, so at least one passes even if the condition
            // already holds; the default limit is 500 frames.
            frames(10);
            if (done()) return true;
        }
        return false;
    }
    // Frames until every request is handed over or closed, capturing the traces.
    std::string tracedUntilSettled() {
        testing::internal::CaptureStdout();
        framesUntil([] { return URLLoader::pendingCount() == 0; });
        return testing::internal::GetCapturedStdout();
    }

    std::vector<rt::Dynamic> got;
    LoopbackHttpServer server{webTestReply};
};

TEST_F(ScriptWebTest, VisitURLHandsTheReplyToTheCallbackOrTracesIt) {
    Script::visitURL(server.url("/hello"), keeper());
    ASSERT_TRUE(framesUntil([&] { return !got.empty(); }));
    EXPECT_EQ(rt::getProperty(got[0], "type").toText(), "complete");
    EXPECT_EQ(rt::getProperty(rt::getProperty(got[0], "target"), "data").toText(), "hello");

    // Without a callback, and called by name with a null one, the default handler traces the reply.
    Script::visitURL(server.url("/hello"), rt::Function());
    // This path falls to the echo, so its trace "GET:" can be told from the "hello" of the call
    // before.
    rt::callStatic(*rt::findClass("com.brevant.behavior.Script"), "visitURL", {server.url("/by-name")});
    std::string traced = tracedUntilSettled();
    EXPECT_NE(traced.find("Visited URL: hello\n"), std::string::npos) << traced;
    EXPECT_NE(traced.find("Visited URL: GET:\n"), std::string::npos) << traced;
}

TEST_F(ScriptWebTest, PostToURLSendsItsDataOrAnEmptyBody) {
    Script::postToURL(server.url("/form"), rt::Dynamic("user=a%20b&score=3"), keeper());
    Script::postToURL(server.url("/form"), rt::Dynamic(), keeper());
    ASSERT_TRUE(framesUntil([&] { return got.size() == 2; }));
    std::vector<std::string> replies;
    for (const auto& e : got) replies.push_back(rt::getProperty(rt::getProperty(e, "target"), "data").toText());
    // Both requests are under way at once and may be answered in either order.
    std::sort(replies.begin(), replies.end());
    EXPECT_EQ(replies, (std::vector<std::string>{"POST:", "POST:user=a%20b&score=3"}));
    for (const auto& r : server.requests()) EXPECT_EQ(r.method, "POST");
}

TEST_F(ScriptWebTest, PostToURLClosesItsRequestAfterHalfASecondOfEngineTime) {
    Script::postToURL(server.url("/slow"), rt::Dynamic("x=1"), keeper());
    // 49 steps bring the engine to 490 milliseconds, just short of the close; three more make 520
    // and pass it.
    frames(490);
    EXPECT_EQ(URLLoader::pendingCount(), 1);
    frames(30);
    EXPECT_EQ(URLLoader::pendingCount(), 0);
    frames(1200);  // long enough for the abandoned transfer to end
    EXPECT_TRUE(got.empty());

    // A quick reply arrives before the closing task, which then changes nothing.
    Script::postToURL(server.url("/quick"), rt::Dynamic(), keeper());
    ASSERT_TRUE(framesUntil([&] { return got.size() == 1; }));
}

TEST_F(ScriptWebTest, RequestsThatCannotBeMadeOrFailCallNothing) {
    std::string refused = "http://127.0.0.1:" + std::to_string(LoopbackHttpServer::closedPort()) + "/";
    testing::internal::CaptureStdout();
    Script::visitURL("file:///etc/passwd", keeper());
    Script::postToURL("ftp://127.0.0.1/", rt::Dynamic("a=1"), keeper());
    std::string traced = testing::internal::GetCapturedStdout();
    // Refusal is immediate, since the traces are there before a frame has run. First and last
    // occurrence differ, so the message appears at least twice for the two calls.
    EXPECT_NE(traced.find("Cannot open URL.\n"), std::string::npos);
    EXPECT_NE(traced.rfind("Cannot open URL.\n"), traced.find("Cannot open URL.\n"));

    Script::visitURL(refused, keeper());
    Script::postToURL(refused, rt::Dynamic(), keeper());
    Script::visitURL(server.url("/huge"), keeper());
    traced = tracedUntilSettled();
    EXPECT_NE(traced.find("the reply is larger than " + std::to_string(URLLoader::MAX_BYTES) + " bytes"),
              std::string::npos)
        << traced;
    EXPECT_TRUE(got.empty());
}

TEST_F(ScriptWebTest, LoadImageFromURLShowsThePictureAndNothingForABrokenOne) {
    Script::loadImageFromURL(server.url("/broken.png"), keeper());
    Script::loadImageFromURL(server.url("/picture.png"), keeper());
    // Waiting for pendingCount as well gives the broken picture its chance to call back; otherwise
    // the count of one could be read too early.
    ASSERT_TRUE(framesUntil([&] { return !got.empty() && URLLoader::pendingCount() == 0; }));
    ASSERT_EQ(got.size(), 1u);
    auto image = got[0].objectAs<BitmapData>();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 2);
    EXPECT_EQ(image->getPixel32(0, 0), 0xFF102030u);
    EXPECT_EQ(image->getPixel32(1, 0), 0x80405060u);

    testing::internal::CaptureStdout();
    // A data address is refused before a request exists, so nothing is left pending.
    Script::loadImageFromURL("data:image/png;base64,AAAA", keeper());
    EXPECT_NE(testing::internal::GetCapturedStdout().find("only http and https"), std::string::npos);
    EXPECT_EQ(URLLoader::pendingCount(), 0);
}

}  // namespace
