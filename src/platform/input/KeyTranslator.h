#pragma once

#include <cstdint>

namespace platform::input {

// Turns SDL key codes into the framework's key codes: letters 65-90, digits
// 48-57, numpad 96-111, F-keys from 112, arrows 37-40, and so on. Keys with no
// code of their own keep SDL's code, which is above 7000 for every
// non-character key, so the engine's input ignores them.
class KeyTranslator {
public:
    // Key location as the framework reports it.
    static constexpr int STANDARD = 0;
    static constexpr int LEFT = 1;
    static constexpr int RIGHT = 2;
    static constexpr int NUM_PAD = 3;

    static int keyCode(int32_t sdlKey);
    static int keyLocation(int32_t sdlKey);
    // The character the key types (0 for none): letters in lower case, upper
    // case with shift.
    static int charCode(int32_t sdlKey, bool shift);
};

}  // namespace platform::input
