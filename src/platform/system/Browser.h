#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform::system {

// Opens web pages in the desktop's browser. Only http and https addresses
// are opened, each handed to xdg-open as one argument without a shell.
class Browser {
public:
    // Opens the address; returns false (after a trace) when it is refused or
    // the launcher could not be started.
    static bool openURL(const std::string& url);

    // The argument vector openURL would run, or nothing when the address is refused.
    static std::optional<std::vector<std::string>> commandFor(const std::string& url);
    // Why the address is refused, or "" when it is acceptable.
    static std::string refusalReason(const std::string& url);
};

}  // namespace platform::system
