/*
 * Loads web addresses on a small pool of threads and hands the results back on the main thread.
 * load copies the request and settings into a Transfer, queues it and lists it as pending; a pool
 * thread runs it through curl and sets finished; deliverCompletions, which has to be called
 * repeatedly, then moves the result into the loader and runs its callbacks. A loader and its
 * transfer belong together only while transfer_ points to it, so closing or loading anew makes an
 * older result be dropped. Cancelling is a flag that the request thread polls.
 */
#include "platform/system/URLLoader.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "runtime/ClassBuilder.h"
#include "runtime/TextError.h"
#include "runtime/Trace.h"

namespace platform::system {

// What the request thread running it fills in; the main thread reads it only
// after finished is set.
struct URLLoader::Transfer {
    URLRequest request;
    std::size_t maxBytes = MAX_BYTES;
    long timeoutMs = TIMEOUT_MS;
    // Both of these run on the request thread, not on the thread that delivers the result.
    std::function<rt::Dynamic(const std::string&)> decode;
    std::function<void()> replyArrived;

    // The two flags are the only fields both threads touch during a request. Setting finished
    // comes last on the request thread and publishes the plain fields below to whoever reads it as
    // true.
    std::atomic<bool> cancelled{false};
    std::atomic<bool> finished{false};

    bool ok = false;
    // Set by the write callback, since curl reports a refused write only as a general write error.
    bool tooLarge = false;
    int status = 0;
    std::string body;
    rt::Dynamic content;
    // Why it failed; traced only when traceFailure is set.
    std::string error;
    bool traceFailure = false;
};

namespace {

struct UrlPendingLoad {
    std::shared_ptr<URLLoader::Transfer> transfer;
    // Keeps the loader, and so its callbacks, alive until its result is handed over.
    rt::Ref<URLLoader> loader;
};

void urlLoaderRun(URLLoader::Transfer& t);

// The request threads: at most MAX_RUNNING, started as requests come and kept
// for later ones, taking requests in the order they were made.
class UrlRequestThreads {
public:
    ~UrlRequestThreads() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
            // Workers empty the queue before they stop, so the waiting requests are cancelled to
            // be passed over instead of sent.
            for (auto& t : waiting_) t->cancelled = true;
        }
        work_.notify_all();
        for (std::thread& w : workers_) w.join();
    }

    // False when MAX_RUNNING requests run and MAX_WAITING more wait.
    bool submit(const std::shared_ptr<URLLoader::Transfer>& t) {
        std::lock_guard<std::mutex> lock(mutex_);
        // Closed requests give up their places before the limit is tested. Marking them finished
        // lets deliverCompletions remove their pending entries, as no worker will see them.
        std::erase_if(waiting_, [](const auto& w) {
            if (!w->cancelled) return false;
            w->finished = true;
            return true;
        });
        if (waiting_.size() + running_ >= static_cast<std::size_t>(URLLoader::MAX_RUNNING + URLLoader::MAX_WAITING))
            return false;
        waiting_.push_back(t);
        // idle_ still counts a thread that was notified but has not woken, and its request is
        // still in waiting_, so the two are compared. With one idle thread, a first request starts
        // no thread; a second one arriving before the first is taken gives 2 > 1 and starts
        // another.
        if (waiting_.size() > static_cast<std::size_t>(idle_) &&
            workers_.size() < static_cast<std::size_t>(URLLoader::MAX_RUNNING))
            workers_.emplace_back([this] { work(); });
        work_.notify_one();
        return true;
    }

    // Until no request runs or waits.
    void waitUntilIdle() {
        std::unique_lock<std::mutex> lock(mutex_);
        settled_.wait(lock, [this] { return waiting_.empty() && running_ == 0; });
    }

private:
    void work() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            ++idle_;
            work_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
            --idle_;
            // The wait ends with an empty queue only when stopping_ is set; otherwise there is a
            // request to take, even during shutdown.
            if (waiting_.empty()) return;
            std::shared_ptr<URLLoader::Transfer> t = std::move(waiting_.front());
            waiting_.pop_front();
            ++running_;
            lock.unlock();
            // A request closed while it waited is never sent.
            if (!t->cancelled) urlLoaderRun(*t);
            // Set before running_ goes down, so once waitUntilIdle returns, every request taken by
            // a worker is marked finished.
            t->finished = true;
            lock.lock();
            --running_;
            settled_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable work_, settled_;
    std::deque<std::shared_ptr<URLLoader::Transfer>> waiting_;
    std::vector<std::thread> workers_;
    int idle_ = 0;
    std::size_t running_ = 0;
    bool stopping_ = false;
};

// The requests not yet handed over (main thread only) and the threads that run
// them. A request still running at exit is abandoned and its thread joined,
// never left running past the data it writes to.
struct UrlRequests {
    std::vector<UrlPendingLoad> loads;
    UrlRequestThreads threads;
    ~UrlRequests() {
        // This body runs before the members are destroyed, so running transfers are already told
        // to abort when the pool's destructor joins its threads; otherwise the join could last
        // until their timeouts.
        for (UrlPendingLoad& p : loads) p.transfer->cancelled = true;
    }
};

UrlRequests& urlRequests() {
    static UrlRequests requests;
    return requests;
}

std::vector<UrlPendingLoad>& urlPendingLoads() { return urlRequests().loads; }

// Only s is folded to lower case, so prefix must be given in lower case.
bool urlLoaderStartsWithNoCase(const std::string& s, const char* prefix) {
    for (std::size_t i = 0; prefix[i]; ++i)
        if (i >= s.size() || std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

size_t urlLoaderWrite(char* ptr, size_t size, size_t count, void* user) {
    auto& t = *static_cast<URLLoader::Transfer*>(user);
    size_t n = size * count;
    // A reply of exactly maxBytes passes: with a limit of 10 and 8 bytes held, 2 more are taken
    // and 3 are refused. Returning less than n makes curl abort the transfer.
    if (t.body.size() + n > t.maxBytes) {
        t.tooLarge = true;
        return 0;
    }
    t.body.append(ptr, n);
    return n;
}

int urlLoaderProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // A non-zero result makes curl abort, which is how a cancelled request ends before its
    // timeout.
    return static_cast<URLLoader::Transfer*>(user)->cancelled.load() ? 1 : 0;
}

void urlLoaderRun(URLLoader::Transfer& t) {
    CURL* curl = curl_easy_init();
    if (!curl) {
        t.error = "the request could not be set up";
        return;
    }
    curl_easy_setopt(curl, CURLOPT_URL, t.request.url.c_str());
    // Redirects may not lead anywhere a first address could not.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    // Keeps curl from using signals for its timeouts, which is not workable with several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, t.timeoutMs);
    // Connecting gets at most 10 seconds of the total: a 3000 ms timeout leaves 3000 for it, a
    // 60000 ms one leaves 10000.
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, std::min(t.timeoutMs, 10000L));
    // This can refuse a reply by its announced size before the body arrives; urlLoaderWrite covers
    // replies that announce none.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.maxBytes));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, urlLoaderWrite);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, urlLoaderProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
    // Curl leaves progress calls off by default, and without them cancelled would never be polled.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    if (t.request.method == "POST") {
        const std::string& body = t.request.data ? *t.request.data : std::string();
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        // The size must be set before COPYPOSTFIELDS, which otherwise measures the body up to its
        // first zero byte. Curl has to take a copy because body is gone by the time the request is
        // performed.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
        curl_easy_setopt(curl, CURLOPT_COPYPOSTFIELDS, body.c_str());
    }
    CURLcode rc = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);
    t.status = static_cast<int>(status);

    // Curl counts an error page as a successful transfer, so the status is tested here; the loader
    // gets the status but not the page.
    if (rc == CURLE_OK && status >= 400) {
        t.error = "the server answered " + std::to_string(status);
        return;
    }
    // Tested before the general failure below, which would otherwise report the aborted write
    // without naming the limit.
    if (t.tooLarge || rc == CURLE_FILESIZE_EXCEEDED) {
        t.error = "the reply is larger than " + std::to_string(t.maxBytes) + " bytes";
        t.traceFailure = true;
        return;
    }
    if (rc == CURLE_OPERATION_TIMEDOUT) {
        t.error = "no complete reply within " + std::to_string(t.timeoutMs) + " ms";
        t.traceFailure = true;
        return;
    }
    if (rc != CURLE_OK) {
        t.error = curl_easy_strerror(rc);
        return;
    }
    if (t.replyArrived) t.replyArrived();
    // A closed request's reply is never looked at: decoding a large picture
    // would only hold up the next request and the end of the run.
    if (t.cancelled) return;
    if (t.decode) {
        try {
            t.content = t.decode(t.body);
        } catch (const std::exception& e) {
            // ok stays false, so a reply that cannot be decoded ends in onError even with a status
            // of 200.
            t.error = e.what();
            return;
        }
    }
    t.ok = true;
}

void urlLoaderInitCurl() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

URLLoader::~URLLoader() {
    if (transfer_) transfer_->cancelled = true;
}

std::string URLLoader::refusalReason(const std::string& url) {
    if (!urlLoaderStartsWithNoCase(url, "http://") && !urlLoaderStartsWithNoCase(url, "https://"))
        return "only http and https addresses are loaded";
    // Read as unsigned, so bytes from 0x80 up are not taken for negative values and refused.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7F) return "the address holds a space or a control character";
    return "";
}

void URLLoader::load(const URLRequest& request) {
    if (std::string why = refusalReason(request.url); !why.empty())
        throw rt::TextError("Cannot load " + request.url + ": " + why);
    // loading() turns false as soon as the thread finishes, even before delivery. A load started
    // in that gap replaces transfer_, and the earlier result is then dropped.
    if (loading()) throw rt::TextError("Cannot load " + request.url + ": this loader is still loading");
    urlLoaderInitCurl();
    data.clear();
    status = 0;
    content = rt::Dynamic();
    auto t = std::make_shared<Transfer>();
    t->request = request;
    t->maxBytes = maxBytes;
    t->timeoutMs = timeoutMs;
    t->decode = decode;
    t->replyArrived = replyArrived;
    if (!urlRequests().threads.submit(t)) {
        std::string why = "Cannot load " + request.url + ": " + std::to_string(MAX_RUNNING + MAX_WAITING) +
                          " web requests are already running or waiting";
        rt::traceHere(why);
        throw rt::TextError(why);
    }
    // Set only after submit accepts the request, so a refused load leaves the loader idle, though
    // its earlier data, status and content are already cleared.
    transfer_ = t;
    urlPendingLoads().push_back({t, selfRef<URLLoader>()});
}

void URLLoader::close() {
    if (transfer_) transfer_->cancelled = true;
    // Letting go of the transfer means no callback runs for it; its pending entry stays until the
    // request is marked finished.
    transfer_ = nullptr;
}

bool URLLoader::loading() const { return transfer_ && !transfer_->finished; }

void URLLoader::deliverCompletions() {
    auto& loads = urlPendingLoads();
    std::vector<UrlPendingLoad> done;
    for (auto it = loads.begin(); it != loads.end();) {
        if (!it->transfer->finished) {
            ++it;
            continue;
        }
        done.push_back(std::move(*it));
        it = loads.erase(it);
    }
    // Callbacks may start new loads, so they run once the list is settled.
    // One handler's failure must not lose the replies after it.
    std::exception_ptr first;
    for (UrlPendingLoad& p : done) {
        URLLoader& loader = *p.loader;
        Transfer& t = *p.transfer;
        if (loader.transfer_ != p.transfer) continue;  // closed, or loading anew
        // Cleared before the callbacks, so a handler can start the next load on the same loader.
        loader.transfer_ = nullptr;
        loader.status = t.status;
        // A callback's text error is traced so the other replies are still handed over.
        try {
            if (!t.ok) {
                if (t.traceFailure) rt::traceHere("Abandoned the request to " + t.request.url + ": " + t.error);
                if (loader.onError) loader.onError(loader, t.error);
                continue;
            }
            loader.data = std::move(t.body);
            loader.content = std::move(t.content);
            if (loader.onComplete) loader.onComplete(loader);
        } catch (const rt::TextError& e) {
            rt::traceHere("Error in the reply handler for " + t.request.url + ": " + e.message());
        } catch (const std::exception& e) {
            // Only the first such exception is kept and rethrown after the loop; later ones are
            // traced, since just one can be passed on.
            if (first) rt::traceHere("Error in the reply handler for " + t.request.url + ": " + e.what());
            else first = std::current_exception();
        } catch (...) {
            if (first) rt::traceHere("Error in the reply handler for " + t.request.url);
            else first = std::current_exception();
        }
    }
    if (first) std::rethrow_exception(first);
}

int URLLoader::pendingCount() {
    int n = 0;
    for (const UrlPendingLoad& p : urlPendingLoads())
        if (p.loader->transfer_ == p.transfer) ++n;
    return n;
}

void URLLoader::closeAll() {
    auto loads = std::move(urlPendingLoads());
    urlPendingLoads().clear();
    // All are cancelled before the wait, so it lasts only until the running ones notice the flag,
    // not for their full timeouts. The local list keeps the loaders alive until their transfer_ is
    // cleared.
    for (UrlPendingLoad& p : loads) p.transfer->cancelled = true;
    urlRequests().threads.waitUntilIdle();
    for (UrlPendingLoad& p : loads)
        if (p.loader->transfer_ == p.transfer) p.loader->transfer_ = nullptr;
}

void URLLoader::describe(rt::ClassBuilder<URLLoader>& c) {
    c.name("platform.system.URLLoader")
        .field("data", &URLLoader::data)
        .field("status", &URLLoader::status)
        .method("close", &URLLoader::close);
}

}  // namespace platform::system
