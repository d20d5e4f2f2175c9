/*
 * Steps the picture through its sprites, each step booking the next by its registered name.
 */
#include "game/effects/type4_script.h"

#include "game/effects/sprite_frames.h"

namespace game {
namespace {

constexpr float kFrame_s = 0.5f;
constexpr int kLastFrame = 4;

}  // namespace

void type4Script::BindMethods(sw::MethodTable<type4Script>& table) {
  table.Add("changeTexture", &type4Script::changeTexture);
}

void type4Script::OnStart() {
  textureCount = 1;
  CallLater("changeTexture", kFrame_s);
}

void type4Script::changeTexture() {
  // Booked again only on success: a list of three sprites stops when the counter reaches 3.
  if (ShowNextFrame(*this, type4SpirteList, textureCount, kLastFrame))
    CallLater("changeTexture", kFrame_s);
}

}  // namespace game
