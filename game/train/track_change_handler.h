#pragma once
// A junction's track switch; OnChangeTrackClick switches no track yet.

#include "platform/core/component.h"

namespace game {

class TrackChangeHandler : public sw::Behaviour<TrackChangeHandler> {
 public:
  void OnChangeTrackClick();
};

}  // namespace game
