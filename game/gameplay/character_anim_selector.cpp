/*
 * Carries a passenger's requests to its animator through one table that pairs a parameter name
 * with a pointer to the field feeding it. Copying, clearing and listing all loop over that table,
 * so a new request needs its field and one row here, and the row's place fixes when it is set.
 * Callers write the fields directly and raise _changeState last; the copy then happens in the next
 * update.
 */
#include "game/gameplay/character_anim_selector.h"

#include <array>

#include "platform/anim/animator.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/render/mesh_renderer.h"

namespace game {

namespace {

// The member pointer names a field without an object, so one static table serves every instance
// through this->*field. Parameter and field names may differ: "WithGun" is fed by walkWithGun.
struct Request {
  const char* parameter;
  bool CharacterAnimSelector::*field;
};

// The order the animator's parameters are set in.
constexpr std::array<Request, 19> kRequests{{
    {"WithGun", &CharacterAnimSelector::walkWithGun},
    {"ClimbingRope", &CharacterAnimSelector::climbingRope},
    {"Dancing", &CharacterAnimSelector::dancing},
    {"Sitting", &CharacterAnimSelector::sitting},
    {"PsycoRun", &CharacterAnimSelector::psycoRun},
    {"TalkingOnPhone", &CharacterAnimSelector::talkingOnPhone},
    {"GirlTalking", &CharacterAnimSelector::girlTalking},
    {"TellingSecret", &CharacterAnimSelector::tellingSecret},
    {"SittingOnRoad", &CharacterAnimSelector::sitOnRoad},
    {"Yelling", &CharacterAnimSelector::yelling},
    {"Hanging", &CharacterAnimSelector::hanging},
    {"Run", &CharacterAnimSelector::run},
    {"Walk", &CharacterAnimSelector::walk},
    {"Dead", &CharacterAnimSelector::dead},
    {"Idle", &CharacterAnimSelector::idle},
    {"Crouch", &CharacterAnimSelector::crouch},
    {"Shoot", &CharacterAnimSelector::shoot},
    {"SlowRun", &CharacterAnimSelector::slowRun},
    {"NormalWalk", &CharacterAnimSelector::NormalWalk},
}};

}  // namespace

std::vector<std::string> CharacterAnimSelector::ParameterNames() {
  std::vector<std::string> names;
  for (const Request& request : kRequests)
    names.emplace_back(request.parameter);
  return names;
}

void CharacterAnimSelector::OnCreate() {
  _animator = Object().GetComponentInChildren<sw::Animator>(true);
  _renderer = Object().GetComponentInChildren<sw::MeshRenderer>(true);
  if (!_animator) {
    sw::LogWarning("CharacterAnimSelector on \"" + Object().Name() + "\": no animator");
  }
}

// Without an animator the method returns before _changeState is cleared, so the request stays
// pending.
void CharacterAnimSelector::OnUpdate() {
  if (!_changeState) return;
  sw::Animator* animator = _animator.Get();
  if (!animator) return;
  // False values are written too, which lowers a parameter that an earlier request had raised.
  for (const Request& request : kRequests)
    animator->SetBool(request.parameter, this->*request.field);
  _changeState = false;
}

// Touches the requests but not _changeState, so the animator sees the cleared values only once the
// caller raises that flag.
void CharacterAnimSelector::SetAllStateFalse() {
  for (const Request& request : kRequests)
    this->*request.field = false;
}

}  // namespace game
