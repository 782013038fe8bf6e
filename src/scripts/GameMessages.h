/*
 * Holds the message names as plain string constants, so sender and handler share one spelling.
 * Each text is "_customEvent_" followed by the constant's name in lower case: SLOW_START_BS
 * becomes "_customEvent_slow_start_bs". Keep to that pattern when adding one, and compare messages
 * by their text, since these are pointers.
 */
#pragma once

// The messages behaviours send one another through tell, each named once
// here for the sender and the handler's registration alike: a misspelt
// message would reach no handler and do nothing.

namespace scripts::msg {

// BAIL, BAILGRIND and BAILRAIL are three separate messages; the shared beginning does not make a
// handler for one receive the others.
inline constexpr const char* BAIL = "_customEvent_bail";
inline constexpr const char* BAILGRIND = "_customEvent_bailgrind";
inline constexpr const char* BAILRAIL = "_customEvent_bailrail";
// attr::tricks::CATCH has the same short name but is an AttributeRef, which does not convert to a
// string, so the two cannot be swapped unnoticed.
inline constexpr const char* CATCH = "_customEvent_catch";
inline constexpr const char* CHECK = "_customEvent_check";
inline constexpr const char* CLEAR = "_customEvent_clear";
inline constexpr const char* CLEARFX = "_customEvent_clearfx";
inline constexpr const char* CREATE = "_customEvent_create";
inline constexpr const char* DIR = "_customEvent_dir";
inline constexpr const char* DROP = "_customEvent_drop";
inline constexpr const char* EXTRA = "_customEvent_extra";
inline constexpr const char* GHOST = "_customEvent_ghost";
inline constexpr const char* GRIND = "_customEvent_grind";
inline constexpr const char* HYPEOFF = "_customEvent_hypeoff";
inline constexpr const char* HYPEON = "_customEvent_hypeon";
inline constexpr const char* IMG = "_customEvent_img";
inline constexpr const char* INCR = "_customEvent_incr";
inline constexpr const char* JUMP = "_customEvent_jump";
inline constexpr const char* LAND = "_customEvent_land";
inline constexpr const char* MANUAL = "_customEvent_manual";
inline constexpr const char* NOLLIE = "_customEvent_nollie";
inline constexpr const char* PLAY = "_customEvent_play";
inline constexpr const char* PREGRIND = "_customEvent_pregrind";
inline constexpr const char* PRELAND = "_customEvent_preland";
// gameattr::PTS is also a const char*, with the text "PTS". Using one for the other compiles, so
// the namespace matters here.
inline constexpr const char* PTS = "_customEvent_pts";
inline constexpr const char* PUSH = "_customEvent_push";
inline constexpr const char* RECHECK = "_customEvent_recheck";
inline constexpr const char* ROTREF = "_customEvent_rotref";
inline constexpr const char* SKIP = "_customEvent_skip";
inline constexpr const char* SLOW_END = "_customEvent_slow_end";
inline constexpr const char* SLOW_START_BS = "_customEvent_slow_start_bs";
inline constexpr const char* SLOW_START_FS = "_customEvent_slow_start_fs";
inline constexpr const char* START = "_customEvent_start";
inline constexpr const char* STOP = "_customEvent_stop";
inline constexpr const char* SWAP = "_customEvent_swap";
inline constexpr const char* TRICK = "_customEvent_trick";
inline constexpr const char* TURNOFF = "_customEvent_turnoff";
inline constexpr const char* WAIT = "_customEvent_wait";

}  // namespace scripts::msg
