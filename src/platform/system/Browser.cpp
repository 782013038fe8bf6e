/*
 * Hands a web address to the desktop's launcher in a separate process. openURL takes its argument
 * vector from commandFor, which yields none when refusalReason returns text, and spawnDetached
 * then runs that vector through two forks. No state is kept between calls.
 */
#include "platform/system/Browser.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cctype>

#include "runtime/Trace.h"

namespace platform::system {

namespace {

bool startsWithNoCase(const std::string& text, const std::string& prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

// Starts argv detached: the intermediate child exits at once, so the
// launcher is adopted by init and never lingers as a zombie of ours.
bool spawnDetached(const std::vector<std::string>& args) {
    // Holds pointers into args, so args must stay unchanged until execvp; the closing null marks
    // the end of the vector.
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
        pid_t grandchild = ::fork();
        if (grandchild == 0) {
            ::setsid();
            ::execvp(argv[0], argv.data());
            ::_exit(127);
        }
        ::_exit(grandchild < 0 ? 1 : 0);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
    }
    // The intermediate child exits with 0 when the second fork succeeded and 1 when it failed.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

std::string Browser::refusalReason(const std::string& url) {
    if (!startsWithNoCase(url, "http://") && !startsWithNoCase(url, "https://")) {
        return "only http and https addresses are opened";
    }
    // Taken as unsigned, since UTF-8 bytes from 0x80 up would otherwise be negative where char is
    // signed and fall under 0x20.
    for (unsigned char c : url) {
        if (c < 0x20 || c == 0x7F) return "the address holds a control character";
    }
    return "";
}

std::optional<std::vector<std::string>> Browser::commandFor(const std::string& url) {
    if (!refusalReason(url).empty()) return std::nullopt;
    return std::vector<std::string>{"xdg-open", url};
}

bool Browser::openURL(const std::string& url) {
    auto command = commandFor(url);
    if (!command) {
        rt::trace("Browser.cpp", __LINE__, "Refused to open \"" + url + "\": " + refusalReason(url));
        return false;
    }
    if (!spawnDetached(*command)) {
        rt::trace("Browser.cpp", __LINE__, "Could not start the browser for \"" + url + "\"");
        return false;
    }
    return true;
}

}  // namespace platform::system
