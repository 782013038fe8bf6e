/*
 * Checks how LaunchOptions::parse splits a command line: options it knows fill fields, taking a
 * value from the next argument or after an equals sign, other arguments go to programArgs, and bad
 * values throw rt::TextError.
 */
#include <gtest/gtest.h>

#include "platform/backend/LaunchOptions.h"
#include "runtime/TextError.h"

using platform::backend::LaunchOptions;

TEST(LaunchOptionsTest, PlatformOptionsAreTakenOthersPassThroughInOrder) {
    // Names have to match in full: "--framesx" and the single-dash "-frames" resemble "--frames",
    // yet both stay with the program.
    auto o = LaunchOptions::parse({"-livereload", "--headless", "--frames", "650", "x", "--screenshot=shot.png",
                                   "--storage", "st", "--display-size", "1920x1080", "--framesx", "-frames"});
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 650);
    EXPECT_EQ(o.screenshot, "shot.png");
    EXPECT_EQ(o.storage, "st");
    EXPECT_EQ(o.displayWidth, 1920);
    EXPECT_EQ(o.displayHeight, 1080);
    EXPECT_EQ(o.programArgs, (std::vector<std::string>{"-livereload", "x", "--framesx", "-frames"}));
}

TEST(LaunchOptionsTest, DefaultsWithoutOptions) {
    auto o = LaunchOptions::parse(std::vector<std::string>{});
    EXPECT_FALSE(o.headless);
    EXPECT_EQ(o.frames, 0);
    EXPECT_TRUE(o.screenshot.empty());
    EXPECT_TRUE(o.storage.empty());
    EXPECT_TRUE(o.programArgs.empty());
}

TEST(LaunchOptionsTest, BadValuesAreErrorsNamingTheOption) {
    // "0x5" has the form of a size but a zero width, and the twenty-digit count is too large for
    // 64 bits.
    const std::vector<std::vector<std::string>> bad = {
        {"--frames"},          {"--frames", "0"},           {"--frames", "-5"},       {"--frames", "12x"},
        {"--frames", ""},      {"--frames=abc"},            {"--screenshot"},         {"--screenshot="},
        {"--storage"},         {"--display-size", "100"},  {"--display-size", "0x5"}, {"--frames", "99999999999999999999"},
    };
    for (const auto& args : bad) {
        try {
            LaunchOptions::parse(args);
            ADD_FAILURE() << "accepted " << args[0] << " " << (args.size() > 1 ? args[1] : "");
        } catch (const rt::TextError& e) {
            // With no equals sign, find returns npos and substr keeps the whole argument;
            // "--frames=abc" is cut to "--frames".
            std::string option = args[0].substr(0, args[0].find('='));
            EXPECT_NE(std::string(e.what()).find(option), std::string::npos) << e.what();
        }
    }
}

TEST(LaunchOptionsTest, ValueMayLookLikeAnOption) {
    // An option that needs a value takes the next argument whatever it looks like, so headless
    // stays off.
    auto o = LaunchOptions::parse({"--screenshot", "--headless"});
    EXPECT_EQ(o.screenshot, "--headless");
    EXPECT_FALSE(o.headless);
}
