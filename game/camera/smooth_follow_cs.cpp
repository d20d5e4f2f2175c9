#include "game/camera/smooth_follow_cs.h"

namespace game {

void SmoothFollowCs::BindMethods(sw::MethodTable<SmoothFollowCs>& table) {
  table.Add("Takeplayer", &SmoothFollowCs::Takeplayer);
}

void SmoothFollowCs::OnCreate() {
  if (!mee) mee = this;
}

void SmoothFollowCs::OnStart() {}

void SmoothFollowCs::OnLateUpdate() {}

void SmoothFollowCs::Takeplayer() {}

}  // namespace game
