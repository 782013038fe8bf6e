#include "runtime/AnonObject.h"
#include "runtime/Array.h"
#include "runtime/Serializer.h"
#include "runtime/TextError.h"
#include "runtime/Unserializer.h"

#include <gtest/gtest.h>

#include <random>

namespace {

const char* const kSeeds[] = {
    "oy5:goofytg",
    "oy1:ai1y1:by5:x%20yg",
    "ai1u2i2nh",
    "ay2:abR0h",
    "q:1i5:2nh",
    "oy14:_joyControlMapby1:0y4:jumpy1:1y4:kickhy14:joySensitivityd0.35g",
    "aoy2:idy4:gamey4:pathy20:assets%2Fdata%2Fgame.xmly4:typey4:TEXTgoR0y3:bgmR1y9:sfx%2Fa.oggR2y5:MUSICgh",
    "oy3:vertoy4:listly1:xi1hy3:mapMi1d2.5hy3:intq:-1zhy4:datev1518000000000y5:bytess4:YWJjgg",
    "av2018-02-07 10:20:30kpmd1e+020h",
    "cy8:Whateverg",
    "ar0r1h",
    "wy1:Ey1:A:1i1",
};

// The letters and pieces that steer the reader into its less-travelled paths.
const char kAlphabet[] = "ntfzidkmpyRroacCaulbqMvswjABxgh:-+0123456789%e.";

std::string mutate(std::string text, std::mt19937& rng) {
    auto pick = [&](size_t n) { return n == 0 ? size_t(0) : std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
    int edits = 1 + static_cast<int>(pick(4));
    for (int e = 0; e < edits; ++e) {
        switch (pick(6)) {
        case 0:  // replace a byte
            if (!text.empty()) text[pick(text.size())] = kAlphabet[pick(sizeof kAlphabet - 1)];
            break;
        case 1:  // insert a byte
            text.insert(text.begin() + static_cast<long>(pick(text.size() + 1)), kAlphabet[pick(sizeof kAlphabet - 1)]);
            break;
        case 2:  // delete a byte
            if (!text.empty()) text.erase(pick(text.size()), 1);
            break;
        case 3:  // truncate
            text.resize(pick(text.size() + 1));
            break;
        case 4: {  // duplicate a slice somewhere else
            size_t from = pick(text.size() + 1);
            std::string slice = text.substr(from, pick(8));
            text.insert(pick(text.size() + 1), slice);
            break;
        }
        default:  // any byte at all
            if (!text.empty()) text[pick(text.size())] = static_cast<char>(pick(256));
            break;
        }
    }
    return text;
}

// Whatever the bytes, the reader either gives a value or a text error; and
// whatever it gives, plain values can be written out again.
TEST(UnserializerFuzz, MutatedTextsGiveValuesOrTextErrorsOnly) {
    std::mt19937 rng(20240611);
    int values = 0;
    int errors = 0;
    for (int i = 0; i < 60000; ++i) {
        std::string text = mutate(kSeeds[i % std::size(kSeeds)], rng);
        auto mode = i % 2 ? rt::Unserializer::Mode::Plain : rt::Unserializer::Mode::Full;
        try {
            rt::Dynamic v = rt::Unserializer(text, mode).unserialize();
            ++values;
            if (mode == rt::Unserializer::Mode::Plain) rt::Serializer::run(v);
        } catch (const rt::TextError&) {
            ++errors;
        } catch (const std::exception& e) {
            ADD_FAILURE() << "non-text error " << e.what() << " for input: " << text;
        }
    }
    // Both outcomes must be well exercised, or the mutations are too tame or too wild.
    EXPECT_GT(values, 5000);
    EXPECT_GT(errors, 5000);
}

} // namespace
