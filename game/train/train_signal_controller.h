#pragma once
// The signal of an alert volume; SetSignaltoRed turns no signal yet.

#include "platform/core/component.h"

namespace game {

class TrainSignalController : public sw::Behaviour<TrainSignalController> {
 public:
  void SetSignaltoRed();
};

}  // namespace game
