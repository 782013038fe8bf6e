#pragma once

// Values several behaviours must agree on.

namespace scripts {

// Scene ids of the game's data.
inline constexpr int PLAY_SCENE = 0;
inline constexpr int MENU_SCENE = 14;
// Fade of the menus' scene switches, in seconds.
inline constexpr double MENU_FADE = 0.1;
// The text the behaviours use for "nothing chosen".
inline constexpr const char* NONE_TEXT = "none";
// The store that keeps the player's progress.
inline constexpr const char* GAME_STORE = "game";
inline constexpr int GAPS_PER_MAP = 10;

inline bool between(double lo, double x, double hi) { return lo < x && x < hi; }

}  // namespace scripts
