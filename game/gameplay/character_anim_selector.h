#pragma once
// A passenger's animation requests. The gameplay controller sets them and _changeState when the
// passenger walks to the train; the next frame copies all nineteen to the boolean parameters of
// the passenger's animator (its own or a child's, found at creation) and clears _changeState.
// The requests themselves stay as they are. A passenger without an animator keeps its requests
// and logs one line at creation.

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace sw {
class Animator;
class MeshRenderer;
}  // namespace sw

namespace game {

class CharacterAnimSelector : public sw::Behaviour<CharacterAnimSelector> {
 public:
  bool run = false;
  bool walk = false;
  bool dead = false;
  bool idle = false;
  bool dancing = false;
  bool sitting = false;
  bool crouch = false;
  bool climbingRope = false;
  bool shoot = false;
  bool walkWithGun = false;
  bool psycoRun = false;
  bool slowRun = false;
  bool sitOnRoad = false;
  bool yelling = false;
  bool talkingOnPhone = false;
  bool girlTalking = false;
  bool tellingSecret = false;
  bool hanging = false;
  bool NormalWalk = false;
  bool _changeState = false;
  sw::Ref<sw::Animator> _animator;
  sw::Ref<sw::MeshRenderer> _renderer;

  void OnCreate() override;
  void OnUpdate() override;

  void SetAllStateFalse();
  // The animator parameters the requests are copied to, in the order they are set.
  static std::vector<std::string> ParameterNames();
};

}  // namespace game
