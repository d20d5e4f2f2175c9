#pragma once
// Builds one level of a theme scene under its root "Level"+N: the track, "TrainPos" at the
// route start, "LevelData", the speed-limit volumes with their signs, the stations (platform-side
// volume and stop zone in one trigger group, platform, road blocker), the obstacles, the
// static-camera zones with their bridge-view anchors, the horn zones, the level crossings (road,
// warning signs, two barriers that start raised, the gate-close volume that lowers them, and
// their road traffic), the junctions, the signals, the AI trains, the passengers waiting at each
// station, the opening-tour anchors Pos1-Pos3, the ground under the route ("Terrain", meeting
// the scene's flat ground) and the theme's scenery.
// Trigger volumes are those of level_objects.h; a long one (a horn zone) widens and rises as far
// as it takes to hold the track over its whole length.

#include <span>
#include <vector>

#include "content/level/level_definition.h"
#include "content/scenes/level_objects.h"
#include "content/scenes/theme_style.h"
#include "content/trains/train_model.h"

namespace sw {

class Collider;
class Scene;
class SceneObject;

// The platform's edge stands this far from the centre line, clear of the widest train.
inline constexpr float kPlatformEdge_m = 1.9f;
inline constexpr float kPlatformWidth_m = 4.0f;
// A raised barrier arm stands this far above level (the gate lowers it to 0).
inline constexpr float kBarrierRaisedPitch_deg = -80.0f;

// A station's waiting passengers by side of the track, for its StationCharacters.
struct StationPassengers {
  std::vector<SceneObject*> left;
  std::vector<SceneObject*> right;
};

struct BuiltLevel {
  SceneObject* root = nullptr;
  // By stop number, as the gameplay controller indexes them; a station without a road blocker
  // has nullptr.
  std::vector<Collider*> station_zones;
  std::vector<SceneObject*> road_blockers;
  std::vector<StationPassengers> passengers;
};

// `flat_ground_m`: the height of the scene's flat ground. Only a `dressed` level is drawn: its
// track, ground and scenery get their meshes (registered under "Level"+N+"/"); the others get
// the objects of play alone. A dressed level's ground and scenery come in a build step of the
// scene (Scene::AddBuildStep), so a load behind the loading screen lays them in a later frame. AI
// trains look like the `trains` entry they name (a default model when there is none).
BuiltLevel BuildLevel(Scene& scene, const LevelDefinition& level, const ThemeStyle& style,
                      float flat_ground_m, bool dressed, std::span<const TrainModel> trains = {});

}  // namespace sw
