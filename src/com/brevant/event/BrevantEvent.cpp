/*
 * Defines the numeric event codes and registers the event class, its two fields and its codes with
 * the runtime. The codes fall into separate ranges per service: 100 to 109 for advertising, 300 to
 * 307 for the game service and 400 to 403 for the keyboard. NativeListener compares an event's
 * type with its own for equality, so sender and listener must use the same code.
 */
#include "com/brevant/event/BrevantEvent.h"

#include "runtime/ClassBuilder.h"

namespace com::brevant::event {

// The codes are plain variables, not constants, because the runtime is given their addresses below
// and reaches them by name.
int BrevantEvent::AD_USER_OPEN = 100;
int BrevantEvent::AD_USER_CLOSE = 101;
int BrevantEvent::AD_LOADED = 102;
int BrevantEvent::AD_FAILED = 103;
int BrevantEvent::AD_CLICKED = 104;
// Each FULL_AD code is its AD counterpart plus 5: AD_LOADED is 102 and FULL_AD_LOADED is 107.
int BrevantEvent::FULL_AD_USER_OPEN = 105;
int BrevantEvent::FULL_AD_USER_CLOSE = 106;
int BrevantEvent::FULL_AD_LOADED = 107;
int BrevantEvent::FULL_AD_FAILED = 108;
int BrevantEvent::FULL_AD_CLICKED = 109;
int BrevantEvent::GAME_CENTER_READY = 300;
int BrevantEvent::GAME_CENTER_SCORE = 301;
int BrevantEvent::GAME_CENTER_ACHIEVEMENT = 302;
int BrevantEvent::GAME_CENTER_ACHIEVEMENT_RESET = 303;
// Each failure code is its success code plus 4, so GAME_CENTER_SCORE at 301 pairs with
// GAME_CENTER_SCORE_FAIL at 305.
int BrevantEvent::GAME_CENTER_READY_FAIL = 304;
int BrevantEvent::GAME_CENTER_SCORE_FAIL = 305;
int BrevantEvent::GAME_CENTER_ACHIEVEMENT_FAIL = 306;
int BrevantEvent::GAME_CENTER_ACHIEVEMENT_RESET_FAIL = 307;
int BrevantEvent::KEYBOARD_EVENT = 400;
int BrevantEvent::KEYBOARD_DONE = 401;
int BrevantEvent::KEYBOARD_SHOW = 402;
int BrevantEvent::KEYBOARD_HIDE = 403;

// The registered names are the scripts' view of this class; a code added above stays unreachable
// by name until it gets a staticField line here.
void BrevantEvent::describe(rt::ClassBuilder<BrevantEvent>& c) {
    c.name("com.brevant.event.BrevantEvent")
        .factory([](const rt::Args& a) {
            // Missing or null data is the empty text.
            rt::Dynamic data = a.size() > 1 ? a[1] : rt::Dynamic();
            // Without arguments the type is 0, which equals none of the codes above. The null test
            // comes before toText so that null data becomes empty text instead of whatever text a
            // null converts to.
            return std::make_shared<BrevantEvent>(a.empty() ? 0 : a[0].toInt(),
                                                  data.isNull() ? std::string() : data.toText());
        })
        .field("type", &BrevantEvent::type)
        .field("data1", &BrevantEvent::data1)
        .staticField("AD_USER_OPEN", &AD_USER_OPEN)
        .staticField("AD_USER_CLOSE", &AD_USER_CLOSE)
        .staticField("AD_LOADED", &AD_LOADED)
        .staticField("AD_FAILED", &AD_FAILED)
        .staticField("AD_CLICKED", &AD_CLICKED)
        .staticField("FULL_AD_USER_OPEN", &FULL_AD_USER_OPEN)
        .staticField("FULL_AD_USER_CLOSE", &FULL_AD_USER_CLOSE)
        .staticField("FULL_AD_LOADED", &FULL_AD_LOADED)
        .staticField("FULL_AD_FAILED", &FULL_AD_FAILED)
        .staticField("FULL_AD_CLICKED", &FULL_AD_CLICKED)
        .staticField("GAME_CENTER_READY", &GAME_CENTER_READY)
        .staticField("GAME_CENTER_SCORE", &GAME_CENTER_SCORE)
        .staticField("GAME_CENTER_ACHIEVEMENT", &GAME_CENTER_ACHIEVEMENT)
        .staticField("GAME_CENTER_ACHIEVEMENT_RESET", &GAME_CENTER_ACHIEVEMENT_RESET)
        .staticField("GAME_CENTER_READY_FAIL", &GAME_CENTER_READY_FAIL)
        .staticField("GAME_CENTER_SCORE_FAIL", &GAME_CENTER_SCORE_FAIL)
        .staticField("GAME_CENTER_ACHIEVEMENT_FAIL", &GAME_CENTER_ACHIEVEMENT_FAIL)
        .staticField("GAME_CENTER_ACHIEVEMENT_RESET_FAIL", &GAME_CENTER_ACHIEVEMENT_RESET_FAIL)
        .staticField("KEYBOARD_EVENT", &KEYBOARD_EVENT)
        .staticField("KEYBOARD_DONE", &KEYBOARD_DONE)
        .staticField("KEYBOARD_SHOW", &KEYBOARD_SHOW)
        .staticField("KEYBOARD_HIDE", &KEYBOARD_HIDE);
}

}  // namespace com::brevant::event
