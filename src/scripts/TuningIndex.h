#pragma once

// Places in the tuning list "GameSETTINGS", each named once here.

namespace scripts::tuning {

inline constexpr int GRAVITY = 0;
inline constexpr int FRICTION = 1;
inline constexpr int FALL_TIME_LAND = 2;
inline constexpr int AIR_FRICTION = 3;
inline constexpr int GRIND_FRICTION = 4;
inline constexpr int LAND_FRICTION = 5;
inline constexpr int TRICK_TIMER = 6;
inline constexpr int SKATER_SCALE = 7;
inline constexpr int MUSIC_VOLUME = 8;
inline constexpr int STANCE = 9;
inline constexpr int MAX_SPEED = 10;
inline constexpr int PUSH_GAIN = 11;
inline constexpr int SPEED_LIMIT = 12;
inline constexpr int SOUND_VOLUME = 16;
inline constexpr int TRANS_PHYSIC = 20;
inline constexpr int TRANS_SPEED = 21;
inline constexpr int JUMP_SLOWDOWN = 22;
inline constexpr int TRANS_BOOST = 23;
// Three zoom presets from here on.
inline constexpr int ZOOM1 = 25;
inline constexpr int FIXED_CHALLENGES = 28;
inline constexpr int JUMP_RISE_TIME = 30;
inline constexpr int JUMP_HANG_TIME = 31;
inline constexpr int HANG_HEIGHT_GAIN = 33;
inline constexpr int TURN_SLOWDOWN = 40;
inline constexpr int TURN_SPEED = 41;
inline constexpr int MIN_TURN_SPEED = 42;
inline constexpr int BAIL_ANGLE_RATIO = 43;
inline constexpr int ROTATION_MOD = 44;
inline constexpr int ROTATION_MOD_AIR = 45;
// Four challenge target tiers from here on.
inline constexpr int TARGET_TIER1 = 46;
inline constexpr int FLIP_ANGLE_SPEED = 50;
inline constexpr int TRANS_BOOST_VAR = 51;
inline constexpr int FAST_ROTATION = 52;
inline constexpr int JUMP_HEIGHT_GAIN = 53;
// The trick sets: fast, slow and no rotation, each three pages of
// TRICK_SET_ROWS (fast, slow and no flip).
inline constexpr int TRICKS_FAST_ROTATION = 60;
inline constexpr int TRICKS_SLOW_ROTATION = 90;
inline constexpr int TRICKS_NO_ROTATION = 120;
inline constexpr int TRICK_SET_ROWS = 10;

}  // namespace scripts::tuning
