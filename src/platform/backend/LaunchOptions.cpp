/*
 * Splits the command line into platform settings and arguments left for the program. One pass
 * tries each known option in turn, and the helpers check the values and throw an error naming the
 * option, so a bad value ends the parse at once.
 */
#include "platform/backend/LaunchOptions.h"

#include <charconv>

#include "runtime/TextError.h"

namespace platform::backend {

namespace {

// "--name=value" or "--name value"; returns false when arg is not this option.
bool takeValue(const std::string& name, const std::vector<std::string>& args, std::size_t& i, std::string& value) {
    const std::string& arg = args[i];
    if (arg.compare(0, name.size(), name) != 0) return false;
    if (arg.size() == name.size()) {
        // The next argument is taken whatever it looks like: "--frames --headless" tries to read
        // "--headless" as the count, which is then rejected.
        if (i + 1 >= args.size()) throw rt::TextError("Option " + name + " needs a value");
        // Moves the caller's loop index too, so the value is not parsed again as an argument of
        // its own.
        value = args[++i];
        return true;
    }
    // Only the prefix matched: "--framesize" is not "--frames", so it is left for the program.
    if (arg[name.size()] != '=') return false;
    value = arg.substr(name.size() + 1);
    return true;
}

int64_t parseCount(const std::string& name, const std::string& text, int64_t max) {
    int64_t n = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    // The end check rejects trailing text such as "12a", where the conversion itself succeeds with
    // 12. Empty text and numbers too big for 64 bits fail through the error code.
    if (ec != std::errc() || end != text.data() + text.size() || n < 1 || n > max) {
        throw rt::TextError("Option " + name + " needs a whole number from 1 to " + std::to_string(max) + ", not \"" +
                            text + "\"");
    }
    return n;
}

void parseSize(const std::string& text, int& width, int& height) {
    auto x = text.find('x');
    if (x == std::string::npos) throw rt::TextError("Option --display-size needs WIDTHxHEIGHT, not \"" + text + "\"");
    // "1280x720" splits at index 4 into 1280 and 720. "x720" leaves an empty width and "1x2x3" a
    // height of "2x3"; both are refused.
    width = static_cast<int>(parseCount("--display-size", text.substr(0, x), 16384));
    height = static_cast<int>(parseCount("--display-size", text.substr(x + 1), 16384));
}

void requireNonEmpty(const std::string& name, const std::string& value) {
    if (value.empty()) throw rt::TextError("Option " + name + " needs a non-empty value");
}

}  // namespace

LaunchOptions LaunchOptions::parse(const std::vector<std::string>& args) {
    LaunchOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string value;
        if (args[i] == "--headless") {
            o.headless = true;
        } else if (takeValue("--frames", args, i, value)) {
            o.frames = parseCount("--frames", value, INT64_C(1) << 40);
        } else if (takeValue("--screenshot", args, i, value)) {
            requireNonEmpty("--screenshot", value);
            o.screenshot = value;
        } else if (takeValue("--storage", args, i, value)) {
            requireNonEmpty("--storage", value);
            o.storage = value;
        } else if (takeValue("--display-size", args, i, value)) {
            parseSize(value, o.displayWidth, o.displayHeight);
        } else {
            o.programArgs.push_back(args[i]);
        }
    }
    return o;
}

LaunchOptions LaunchOptions::parse(int argc, char** argv) {
    std::vector<std::string> args;
    // Starts at 1 to skip the program name.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return parse(args);
}

const char* LaunchOptions::usage() {
    return "Options: --headless, --frames N, --screenshot FILE, --storage DIR, --display-size WIDTHxHEIGHT";
}

}  // namespace platform::backend
