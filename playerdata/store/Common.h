/*
 * Plain enumerations, small records with defaults and three queries that return a constant -1; no
 * function here reads or changes state.
 */
#pragma once
// Shared enumerations and a few small records with no behaviour.
#include <cstdint>

class Common {
 public:
  enum class GameMode : std::int32_t { NORMAL = 0 };
  // Steps of 45 degrees, counter-clockwise from BOTTOM when TOP points up. The opposite direction
  // is (value + 4) % 8: RIGHT 2 gives LEFT 6.
  enum class Direction : std::int32_t {
    BOTTOM = 0,
    BOTTOM_RIGHT = 1,
    RIGHT = 2,
    TOP_RIGHT = 3,
    TOP = 4,
    TOP_LEFT = 5,
    LEFT = 6,
    BOTTOM_LEFT = 7,
  };
  enum class RenderingLayer : std::int32_t { GROUND = 0, SHADOW = 1, SPRITE = 2 };
  // Starts at 1, so a zeroed value matches no enumerator.
  enum class SpriteTextureType : std::int32_t { Single = 1, Animation = 2 };
};

class GetCommonData {
 public:
  static int GetMaxMapID() { return -1; }
  static int GetMapLevel() { return -1; }
  static int GetMaxMapLevel() { return -1; }
};

// Multipliers of 1 leave what they are applied to unchanged.
struct DifficultyLevel {
  float damageMultiplier = 1;
  float scoreMultiplier = 1;
  float scrollMultiplier = 1;
  float starsMultiplier = 1;
};

enum class e_SwitchGroupEvent : std::int32_t { Unknown = 0, Weapon_Switch = 1, Bullet_Hit_Material = 2, CG_Music_Switch = 3 };
enum class e_SwitchEvent : std::int32_t { Unknown = 0 };

struct SwitchInfoData {
  e_SwitchGroupEvent groupType = e_SwitchGroupEvent::Unknown;
  e_SwitchEvent switchType = e_SwitchEvent::Unknown;
};
