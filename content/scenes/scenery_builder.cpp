#include "content/scenes/scenery_builder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "content/scenes/scene_meshes.h"
#include "game/effects/rotate_object.h"
#include "platform/core/scene.h"
#include "platform/render/mesh_renderer.h"

namespace sw {
namespace {

constexpr char kChunkPrefix[] = "Scenery_";
constexpr char kChunkMeshPrefix[] = "scenery_";
// Near pieces stand this far out from the line (plus their own size); landmarks further.
constexpr float kNearMin_m = 10.0f;
constexpr float kNearMax_m = 60.0f;
constexpr float kFarMin_m = 90.0f;
constexpr float kFarMax_m = 300.0f;
constexpr float kSpotClearance_m = 6.0f;
constexpr int kTriesPerPiece = 3;
constexpr char kWindmill[] = "Windmill";
constexpr char kWindmillRotor[] = "WindmillRotor";
constexpr float kWindmillSpacing_m = 450.0f;
constexpr float kWindmillMin_m = 30.0f;
constexpr float kWindmillMax_m = 80.0f;
constexpr float kWindmillFootprint_m = 4.0f;
constexpr float kRotorTurn_degps = 50.0f;
constexpr Vec4 kWindmillColor{0.92f, 0.93f, 0.95f, 1.0f};
// Pieces sink a little into the ground, so that none floats on a slope.
constexpr float kSink_m = 0.3f;

// SplitMix64: the same numbers on every platform and standard library.
class Dice {
 public:
  explicit Dice(uint64_t seed) : state_(seed) {}
  float Unit() {
    uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    z ^= z >> 31;
    return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
  }
  float Between(float lo, float hi) { return lo + (hi - lo) * Unit(); }

 private:
  uint64_t state_;
};

const SceneryKind& Pick(const std::vector<SceneryKind>& kinds, Dice& dice) {
  float total = 0.0f;
  for (const SceneryKind& kind : kinds)
    total += kind.weight;
  float roll = dice.Unit() * total;
  for (const SceneryKind& kind : kinds) {
    if (roll < kind.weight) return kind;
    roll -= kind.weight;
  }
  return kinds.back();
}

float HorizontalDistanceSquared(Vec3 a, Vec3 b) {
  const float dx = a.x - b.x, dz = a.z - b.z;
  return dx * dx + dz * dz;
}

bool KeepsClear(Vec3 spot, float footprint_m, const SceneryArea& area) {
  const float track_gap = kSceneryClearance_m + footprint_m;
  for (const Vec3& point : area.track_points) {
    if (HorizontalDistanceSquared(spot, point) < track_gap * track_gap) return false;
  }
  const float spot_gap = kSpotClearance_m + footprint_m;
  for (const Vec3& point : area.clear_spots) {
    if (HorizontalDistanceSquared(spot, point) < spot_gap * spot_gap) return false;
  }
  return true;
}

// What one chunk has gathered so far: a mesh per layer, in the chunk's frame.
struct Chunk {
  Vec3 origin{0.0f};
  std::map<int, MeshData> layers;
};

// Places up to `count` pieces of `kinds` beside the chunk [from, to), `min_m`..`max_m` out.
void Scatter(Chunk& chunk, const std::vector<SceneryKind>& kinds, int count, float from, float to,
             float min_m, float max_m, const RouteGeometry& geometry, const GroundGrid& ground,
             const SceneryArea& area, Dice& dice) {
  if (kinds.empty()) return;
  for (int i = 0; i < count; ++i) {
    const SceneryKind& kind = Pick(kinds, dice);
    const Vec3 scale{dice.Between(kind.min_scale.x, kind.max_scale.x),
                     dice.Between(kind.min_scale.y, kind.max_scale.y),
                     dice.Between(kind.min_scale.z, kind.max_scale.z)};
    const float footprint = 0.5f * std::max(scale.x, scale.z);
    for (int attempt = 0; attempt < kTriesPerPiece; ++attempt) {
      const RoutePose pose = geometry.PoseAt(dice.Between(from, to));
      const float side = dice.Unit() < 0.5f ? -1.0f : 1.0f;
      const float out = dice.Between(min_m, max_m) + footprint;
      Vec3 spot = pose.position + pose.right * (side * out);
      spot.y = ground.HeightAt(spot.x, spot.z) - kSink_m;
      const float yaw = dice.Between(0.0f, 360.0f);
      if (!KeepsClear(spot, footprint, area)) continue;
      Mat4 transform = glm::translate(Mat4(1.0f), spot - chunk.origin);
      transform = glm::rotate(transform, glm::radians(yaw), kUp);
      chunk.layers[kind.layer].Append(SceneryPieceMesh(kind), glm::scale(transform, scale));
      break;
    }
  }
}

// A few windmills beside the line, turning, each facing the track. They have their own dice, so
// the rest of the scenery stays as it was.
void PlaceWindmills(SceneObject& parent, const LevelDefinition& level,
                    const RouteGeometry& geometry, const GroundGrid& ground,
                    const SceneryArea& area) {
  Dice dice(0x3d11ull * static_cast<uint64_t>(level.level_data.mi_Level + 1));
  const float length = geometry.Length_m();
  const int count = std::max(1, static_cast<int>(length / kWindmillSpacing_m));
  Scene& scene = parent.GetScene();
  for (int i = 0; i < count; ++i) {
    for (int attempt = 0; attempt < kTriesPerPiece; ++attempt) {
      const RoutePose pose =
          geometry.PoseAt(length * (static_cast<float>(i) + dice.Unit()) / count);
      const float side = dice.Unit() < 0.5f ? -1.0f : 1.0f;
      Vec3 spot =
          pose.position + pose.right * (side * dice.Between(kWindmillMin_m, kWindmillMax_m));
      spot.y = ground.HeightAt(spot.x, spot.z) - kSink_m;
      if (!KeepsClear(spot, kWindmillFootprint_m, area)) continue;
      SceneObject& windmill = scene.CreateObject(kWindmill, &parent);
      windmill.SetPosition(spot);
      windmill.LookAt(Vec3(pose.position.x, spot.y, pose.position.z));
      windmill.AddComponent<MeshRenderer>(kWindmillTowerMesh, Paint(kWindmillColor));
      SceneObject& rotor = scene.CreateObject(kWindmillRotor, &windmill);
      rotor.SetLocalPosition({0.0f, kWindmillHubHeight_m, 0.8f});
      rotor.AddComponent<MeshRenderer>(kWindmillRotorMesh, Paint(kWindmillColor));
      rotor.AddComponent<game::RotateObject>().rot_speed_z = kRotorTurn_degps;
      break;
    }
  }
}

}  // namespace

void DressLevel(SceneObject& parent, const LevelDefinition& level, const RouteGeometry& geometry,
                const GroundGrid& ground, const SceneryArea& area, const ThemeStyle& style,
                LevelMeshes& meshes) {
  Dice dice(0x5ce9e4ull * static_cast<uint64_t>(level.level_data.mi_Level + 1));
  const float length = geometry.Length_m();
  const int chunks = std::max(1, static_cast<int>(std::ceil(length / kSceneryChunk_m)));
  for (int c = 0; c < chunks; ++c) {
    const float from = length * c / chunks;
    const float to = length * (c + 1) / chunks;
    Chunk chunk{geometry.PoseAt(0.5f * (from + to)).position, {}};
    Scatter(chunk, style.near_kinds, 2 * style.near_per_chunk, from, to, kNearMin_m, kNearMax_m,
            geometry, ground, area, dice);
    Scatter(chunk, style.far_kinds, style.far_per_chunk, from, to, kFarMin_m, kFarMax_m, geometry,
            ground, area, dice);
    for (auto& [layer, mesh] : chunk.layers) {
      const std::string name = meshes.Register(
          kChunkMeshPrefix + std::to_string(c) + "_" + std::to_string(layer), std::move(mesh));
      SceneObject& object =
          parent.GetScene().CreateObject(kChunkPrefix + std::to_string(c), &parent);
      object.SetLayer(layer);
      object.SetPosition(chunk.origin);
      object.AddComponent<MeshRenderer>(name);
    }
  }
  PlaceWindmills(parent, level, geometry, ground, area);
}

}  // namespace sw
