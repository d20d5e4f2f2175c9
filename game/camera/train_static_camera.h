#pragma once
// Marker on a static-camera track zone: names the camera anchor of that zone. The trigger handler
// reads it when the train enters the zone; the marker itself has no behaviour.

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace sw {
class SceneObject;
}

namespace game {

class TrainStaticCamera : public sw::Behaviour<TrainStaticCamera> {
 public:
  sw::Ref<sw::SceneObject> _staticCameraTransform;
};

}  // namespace game
