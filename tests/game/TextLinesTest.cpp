/*
 * Checks that text is cut at carriage returns alone, and that the vector and the runtime array
 * hold the same lines.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scripts/TextLines.h"

namespace {

using scripts::TextLines;
using TextLineList = std::vector<std::string>;

TEST(TextLinesTest, SplitsAtEveryLineEndWithNothingTrimmed) {
    // Each line end adds one line, so n ends give n + 1 lines: empty text gives one empty line.
    const std::pair<const char*, TextLineList> cases[] = {
        {"", {""}},
        {"1\r 2 \r", {"1", " 2 ", ""}},
        {"\r\r", {"", "", ""}},
        {"a\nb", {"a\nb"}},  // only "\r" ends a line: the reader has turned every break into one
    };
    for (const auto& [text, want] : cases) {
        EXPECT_EQ(TextLines::split(text), want) << text;
        auto list = TextLines::list(text);
        ASSERT_EQ(list->length(), static_cast<int>(want.size())) << text;
        for (int i = 0; i < list->length(); ++i) EXPECT_EQ(list->get(i).toText(), want[static_cast<std::size_t>(i)]);
    }
}

}  // namespace
