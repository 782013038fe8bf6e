#pragma once

#include <string>
#include <vector>

namespace platform::system {

// Process-wide services: the program's own command-line arguments and the
// forced collection request.
class System {
public:
    // The arguments after the platform's own options were taken out, in order.
    static const std::vector<std::string>& args();
    static void setArgs(std::vector<std::string> args);
    static bool hasArg(const std::string& arg);

    // Objects are freed as soon as the last reference goes, so a forced
    // collection has nothing left to do.
    static void gc() {}
};

}  // namespace platform::system
