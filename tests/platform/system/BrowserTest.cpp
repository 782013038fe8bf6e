/*
 * Checks which addresses may be passed to xdg-open and in what form; openURL itself is called just
 * with a refused address, so no browser starts.
 */
#include <gtest/gtest.h>

#include "platform/system/Browser.h"

using platform::system::Browser;

TEST(BrowserTest, OnlyHttpAndHttpsAreOpened) {
    // The scheme may be in capitals but must come first, so a leading space is refused. A control
    // character refuses the address even after a good scheme.
    const std::pair<const char*, bool> cases[] = {
        {"http://example.org/", true},
        {"https://example.org/a?b=c&d=e", true},
        {"HTTPS://EXAMPLE.ORG", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.org", false},
        {"", false},
        {" http://example.org", false},
        {"-http://x", false},
        {"www.example.org", false},
        {"http://a\nb", false},
        {"https://a\x7f", false},
    };
    for (const auto& [url, accepted] : cases) {
        // Both functions must agree: a command comes with an empty reason.
        EXPECT_EQ(Browser::commandFor(url).has_value(), accepted) << url;
        EXPECT_EQ(Browser::refusalReason(url).empty(), accepted) << url;
    }
}

TEST(BrowserTest, ShellCharactersStayInsideTheOneArgument) {
    std::string url = "https://x.org/?q=$(rm -rf ~);echo `id`|cat>&2 'a\" b";
    auto command = Browser::commandFor(url);
    ASSERT_TRUE(command.has_value());
    // Quotes, spaces and $(...) must arrive unchanged in a single list element.
    EXPECT_EQ(*command, (std::vector<std::string>{"xdg-open", url}));
}

TEST(BrowserTest, RefusedAddressIsNotOpened) {
    testing::internal::CaptureStdout();
    EXPECT_FALSE(Browser::openURL("file:///etc/passwd"));
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Refused to open"), std::string::npos);
}
