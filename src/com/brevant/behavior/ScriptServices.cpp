/*
 * Gives scripts their save stores, web requests and platform services. The save calls open a
 * SharedObject by name, move values through Utils and report one boolean to an optional callback,
 * while checkData answers directly. The web calls share one loader helper, which hands the
 * callback a completion event or falls back to a handler that traces the reply. The registration
 * at the end publishes these under their script names, beside a set of services whose answers are
 * fixed.
 */
#include <cctype>
#include <cstdio>
#include <optional>

#include "com/brevant/Engine.h"
#include "com/brevant/behavior/Script.h"
#include "com/brevant/utils/Utils.h"
#include "platform/system/Browser.h"
#include "platform/system/SharedObject.h"
#include "platform/system/URLLoader.h"
#include "runtime/AnonObject.h"
#include "runtime/ClassBuilder.h"
#include "runtime/TextError.h"
#include "runtime/Trace.h"

namespace com::brevant::behavior {

using platform::system::SharedObject;
using utils::Utils;

const char* const Script::DEFAULT_SHORT_MESSAGE_PAGE = "https://share.example.org/status";
// Scripts can change this, since it is registered as a static field below. simpleTweet reads it on
// each call, so a new value takes effect with the next message, and the default constant stays as
// it was.
std::string Script::SHORT_MESSAGE_PAGE = DEFAULT_SHORT_MESSAGE_PAGE;

namespace {

// The callback is optional throughout, so an empty one is skipped here and callers need no test of
// their own. It receives a single boolean argument.
void done(const rt::Function& onComplete, bool ok) {
    if (onComplete) onComplete({ok});
}

// A store that cannot be opened (a bad name) is reported, never guessed at.
rt::Ref<SharedObject> openStore(const std::string& storeName, const rt::Function& onComplete) {
    try {
        return SharedObject::getLocal(storeName);
    } catch (const rt::TextError& e) {
        rt::traceHere("Error: Failed to open save file: " + e.message());
        // The callback has already heard false when null is returned, so a caller must simply
        // return. Calling it again would report the same failure twice.
        done(onComplete, false);
        return nullptr;
    }
}

// Percent-encodes byte by byte, keeping letters, digits and the four marks tested below. A space
// becomes %20 rather than a plus sign, and a character of several UTF-8 bytes becomes one escape
// for each byte: the bytes C3 A9 give %C3%A9.
std::string urlEncode(const std::string& text) {
    std::string out;
    // The bytes are read as unsigned because std::isalnum is undefined for negative values, which
    // a plain char can hold for bytes above 127.
    for (unsigned char ch : text) {
        if (std::isalnum(ch) || ch == '-' || ch == '_' || ch == '.' || ch == '~') {
            out += static_cast<char>(ch);
        } else {
            // Room for the percent sign, two hex digits and the terminating zero.
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", ch);
            out += buf;
        }
    }
    return out;
}

}  // namespace

// --- saving ---

void Script::saveGame(const std::string& storeName, const rt::Function& onComplete) {
    auto so = openStore(storeName, onComplete);
    Engine* e = theEngine();
    if (!so) return;
    if (e && e->gameAttributes)
        for (const std::string& name : e->gameAttributes->keys())
            Utils::saveToSharedObject(so, name, e->gameAttributes->get(name));
    // From here the callback belongs to the flush, so this method must not call it as well.
    Utils::flushSharedObject(so, onComplete);
}

// Copies the stored fields into the game attributes one by one. Attributes that the store does not
// name are not touched here, so loading merges into the current state rather than replacing it.
void Script::loadGame(const std::string& storeName, const rt::Function& onComplete) {
    auto so = openStore(storeName, onComplete);
    if (!so) return;
    Engine* e = theEngine();
    // Only the names are taken from the fields. The values are read again through
    // Utils::loadFromSharedObject, the counterpart of the call saveGame stores them with.
    if (e && so->data)
        for (const auto& [name, value] : so->data->fields())
            e->setGameAttribute(name, Utils::loadFromSharedObject(so, name));
    // A store that was there but could not be read loaded nothing: that is no success.
    done(onComplete, !so->loadFailed());
}

// Stores one value under a tag in a store that may also hold other tags. It opens and flushes the
// same way as saveGame, so the callback is called by openStore on failure and otherwise handed to
// the flush.
void Script::saveData(const std::string& storeName, const std::string& tag, const rt::Dynamic& value,
                      const rt::Function& onComplete) {
    auto so = openStore(storeName, onComplete);
    if (!so) return;
    Utils::saveToSharedObject(so, tag, value);
    Utils::flushSharedObject(so, onComplete);
}

// Returns a null value when the store cannot be opened. The callback runs before the value is
// returned, so it cannot count on the caller having the result yet.
rt::Dynamic Script::loadData(const std::string& storeName, const std::string& tag, const rt::Function& onComplete) {
    auto so = openStore(storeName, onComplete);
    if (!so) return rt::Dynamic();
    rt::Dynamic value = Utils::loadFromSharedObject(so, tag);
    // Success depends on the store being readable, not on the tag being there: a missing tag alone
    // does not make this false.
    done(onComplete, !so->loadFailed());
    return value;
}

// Opens the store itself instead of using openStore, because it has no callback to notify and a
// failed open simply means false, without a trace. A tag whose stored value is null counts as
// absent.
bool Script::checkData(const std::string& storeName, const std::string& tag) {
    rt::Ref<SharedObject> so;
    try {
        so = SharedObject::getLocal(storeName);
    } catch (const rt::TextError&) {
        return false;
    }
    return so->data && !so->data->get(tag).isNull();
}

// --- web ---

// Only http and https pages are opened, handed to the desktop's launcher as one
// argument and never through a shell; anything else is refused with a trace.
void Script::openURLInBrowser(const std::string& url) { platform::system::Browser::openURL(url); }

namespace {

// Engine time after which postToURL closes its loader, reply or not.
constexpr double POST_TO_URL_CLOSE_MS = 500;

// The completion event a web callback gets: the loader is its target, so the
// reply is event.target.data.
rt::Dynamic urlCompleteEvent(platform::system::URLLoader& loader) {
    auto event = rt::AnonObject::make();
    event->set("type", "complete");
    event->set("target", rt::Dynamic(loader.selfRef<platform::system::URLLoader>()));
    event->set("currentTarget", event->get("target"));
    return rt::Dynamic(event);
}

// Builds a loader, attaches the callback and starts the request. A TextError thrown on the way
// passes through to visitURL and postToURL, which trace it and do not call the callback.
rt::Ref<platform::system::URLLoader> startURLRequest(const platform::system::URLRequest& request,
                                                     const rt::Function& onComplete) {
    rt::Function callback = onComplete;
    // Without a callback, the reply goes to defaultURLHandler, so the loader has something to call
    // in either case.
    if (!callback)
        callback = rt::Function([](const rt::Args& a) {
            Script::defaultURLHandler(a.empty() ? rt::Dynamic() : a[0]);
            return rt::Dynamic();
        });
    auto loader = std::make_shared<platform::system::URLLoader>();
    // Attached before load so that the handler is in place once the request starts. The callback
    // is captured by value and so outlives this function.
    loader->onComplete = [callback](platform::system::URLLoader& l) { callback({urlCompleteEvent(l)}); };
    loader->load(request);
    return loader;
}

}  // namespace

// Replies come back on the main thread at the start of a later frame; a
// request that fails after it started calls nothing.
void Script::visitURL(const std::string& url, const rt::Function& onComplete) {
    try {
        startURLRequest({url, "GET", std::nullopt}, onComplete);
    } catch (const rt::TextError&) {
        rt::traceHere("Cannot open URL.");
    }
}

void Script::postToURL(const std::string& url, const rt::Dynamic& data, const rt::Function& onComplete) {
    try {
        std::optional<std::string> body;
        // Null data leaves the body unset, which is different from an empty text: the request then
        // carries no body at all.
        if (!data.isNull()) body = data.toText();
        auto loader = startURLRequest({url, "POST", body}, onComplete);
        // Reached only if the request started, so a refused one leaves no timer behind. The
        // closure holds a reference to the loader, keeping it alive until it is closed.
        runLater(
            POST_TO_URL_CLOSE_MS,
            rt::Function([loader](const rt::Args&) {
                loader->close();
                return rt::Dynamic();
            }),
            rt::Dynamic());
    } catch (const rt::TextError&) {
        rt::traceHere("Cannot open URL.");
    }
}

void Script::defaultURLHandler(const rt::Dynamic& event) {
    rt::Dynamic target = rt::getProperty(event, "target");
    // An event without a target is tolerated: the data stays null and its text form is traced.
    rt::Dynamic data = target.isNull() ? rt::Dynamic() : rt::getProperty(target, "data");
    rt::traceHere("Visited URL: " + rt::toText(data));
}

void Script::simpleTweet(const std::string& message, const std::string& link) {
    openURLInBrowser(SHORT_MESSAGE_PAGE + "?status=" + urlEncode(message + " " + link));
}

void Script::describeServices(rt::ClassBuilder<Script>& c) {
    const rt::Dynamic none;
    // The braces give defaults for trailing parameters, so scripts may leave out the callbacks,
    // and for postToURL the data as well.
    c.staticMethod("saveGame", &Script::saveGame, {none})
        .staticMethod("loadGame", &Script::loadGame, {none})
        .staticMethod("saveData", &Script::saveData, {none})
        .staticMethod("loadData", &Script::loadData, {none})
        .staticMethod("checkData", &Script::checkData)
        .staticMethod("openURLInBrowser", &Script::openURLInBrowser)
        .staticMethod("visitURL", &Script::visitURL, {none})
        .staticMethod("postToURL", &Script::postToURL, {none, none})
        .staticMethod("defaultURLHandler", &Script::defaultURLHandler)
        .staticMethod("simpleTweet", &Script::simpleTweet)
        .staticField("SHORT_MESSAGE_PAGE", &Script::SHORT_MESSAGE_PAGE);
    // Services other platforms back with online accounts, keyboards and alerts:
    // here every argument is accepted and the answer is fixed.
    auto nothing = [](const rt::Args&) { return rt::Dynamic(); };
    // Registered raw, so one function that ignores its arguments can serve all these names,
    // whatever their parameters, and return null.
    for (const char* name :
         {"gameCenterInitialize", "gameCenterShowAchievements", "gameCenterResetAchievements", "initGooglePlayGames",
          "stopGooglePlayGames", "showGPGAchievements", "showGPGLeaderboards", "showGPGQuests", "kongregateInitAPI",
          "newgroundsShowAd", "showKeyboard", "hideKeyboard", "gameCenterShowLeaderboard", "showGPGLeaderboard",
          "unlockGPGAchievement", "newgroundsUnlockMedal", "newgroundsShowScore", "setKeyboardText",
          "gameCenterSubmitAchievement", "kongregateSubmitStat", "newgroundsSubmitScore", "gameCenterSubmitScore",
          "incrementGPGAchievement", "submitGPGScore", "updateGPGEvent", "gameCenterShowBanner", "showAlert",
          "newgroundsSetMedalPosition", "newgroundsHelper", "setIconBadgeNumber", "vibrate"})
        c.rawStaticMethod(name, nothing);
    // These answer as for a player who is not signed in. The quest list is a new array on each
    // call, so a script that changes it does not affect the next caller.
    c.rawStaticMethod("gameCenterIsAuthenticated", [](const rt::Args&) { return rt::Dynamic(false); })
        .rawStaticMethod("gameCenterGetPlayerName", [](const rt::Args&) { return rt::Dynamic("None"); })
        .rawStaticMethod("gameCenterGetPlayerID", [](const rt::Args&) { return rt::Dynamic("None"); })
        .rawStaticMethod("getGPGConnectionInfo", [](const rt::Args&) { return rt::Dynamic(false); })
        .rawStaticMethod("getCompletedGPGQuests", [](const rt::Args&) { return rt::Dynamic(rt::Array::make()); })
        .rawStaticMethod("kongregateIsGuest", [](const rt::Args&) { return rt::Dynamic(true); })
        .rawStaticMethod("kongregateGetUsername", [](const rt::Args&) { return rt::Dynamic("Guest"); })
        .rawStaticMethod("kongregateGetUserID", [](const rt::Args&) { return rt::Dynamic(0); });
}

}  // namespace com::brevant::behavior
