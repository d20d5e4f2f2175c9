#pragma once
// The AI traffic of a level: the cars of a level crossing and the AI trains. Everything that
// moves carries the tag "Obstacle", a solid collider and a kinematic body (a physics train its
// consist's bodies), and stands still until its start volume on the route fires.
//
// A crossing's traffic, under the crossing's group as "Traffic":
//   CarStart     the AICarStart volume, its TrainAIEnableOnTrigger starting every car's mover
//   Car_K        a car on the right-hand lane at its road end, queued behind those before it,
//                with a hoMove over its own path (from there, over the track, to where it
//                parks at the far end)
//   CarPaths     the WaypointManager registering the cars' paths, <crossing>_CarPath_K
// An AI train, "AITrain_"+N, built from its train table entry without the player's controls:
//   Track        its track, laid from its start
//   Path         the PathManager (the path mover) or the waypoints (the waypoint mover), every
//                kAiWaypointSpacing_m along the track from the engine's place to the end
//   <model>      the cars, standing on the track behind the engine: each with a hoMove (path,
//                the engine's Isengine), or moved as one by an AIWayPointMovement on the model
//                (waypoints), or a RailConsist driven by a Train_ai switched off (physics)
//   StartVolume  AITrainStart (AICurveTrigger for physics) on the route, with its
//                TrainAIEnableOnTrigger
//   RoadBlockers_Ai   for physics, a buffer near the track's end that stops the train

#include <span>
#include <vector>

#include "content/level/crossing_layout.h"
#include "content/level/level_definition.h"
#include "content/level/route_geometry.h"
#include "content/trains/train_model.h"

namespace sw {

class LevelMeshes;
class SceneObject;

inline constexpr float kAiWaypointSpacing_m = 10.0f;
inline constexpr float kAiBlockerBeforeEnd_m = 8.0f;

void BuildRoadTraffic(SceneObject& crossing_group, const LevelCrossingEvent& crossing,
                      const CrossingLayout& layout, const RouteGeometry& geometry);

// `look` is the train table entry, or a default model when the table has no such entry. The
// track's points are appended to `track_points`, at most kStraightSpacing_m apart.
SceneObject& BuildAiTrain(SceneObject& parent, const AiTrainEvent& train, int number,
                          const RouteGeometry& geometry, std::span<const TrainModel> looks,
                          LevelMeshes* meshes, std::vector<Vec3>& track_points);

}  // namespace sw
