#pragma once
// A train to look at, not to drive: the model's engine and its first car, with their bogies and
// wheels, as meshes only (no bodies, colliders, lights or train components), so a scene can
// stand all ten still side by side. Same frame as BuildTrainModel: +z to the front, the origin
// on the rails under the engine's middle.
//
//   <model name>   Engine (Body mesh, FrontBogie, RearBogie), Car1 (the same)

#include "content/trains/train_model.h"

namespace sw {

class Scene;
class SceneObject;

SceneObject& BuildDisplayTrain(Scene& scene, const TrainModel& model,
                               SceneObject* parent = nullptr);
// How far the displayed train reaches behind the engine's middle, m.
float DisplayTrainRearReach_m(const TrainModel& model);

}  // namespace sw
