#pragma once

// The game attributes the behaviours share, each named once here: the data
// declares them (the loader makes the last three at start), and a misspelt
// name would read null.

namespace scripts::gameattr {

inline constexpr const char* MAP_TileSET = "MAP_TileSET";
inline constexpr const char* MAP_TileID = "MAP_TileID";
inline constexpr const char* MAP_TileID_RAIL = "MAP_TileID_RAIL";
inline constexpr const char* LIST_Gap_NUMBER = "LIST_Gap_NUMBER";
inline constexpr const char* LIST_Mask_NUMBER = "LIST_Mask_NUMBER";
inline constexpr const char* LIST_Mask_ANCHOR = "LIST_Mask_ANCHOR";
inline constexpr const char* LIST_MapUnlockState = "LIST_MapUnlockState";
inline constexpr const char* LIST_MAP_PTS = "LIST_MAP_PTS";
inline constexpr const char* LIST_TARGET = "LIST_TARGET";
inline constexpr const char* LIST_BOOLGAP = "LIST_BOOLGAP";
inline constexpr const char* LIST_TRICKGAP = "LIST_TRICKGAP";
inline constexpr const char* LIST_HIGHSCORE = "LIST_HIGHSCORE";
inline constexpr const char* LIST_PTS = "LIST_PTS";
inline constexpr const char* CustomController = "CustomController";
inline constexpr const char* MAP_ALLAnim = "MAP_ALLAnim";
inline constexpr const char* MAP_ALLAnim_SWITCH = "MAP_ALLAnim_SWITCH";
inline constexpr const char* MAP_GrindAnim = "MAP_GrindAnim";
inline constexpr const char* MAP_BoardAnim = "MAP_BoardAnim";
inline constexpr const char* PTS = "PTS";
inline constexpr const char* GOOFY = "GOOFY";
inline constexpr const char* KEYBOARD = "KEYBOARD";
inline constexpr const char* NOSAVE = "NOSAVE";
inline constexpr const char* isPLAYING = "isPLAYING";
inline constexpr const char* FULL_SCREEN = "FULL_SCREEN";
inline constexpr const char* MAP_CHOOSER = "MAP_CHOOSER";

// Made by the loader at start.
inline constexpr const char* GameSETTINGS = "GameSETTINGS";
inline constexpr const char* Scene_Width = "Scene_Width";
inline constexpr const char* Scene_Height = "Scene_Height";

}  // namespace scripts::gameattr
