/*
 * Holds the program's argument list in one function-local static, which setArgs replaces whole;
 * args() returns a reference to that list, and hasArg matches complete arguments only.
 */
#include "platform/system/System.h"

#include <algorithm>

namespace platform::system {

namespace {

std::vector<std::string>& storedArgs() {
    static std::vector<std::string> args;
    return args;
}

}  // namespace

const std::vector<std::string>& System::args() { return storedArgs(); }

void System::setArgs(std::vector<std::string> args) { storedArgs() = std::move(args); }

bool System::hasArg(const std::string& arg) {
    const auto& args = storedArgs();
    return std::find(args.begin(), args.end(), arg) != args.end();
}

}  // namespace platform::system
