#pragma once
// Builds a train model as the object tree the train components expect, as a template that
// waits inactive: GamePlayManager spawns a copy at "TrainPos" and activates it, so only the copy
// drives (the showroom may activate a copy, or the model itself, just the same).
//
//   <model name>        TrainMovementScript (every model field filled), RailConsist
//     Engine            Body, Collider, TrainCollisionHandler (IsEngine), TrainWheels
//       FrontBogie      turned along the track by the consist; so is RearBogie
//         Wheel0        Body with the wheel radius, TrainWheelsScript; so is Wheel1
//         WheelSet0     the visible wheels, turned by TrainWheels; so is WheelSet1
//       DriverView, FreeHandDriverView, TrainFullView, StationViewLeft, StationViewRight
//       HeadLampLeft, HeadLampRight (Light, with a Lens), Body (the engine's mesh)
//     Car1, Car2 ...    the same without IsEngine, with the doors DoorLF, DoorLB, DoorRF,
//                       DoorRB, the points DoorPointLeft, DoorPointRight and a CabinLight
//
// The root's direct children are the car bodies, front to back; the driven wheels are the
// engine's four, wheel 0 the front one, three levels below the root. Every object's +z points
// to the front and its origin sits on the rails; the engine's origin is the root's and the cars
// trail behind it as the consist couples them. Each car shows its model's body mesh on a child
// "Body"; the bogies, wheels, doors and lenses show the shared parts (train_meshes.h), which
// building registers as needed.

#include "content/trains/train_layout.h"
#include "content/trains/train_model.h"

namespace sw {

class Scene;
class SceneObject;

// Passengers walk to points this high above the rails: the top of a platform.
inline constexpr float kPlatformHeight_m = 1.0f;

// Builds `model` under `parent` (or as a root of `scene`); returns its root, inactive.
SceneObject& BuildTrainModel(Scene& scene, const TrainModel& model, SceneObject* parent = nullptr);

}  // namespace sw
