#pragma once
// The showroom ("TrainSelection"): the ten trains stand on the tracks that lead out of a yard's
// turntable, each with the camera anchor in front of it that the showroom camera flies to, and
// over them the train page (the information panel, Buy with its price tag, Play), the browse
// arrows, Back, the coin and star counters and the curtain that covers the scene as it leaves.

#include <span>

#include "content/trains/train_model.h"

namespace sw {

class Scene;

inline constexpr char kShowroomCamera[] = "MainCamera";

void BuildShowroomScene(Scene& scene, std::span<const TrainModel> trains);

}  // namespace sw
