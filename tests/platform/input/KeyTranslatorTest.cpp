/*
 * Checks the translation of SDL keysyms into numeric key codes, characters and keyboard locations,
 * calling static methods with no setup. The code table pairs a keysym with the number expected for
 * it. Keys without such a number are held to a lower bound instead, so their exact values stay
 * free.
 */
#include <gtest/gtest.h>

#include <SDL_keyboard.h>

#include "platform/input/KeyTranslator.h"

using platform::input::KeyTranslator;

TEST(KeyTranslatorTest, SdlKeysBecomeFrameworkCodes) {
    // Left and right variants share a code, 16 for both shifts and 17 for both controls, so
    // telling them apart takes keyLocation. Keypad digits have codes of their own: 0 on the main
    // row is 48, on the keypad 96.
    const std::pair<int32_t, int> cases[] = {
        {SDLK_a, 65},          {SDLK_z, 90},          {SDLK_0, 48},           {SDLK_9, 57},
        {SDLK_LEFT, 37},       {SDLK_UP, 38},         {SDLK_RIGHT, 39},       {SDLK_DOWN, 40},
        {SDLK_SPACE, 32},      {SDLK_RETURN, 13},     {SDLK_LSHIFT, 16},      {SDLK_RSHIFT, 16},
        {SDLK_LCTRL, 17},      {SDLK_RCTRL, 17},      {SDLK_LALT, 18},        {SDLK_BACKSPACE, 8},
        {SDLK_TAB, 9},         {SDLK_ESCAPE, 27},     {SDLK_CAPSLOCK, 20},    {SDLK_PAGEUP, 33},
        {SDLK_PAGEDOWN, 34},   {SDLK_END, 35},        {SDLK_HOME, 36},        {SDLK_INSERT, 45},
        {SDLK_DELETE, 46},     {SDLK_F1, 112},        {SDLK_F12, 123},        {SDLK_F13, 124},
        {SDLK_F15, 126},       {SDLK_KP_0, 96},       {SDLK_KP_1, 97},        {SDLK_KP_9, 105},
        {SDLK_KP_MULTIPLY, 106}, {SDLK_KP_PLUS, 107}, {SDLK_KP_ENTER, 108},   {SDLK_KP_MINUS, 109},
        {SDLK_KP_PERIOD, 110}, {SDLK_KP_DIVIDE, 111}, {SDLK_LEFTBRACKET, 219}, {SDLK_RIGHTBRACKET, 221},
        {SDLK_SEMICOLON, 186}, {SDLK_COMMA, 188},     {SDLK_PERIOD, 190},     {SDLK_SLASH, 191},
    };
    // The key name in the message tells which row failed, as one assertion serves the whole table.
    for (const auto& [sdl, code] : cases) EXPECT_EQ(KeyTranslator::keyCode(sdl), code) << SDL_GetKeyName(sdl);
}

TEST(KeyTranslatorTest, KeysWithoutACodeStayAboveTheIgnoredLimit) {
    for (int32_t sdl : {SDLK_LGUI, SDLK_MENU, SDLK_AUDIONEXT, SDLK_F16}) EXPECT_GT(KeyTranslator::keyCode(sdl), 7000);
}

TEST(KeyTranslatorTest, CharactersAndLocations) {
    EXPECT_EQ(KeyTranslator::charCode(SDLK_a, false), 'a');
    // The second argument is the shift state. A key that types nothing, such as an arrow, gives 0.
    EXPECT_EQ(KeyTranslator::charCode(SDLK_a, true), 'A');
    EXPECT_EQ(KeyTranslator::charCode(SDLK_KP_7, false), '7');
    EXPECT_EQ(KeyTranslator::charCode(SDLK_LEFT, false), 0);
    EXPECT_EQ(KeyTranslator::keyLocation(SDLK_RSHIFT), KeyTranslator::RIGHT);
    EXPECT_EQ(KeyTranslator::keyLocation(SDLK_LCTRL), KeyTranslator::LEFT);
    EXPECT_EQ(KeyTranslator::keyLocation(SDLK_KP_ENTER), KeyTranslator::NUM_PAD);
    EXPECT_EQ(KeyTranslator::keyLocation(SDLK_q), KeyTranslator::STANDARD);
}
