#pragma once
// A passenger's animation requests: the gameplay controller sets them and _changeState when the
// passenger walks to the train. The requests are data only; nothing plays them yet.

#include "platform/core/component.h"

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

  void SetAllStateFalse() {
    run = walk = dead = idle = dancing = sitting = crouch = climbingRope = shoot = walkWithGun =
        psycoRun = slowRun = sitOnRoad = yelling = talkingOnPhone = girlTalking = tellingSecret =
            hanging = NormalWalk = false;
  }
};

}  // namespace game
