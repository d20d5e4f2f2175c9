#pragma once
// An older holder of two switches, read only by SoundTextureChanger. Nothing in the game sets
// them; they stay as they are for the whole run.

namespace game {

struct StaticVariables {
  static inline bool soundOff = false;
  static inline bool tilting = false;
};

}  // namespace game
