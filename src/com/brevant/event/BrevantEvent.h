/*
 * Declares the event object that EventMaster queues and NativeListener delivers: a code that
 * selects the listeners and a text that is passed on to keyboard and game service callbacks.
 */
#pragma once

#include <string>

#include "runtime/Object.h"

namespace com::brevant::event {

// One event of a platform service (advertising, game service, on-screen
// keyboard): a type code and one text of data.
class BrevantEvent : public rt::Object {
public:
    static void describe(rt::ClassBuilder<BrevantEvent>& c);

    // Assignable at run time, so a code must not be used where C++ needs a constant, such as a
    // case label.
    static int AD_USER_OPEN;
    static int AD_USER_CLOSE;
    static int AD_LOADED;
    static int AD_FAILED;
    static int AD_CLICKED;
    static int FULL_AD_USER_OPEN;
    static int FULL_AD_USER_CLOSE;
    static int FULL_AD_LOADED;
    static int FULL_AD_FAILED;
    static int FULL_AD_CLICKED;
    static int GAME_CENTER_READY;
    static int GAME_CENTER_SCORE;
    static int GAME_CENTER_ACHIEVEMENT;
    static int GAME_CENTER_ACHIEVEMENT_RESET;
    static int GAME_CENTER_READY_FAIL;
    static int GAME_CENTER_SCORE_FAIL;
    static int GAME_CENTER_ACHIEVEMENT_FAIL;
    static int GAME_CENTER_ACHIEVEMENT_RESET_FAIL;
    static int KEYBOARD_EVENT;
    static int KEYBOARD_DONE;
    static int KEYBOARD_SHOW;
    static int KEYBOARD_HIDE;

    // Leaves type at 0 and the text empty, the same state the script factory produces when called
    // without arguments.
    BrevantEvent() = default;
    BrevantEvent(int type, std::string data1) : type(type), data1(std::move(data1)) {}

    int type = 0;
    std::string data1;
};

}  // namespace com::brevant::event
