/*
 * Tests an HTTP loader against a small server on the loopback address. Requests run on other
 * threads, but the completion and error handlers run inside URLLoader::deliverCompletions, on the
 * thread that calls it. The tests therefore keep calling it through a waiting helper and read the
 * handler counts from UrlLoadOutcome. The running and waiting places and the pending count are
 * shared by all loaders, so a test should settle or close what it started before the next one
 * begins.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/system/LoopbackHttpServer.h"
#include "platform/system/URLLoader.h"
#include "runtime/TextError.h"

using platform::system::URLLoader;
using platform::system::URLRequest;

namespace {

// Hands over replies until the condition holds or a few seconds pass.
bool urlLoaderWaitFor(const std::function<bool()>& done, int ms = 5000) {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < until) {
        // Delivery comes before the check, since it is the handlers run here that change what
        // `done` looks at. With a condition that stays false, the helper just delivers for a fixed
        // time, which is how tests check that nothing more arrives.
        URLLoader::deliverCompletions();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// Counts what one loader's handlers were told. The handlers capture `this`, so an outcome must
// stay at its address; tests that need many hold them by unique_ptr.
struct UrlLoadOutcome {
    std::shared_ptr<URLLoader> loader = std::make_shared<URLLoader>();
    int completed = 0;
    int failed = 0;
    std::string why;
    UrlLoadOutcome() {
        loader->onComplete = [this](URLLoader&) { ++completed; };
        loader->onError = [this](URLLoader&, const std::string& w) {
            ++failed;
            why = w;
        };
    }
    // Either handler settles a request. Counts instead of flags let a test notice a handler that
    // ran twice.
    bool settled() const { return completed + failed > 0; }
};

LoopbackHttpServer::Reply urlLoaderEchoRequest(const LoopbackHttpServer::Request& r) {
    if (r.path == "/missing") return {404, "no", 0};
    // Must outlast the 300 ms timeout of the "too slow" row, while the 2000 bytes of /big below
    // are one more than the "oversized" row allows.
    if (r.path == "/slow") return {200, "late", 3000};
    if (r.path == "/big") return {200, std::string(2000, 'b'), 0};
    return {200, r.method + " " + r.path + " [" + r.body + "]", 0};
}

}  // namespace

TEST(URLLoaderTest, GetAndPostReachTheServerAndHandBackTheReply) {
    // Declared before the outcomes, so it is still running when they are destroyed.
    LoopbackHttpServer server(urlLoaderEchoRequest);
    const struct {
        const char* method;
        std::optional<std::string> data;
        const char* reply;
    } rows[] = {
        {"GET", std::nullopt, "GET /page []"},
        {"POST", std::string("name=Sk8&score=12"), "POST /page [name=Sk8&score=12]"},
        {"POST", std::nullopt, "POST /page []"},
    };
    for (const auto& r : rows) {
        UrlLoadOutcome out;
        out.loader->load({server.url("/page"), r.method, r.data});
        ASSERT_TRUE(urlLoaderWaitFor([&] { return out.settled(); })) << r.method;
        EXPECT_EQ(out.completed, 1) << out.why;
        EXPECT_EQ(out.loader->data, r.reply);
        EXPECT_EQ(out.loader->status, 200);
    }
    auto seen = server.requests();
    ASSERT_EQ(seen.size(), 3u);
    // A POST without data still says it carries an empty body.
    EXPECT_NE(seen[2].headers.find("Content-Length: 0"), std::string::npos);
    EXPECT_EQ(URLLoader::pendingCount(), 0);
}

TEST(URLLoaderTest, OnlyHttpAndHttpsAddressesAreLoaded) {
    LoopbackHttpServer server(urlLoaderEchoRequest);
    // No one listens on this port, so an ftp request made by mistake could not reach a real
    // service.
    std::string port = std::to_string(LoopbackHttpServer::closedPort());
    // Besides other schemes, this covers an address with no scheme at all, and a space or line
    // break that would break up the HTTP request line.
    for (const std::string& url : {std::string("file:///etc/passwd"), std::string("ftp://127.0.0.1:" + port + "/"),
                                   std::string("gopher://127.0.0.1/"), std::string(""),
                                   std::string("127.0.0.1/page"), server.url("/a b"), server.url("/a\nb")}) {
        UrlLoadOutcome out;
        // The refusal comes from load itself, not through the error handler, so no request is
        // pending afterwards.
        EXPECT_THROW(out.loader->load({url}), rt::TextError) << url;
        EXPECT_FALSE(out.loader->loading());
    }
    EXPECT_TRUE(server.requests().empty());
    EXPECT_EQ(URLLoader::pendingCount(), 0);
}

TEST(URLLoaderTest, FailuresCallOnlyTheErrorHandlerAndLimitsAreTraced) {
    LoopbackHttpServer server(urlLoaderEchoRequest);
    const struct {
        const char* what;
        std::string url;
        std::size_t maxBytes;
        long timeoutMs;
        const char* trace;  // "" for a failure that is not traced
    } rows[] = {
        {"refused", "http://127.0.0.1:" + std::to_string(LoopbackHttpServer::closedPort()) + "/", 1000, 5000, ""},
        {"error status", server.url("/missing"), 1000, 5000, ""},
        {"oversized", server.url("/big"), 1999, 5000, "the reply is larger than 1999 bytes"},
        {"too slow", server.url("/slow"), 1000, 300, "no complete reply within 300 ms"},
    };
    for (const auto& r : rows) {
        UrlLoadOutcome out;
        out.loader->maxBytes = r.maxBytes;
        out.loader->timeoutMs = r.timeoutMs;
        out.loader->load({r.url});
        testing::internal::CaptureStdout();
        bool settled = urlLoaderWaitFor([&] { return out.settled(); });
        // The capture ends before the first assertion, because an ASSERT that returned early would
        // leave the output captured.
        std::string traced = testing::internal::GetCapturedStdout();
        ASSERT_TRUE(settled) << r.what;
        EXPECT_EQ(out.completed, 0) << r.what;
        EXPECT_EQ(out.failed, 1) << r.what;
        if (*r.trace)
            EXPECT_NE(traced.find(std::string("Abandoned the request to ") + r.url + ": " + r.trace),
                      std::string::npos)
                << r.what << ": " << traced;
        else
            EXPECT_EQ(traced, "") << r.what;
    }
    // Exactly at the bound is still a reply.
    UrlLoadOutcome fits;
    // Together with the "oversized" row this pins the bound: 2000 bytes pass a limit of 2000 and
    // fail one of 1999.
    fits.loader->maxBytes = 2000;
    fits.loader->load({server.url("/big")});
    ASSERT_TRUE(urlLoaderWaitFor([&] { return fits.settled(); }));
    EXPECT_EQ(fits.loader->data.size(), 2000u);
}

TEST(URLLoaderTest, AClosedLoaderCallsNothingAndCanLoadAgain) {
    LoopbackHttpServer server(urlLoaderEchoRequest);
    UrlLoadOutcome out;
    out.loader->load({server.url("/slow")});
    EXPECT_TRUE(out.loader->loading());
    EXPECT_EQ(URLLoader::pendingCount(), 1);
    out.loader->close();
    EXPECT_FALSE(out.loader->loading());
    // Closing gives up the request at once, without waiting for the slow reply, so the same loader
    // can be used again on the next line.
    EXPECT_EQ(URLLoader::pendingCount(), 0);
    out.loader->load({server.url("/again")});
    ASSERT_TRUE(urlLoaderWaitFor([&] { return out.settled(); }));
    EXPECT_EQ(out.loader->data, "GET /again []");
    // The abandoned request never completes afterwards.
    urlLoaderWaitFor([] { return false; }, 200);
    EXPECT_EQ(out.completed, 1);
    EXPECT_EQ(out.failed, 0);
}

TEST(URLLoaderTest, ADecodedBodyBecomesContentAndADecodeFailureIsAnError) {
    LoopbackHttpServer server(urlLoaderEchoRequest);
    UrlLoadOutcome good, bad;
    good.loader->decode = [](const std::string& body) { return rt::Dynamic(static_cast<int>(body.size())); };
    // The return type has to be written out: a body that only throws would be deduced as void,
    // which does not match what decode must return.
    bad.loader->decode = [](const std::string&) -> rt::Dynamic { throw std::runtime_error("not a picture"); };
    good.loader->load({server.url("/x")});
    bad.loader->load({server.url("/x")});
    // The two requests run side by side in no fixed order, so the checks wait for both.
    ASSERT_TRUE(urlLoaderWaitFor([&] { return good.settled() && bad.settled(); }));
    EXPECT_EQ(good.loader->content.toInt(), 9);  // "GET /x []"
    EXPECT_EQ(bad.completed, 0);
    EXPECT_EQ(bad.why, "not a picture");
}

namespace {

LoopbackHttpServer::Reply urlLoaderRedirects(const LoopbackHttpServer::Request& r) {
    // The last value holds complete header lines, so it needs its own line ending.
    if (r.path == "/hop") return {302, "", 0, "text/plain", "Location: /page\r\n"};
    if (r.path == "/tofile") return {302, "", 0, "text/plain", "Location: file:///etc/hostname\r\n"};
    // /r/N answers with a redirect to /r/N-1, and /r/0 with the page.
    if (r.path.starts_with("/r/")) {
        // Skips the three characters of "/r/" to get the number.
        int n = std::stoi(r.path.substr(3));
        if (n == 0) return {200, "end", 0};
        return {302, "", 0, "text/plain", "Location: /r/" + std::to_string(n - 1) + "\r\n"};
    }
    return {200, r.method + " " + r.path, 0};
}

}  // namespace

TEST(URLLoaderTest, RedirectsAreFollowedOnlyToWebAddressesAndAtMostFive) {
    LoopbackHttpServer server(urlLoaderRedirects);
    // /r/5 takes five redirects and then the page, six requests in all. /r/6 also makes six, for
    // /r/6 down to /r/1, but the sixth answer is one redirect too many. /tofile stops after one,
    // as its target is not a web address.
    const struct {
        const char* path;
        const char* reply;  // nullptr: the request fails
        std::size_t requests;
    } rows[] = {
        {"/hop", "GET /page", 2},
        {"/tofile", nullptr, 1},
        {"/r/5", "end", 6},
        {"/r/6", nullptr, 6},
    };
    // The server keeps the requests of all rows, so each row is measured from the count before it.
    std::size_t seen = 0;
    for (const auto& r : rows) {
        UrlLoadOutcome out;
        out.loader->load({server.url(r.path)});
        ASSERT_TRUE(urlLoaderWaitFor([&] { return out.settled(); })) << r.path;
        if (r.reply) {
            EXPECT_EQ(out.completed, 1) << r.path << ": " << out.why;
            EXPECT_EQ(out.loader->data, r.reply) << r.path;
        } else {
            EXPECT_EQ(out.completed, 0) << r.path;
            EXPECT_EQ(out.failed, 1) << r.path;
        }
        EXPECT_EQ(server.requests().size() - seen, r.requests) << r.path;
        seen = server.requests().size();
    }
}

TEST(URLLoaderTest, RequestsAtOnceAreBoundedAndOneBeyondTheQueueIsRefused) {
    // Guards the two counters, which the server's handler changes from several threads. All three
    // are declared before the server because its handler refers to them.
    std::mutex m;
    int active = 0, most = 0;
    LoopbackHttpServer server([&](const LoopbackHttpServer::Request& r) -> LoopbackHttpServer::Reply {
        {
            std::lock_guard<std::mutex> lock(m);
            most = std::max(most, ++active);
        }
        // The lock is released during the pause. Held, it would let one request through at a time
        // and `most` could never pass 1.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        std::lock_guard<std::mutex> lock(m);
        --active;
        return {200, r.path, 0};
    });
    std::vector<std::unique_ptr<UrlLoadOutcome>> outs;
    // Fills every running and waiting place, so the next load is the first one beyond the bound.
    for (int i = 0; i < URLLoader::MAX_RUNNING + URLLoader::MAX_WAITING; ++i) {
        outs.push_back(std::make_unique<UrlLoadOutcome>());
        outs.back()->loader->load({server.url("/" + std::to_string(i))});
    }
    UrlLoadOutcome extra;
    testing::internal::CaptureStdout();
    EXPECT_THROW(extra.loader->load({server.url("/extra")}), rt::TextError);
    std::string traced = testing::internal::GetCapturedStdout();
    EXPECT_NE(traced.find("Cannot load " + server.url("/extra") + ": "), std::string::npos) << traced;
    EXPECT_FALSE(extra.loader->loading());

    // Allows 30 seconds, as the queue drains in groups of at most MAX_RUNNING and each group takes
    // at least 100 ms.
    ASSERT_TRUE(urlLoaderWaitFor(
        [&] { return std::all_of(outs.begin(), outs.end(), [](const auto& o) { return o->settled(); }); }, 30000));
    for (std::size_t i = 0; i < outs.size(); ++i) {
        EXPECT_EQ(outs[i]->completed, 1) << i << ": " << outs[i]->why;
        EXPECT_EQ(outs[i]->loader->data, "/" + std::to_string(i));
    }
    EXPECT_LE(most, URLLoader::MAX_RUNNING);
    // The upper bound alone would also hold if requests ran one after another; this shows that
    // some overlapped.
    EXPECT_GT(most, 1);
    EXPECT_EQ(URLLoader::pendingCount(), 0);
    // With the queue drained, a request is taken again.
    extra.loader->load({server.url("/extra")});
    ASSERT_TRUE(urlLoaderWaitFor([&] { return extra.settled(); }));
    EXPECT_EQ(extra.loader->data, "/extra");
}

TEST(URLLoaderTest, ARequestClosedBeforeItsTurnIsNeverSentNorDecoded) {
    std::atomic<bool> release{false};
    LoopbackHttpServer server([&](const LoopbackHttpServer::Request& r) -> LoopbackHttpServer::Reply {
        // Only /hold waits, and for about 5 seconds at most, so a test that fails early does not
        // keep the server busy for good.
        for (int waited = 0; r.path == "/hold" && !release && waited < 5000; waited += 5)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return {200, r.path, 0};
    });
    std::vector<std::unique_ptr<UrlLoadOutcome>> holders;
    // Takes all running places, which forces the request for /closed to wait in the queue.
    for (int i = 0; i < URLLoader::MAX_RUNNING; ++i) {
        holders.push_back(std::make_unique<UrlLoadOutcome>());
        holders.back()->loader->load({server.url("/hold")});
    }
    // Atomic because a decoder may run on a request's thread.
    std::atomic<int> decoded{0};
    UrlLoadOutcome closed;
    closed.loader->decode = [&](const std::string& body) {
        ++decoded;
        return rt::Dynamic(body);
    };
    closed.loader->load({server.url("/closed")});
    // Long enough for a request that were not held back to be answered and decoded.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // Closed before the holders are released; the other way round, a freed place could start the
    // request first.
    closed.loader->close();
    release = true;
    ASSERT_TRUE(urlLoaderWaitFor(
        [&] { return std::all_of(holders.begin(), holders.end(), [](const auto& o) { return o->settled(); }); }));
    // Goes on delivering for a while, so a request that was wrongly kept has time to show up in
    // the checks below.
    urlLoaderWaitFor([] { return false; }, 100);
    EXPECT_EQ(decoded, 0);
    EXPECT_FALSE(closed.settled());
    for (const auto& r : server.requests()) EXPECT_NE(r.path, "/closed");
}

// Closed while its request runs, after the server answered but before the
// reply is looked at: the reply is neither decoded nor handed over.
TEST(URLLoaderTest, ARequestClosedWhileRunningIsNotDecodedWhenItsReplyComes) {
    LoopbackHttpServer server(urlLoaderEchoRequest);
    // Shared with the request's thread, which may outlive a failed assertion here.
    auto arrived = std::make_shared<std::promise<void>>();
    auto closedNow = std::make_shared<std::promise<void>>();
    auto decoded = std::make_shared<std::atomic<int>>(0);
    std::future<void> arrival = arrived->get_future();
    // A shared_future can be copied into the hook; a plain future would make the lambda movable
    // only.
    std::shared_future<void> closing = closedNow->get_future().share();
    UrlLoadOutcome closed;
    // Runs on the request's thread once the reply is there. It reports that and then holds the
    // thread until the loader is closed, which fixes the order of events. The wait is limited, so
    // the thread goes on even if the test has already returned.
    closed.loader->replyArrived = [arrived, closing] {
        arrived->set_value();
        closing.wait_for(std::chrono::seconds(5));
    };
    closed.loader->decode = [decoded](const std::string& body) {
        ++*decoded;
        return rt::Dynamic(body);
    };
    closed.loader->load({server.url("/page")});
    ASSERT_EQ(arrival.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    // The close must come before the promise is kept, or the held thread could go on to decode
    // first.
    closed.loader->close();
    closedNow->set_value();
    // Stops early if something wrong happens; a correct run uses the full 300 ms.
    urlLoaderWaitFor([&] { return *decoded > 0 || closed.settled(); }, 300);
    EXPECT_EQ(*decoded, 0);
    EXPECT_FALSE(closed.settled());
    EXPECT_EQ(server.requests().size(), 1u) << "the request was sent and answered";
}

TEST(URLLoaderTest, OneHandlersFailureLosesNoOtherReply) {
    LoopbackHttpServer server(urlLoaderEchoRequest);
    UrlLoadOutcome failing, textFailing, fine;
    // The two exception types are treated differently: the TextError is traced and goes no
    // further, while the other error comes out of deliverCompletions after the remaining replies
    // were handed over.
    failing.loader->onComplete = [](URLLoader&) { throw std::runtime_error("handler broke"); };
    textFailing.loader->onComplete = [](URLLoader&) { throw rt::TextError("handler said no"); };
    failing.loader->load({server.url("/a")});
    textFailing.loader->load({server.url("/b")});
    fine.loader->load({server.url("/c")});
    // All three finished, so one call hands them all over.
    for (int waited = 0; (failing.loader->loading() || textFailing.loader->loading() || fine.loader->loading()) &&
                         waited < 5000;
         waited += 5)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Nothing has been handed over yet, because the loop above only asks loading() and does not
    // use the waiting helper, which would deliver replies one by one and let the exception out
    // there.
    testing::internal::CaptureStdout();
    EXPECT_THROW(URLLoader::deliverCompletions(), std::runtime_error);
    std::string traced = testing::internal::GetCapturedStdout();
    EXPECT_NE(traced.find("handler said no"), std::string::npos) << traced;
    EXPECT_EQ(fine.completed, 1);
    EXPECT_EQ(fine.loader->data, "GET /c []");
    EXPECT_EQ(URLLoader::pendingCount(), 0);
}
