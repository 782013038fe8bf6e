#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "runtime/Dynamic.h"
#include "runtime/Object.h"

namespace rt {
template <class T>
class ClassBuilder;
}

namespace platform::system {

struct URLRequest {
    std::string url;
    // "GET" or "POST".
    std::string method = "GET";
    // POST only: sent as a form body; none sends an empty POST.
    std::optional<std::string> data = std::nullopt;
};

// Loads one web address on one of a few shared request threads; the result
// comes back on the main thread, in deliverCompletions, which the frame loop
// calls every frame. At most MAX_RUNNING requests run at once and MAX_WAITING
// more wait their turn; a request beyond that is refused.
//
//   auto loader = std::make_shared<URLLoader>();
//   loader->onComplete = [](URLLoader& l) { use(l.data); };
//   loader->load({"http://127.0.0.1:8080/"});   // throws rt::TextError when refused
//
// Only http and https addresses are loaded (redirects included). A reply
// larger than maxBytes or a request slower than timeoutMs is abandoned and
// traced; any failure (an HTTP error status too) calls onError instead of
// onComplete. A closed loader calls neither, and its reply is not decoded.
class URLLoader : public rt::Object {
public:
    static void describe(rt::ClassBuilder<URLLoader>& c);

    static constexpr std::size_t MAX_BYTES = std::size_t(16) << 20;
    static constexpr long TIMEOUT_MS = 30000;
    static constexpr int MAX_RUNNING = 4;
    static constexpr int MAX_WAITING = 32;

    URLLoader() = default;
    ~URLLoader() override;

    // The reply's body as text once complete.
    std::string data;
    // The HTTP status of the reply (0 before one came).
    int status = 0;
    // What decode made of the body, when it is set.
    rt::Dynamic content;

    std::size_t maxBytes = MAX_BYTES;
    long timeoutMs = TIMEOUT_MS;

    // Runs on the request's thread with the body once it is in; its result
    // becomes content. A throw counts as a failed load.
    std::function<rt::Dynamic(const std::string& body)> decode;
    std::function<void(URLLoader&)> onComplete;
    std::function<void(URLLoader&, const std::string& why)> onError;
    // Runs on the request's thread once a reply is in, before it is looked
    // at: tests close the loader here, when nothing else can stop the reply.
    std::function<void()> replyArrived;

    // Starts the request. Throws rt::TextError for an address that is not
    // http or https, when this loader is already loading, or when
    // MAX_RUNNING + MAX_WAITING requests are under way (that refusal is
    // traced too).
    void load(const URLRequest& request);
    // Abandons the request: no callback is called for it any more.
    void close();
    bool loading() const;

    // Main thread: runs the callbacks of every request finished so far. A
    // handler's text error is traced; any other exception is thrown again
    // once every other finished reply has been handed over.
    static void deliverCompletions();
    // Requests started and not yet delivered or closed.
    static int pendingCount();
    // Abandons every request and waits for their threads (end of the run).
    static void closeAll();

    // Why an address is refused, or "" when it may be loaded.
    static std::string refusalReason(const std::string& url);

    struct Transfer;

private:
    std::shared_ptr<Transfer> transfer_;
};

}  // namespace platform::system
