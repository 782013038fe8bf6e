/*
 * Maps SDL key codes to framework key codes, characters and key locations by plain lookups, with
 * no state kept between calls. Two private tables answer -1 for a key they do not hold, so a
 * caller can try one and then the next. The numpad table also serves the location and character
 * lookups, which keeps all three answers for a numpad key in step.
 */
#include "platform/input/KeyTranslator.h"

#include <SDL_keycode.h>

namespace platform::input {

namespace {

// Besides giving the code, a result of 0 or more is the test for "this is a numpad key" in
// keyLocation.
int numpadCode(int32_t key) {
    switch (key) {
        case SDLK_KP_0: return 96;
        case SDLK_KP_1: return 97;
        case SDLK_KP_2: return 98;
        case SDLK_KP_3: return 99;
        case SDLK_KP_4: return 100;
        case SDLK_KP_5: return 101;
        case SDLK_KP_6: return 102;
        case SDLK_KP_7: return 103;
        case SDLK_KP_8: return 104;
        case SDLK_KP_9: return 105;
        case SDLK_KP_MULTIPLY: return 106;
        case SDLK_KP_PLUS: return 107;
        case SDLK_KP_ENTER: return 108;
        case SDLK_KP_MINUS: return 109;
        case SDLK_KP_PERIOD: return 110;
        case SDLK_KP_DIVIDE: return 111;
        default: return -1;
    }
}

// Left and right modifiers share one code here; keyLocation is what tells them apart.
int controlCode(int32_t key) {
    switch (key) {
        case SDLK_BACKSPACE: return 8;
        case SDLK_TAB: return 9;
        case SDLK_RETURN: return 13;
        case SDLK_LSHIFT: case SDLK_RSHIFT: return 16;
        case SDLK_LCTRL: case SDLK_RCTRL: return 17;
        case SDLK_LALT: case SDLK_RALT: return 18;
        case SDLK_PAUSE: return 19;
        case SDLK_CAPSLOCK: return 20;
        case SDLK_ESCAPE: return 27;
        case SDLK_SPACE: return 32;
        case SDLK_PAGEUP: return 33;
        case SDLK_PAGEDOWN: return 34;
        case SDLK_END: return 35;
        case SDLK_HOME: return 36;
        case SDLK_LEFT: return 37;
        case SDLK_UP: return 38;
        case SDLK_RIGHT: return 39;
        case SDLK_DOWN: return 40;
        case SDLK_INSERT: return 45;
        case SDLK_DELETE: return 46;
        case SDLK_NUMLOCKCLEAR: return 144;
        case SDLK_SCROLLLOCK: return 145;
        case SDLK_SEMICOLON: return 186;
        case SDLK_EQUALS: return 187;
        case SDLK_COMMA: return 188;
        case SDLK_MINUS: return 189;
        case SDLK_PERIOD: return 190;
        case SDLK_SLASH: return 191;
        case SDLK_BACKQUOTE: return 192;
        case SDLK_LEFTBRACKET: return 219;
        case SDLK_BACKSLASH: return 220;
        case SDLK_RIGHTBRACKET: return 221;
        case SDLK_QUOTE: return 222;
        default: return -1;
    }
}

}  // namespace

// Tries the contiguous ranges first, then the two tables. SDL's letter codes are the lower case
// characters, so SDLK_c, 99, gives 99 - 97 + 65 = 67.
int KeyTranslator::keyCode(int32_t key) {
    if (key >= SDLK_a && key <= SDLK_z) return key - SDLK_a + 65;
    if (key >= SDLK_0 && key <= SDLK_9) return key - SDLK_0 + 48;
    if (key >= SDLK_F1 && key <= SDLK_F12) return key - SDLK_F1 + 112;
    // SDL's codes jump between F12 and F13, so these keys need their own range; the results still
    // run on from F12's 123.
    if (key >= SDLK_F13 && key <= SDLK_F15) return key - SDLK_F13 + 124;
    int code = numpadCode(key);
    if (code >= 0) return code;
    code = controlCode(key);
    if (code >= 0) return code;
    return key;
}

int KeyTranslator::keyLocation(int32_t key) {
    if (numpadCode(key) >= 0) return NUM_PAD;
    switch (key) {
        case SDLK_LSHIFT: case SDLK_LCTRL: case SDLK_LALT: case SDLK_LGUI: return LEFT;
        case SDLK_RSHIFT: case SDLK_RCTRL: case SDLK_RALT: case SDLK_RGUI: return RIGHT;
        default: return STANDARD;
    }
}

// Shift changes letters only: SDLK_1 gives '1' with or without it.
int KeyTranslator::charCode(int32_t key, bool shift) {
    if (key >= SDLK_a && key <= SDLK_z) return shift ? key - SDLK_a + 'A' : key;
    switch (key) {
        case SDLK_RETURN: case SDLK_KP_ENTER: return 13;
        case SDLK_BACKSPACE: return 8;
        case SDLK_TAB: return 9;
        case SDLK_ESCAPE: return 27;
        case SDLK_KP_MULTIPLY: return '*';
        case SDLK_KP_PLUS: return '+';
        case SDLK_KP_MINUS: return '-';
        case SDLK_KP_PERIOD: return '.';
        case SDLK_KP_DIVIDE: return '/';
        default: break;
    }
    int pad = numpadCode(key);
    // Numpad digits run from 96 to 105, so code 99 becomes '3'.
    if (pad >= 96 && pad <= 105) return '0' + pad - 96;
    // SDL codes in this range are the printable characters themselves. Delete is 127 and falls
    // outside, so it types nothing.
    if (key >= 32 && key < 127) return key;
    return 0;
}

}  // namespace platform::input
