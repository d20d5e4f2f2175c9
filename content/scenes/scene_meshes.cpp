#include "content/scenes/scene_meshes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "content/level/level_definition.h"
#include "content/scenes/name_boards.h"
#include "content/trains/train_layout.h"
#include "platform/render/mesh_library.h"
#include "platform/render/mesh_shapes.h"

namespace sw {
namespace {

constexpr Vec4 kWhite{1.0f};
constexpr Vec4 kTrunk{0.4f, 0.27f, 0.15f, 1.0f};
constexpr Vec4 kPalmTrunk{0.56f, 0.45f, 0.32f, 1.0f};
constexpr Vec4 kRoof{0.5f, 0.2f, 0.15f, 1.0f};
constexpr Vec4 kDarkRoof{0.28f, 0.26f, 0.26f, 1.0f};
constexpr Vec4 kThatch{0.74f, 0.62f, 0.36f, 1.0f};
constexpr Vec4 kSnowCap{0.96f, 0.97f, 1.0f, 1.0f};
constexpr Vec4 kWindows{0.25f, 0.32f, 0.42f, 1.0f};
constexpr Vec4 kDark{0.2f, 0.18f, 0.17f, 1.0f};
constexpr Vec4 kShore{0.82f, 0.76f, 0.56f, 1.0f};
constexpr Vec4 kRail{0.45f, 0.43f, 0.42f, 1.0f};
constexpr Vec4 kBallast{0.52f, 0.5f, 0.47f, 1.0f};
constexpr Vec4 kSleeper{0.36f, 0.26f, 0.18f, 1.0f};
constexpr Vec4 kSignBack{0.55f, 0.56f, 0.58f, 1.0f};
constexpr Vec4 kSignRed{0.8f, 0.1f, 0.1f, 1.0f};
constexpr Vec4 kPostGrey{0.6f, 0.6f, 0.62f, 1.0f};
constexpr Vec4 kSafetyLine{1.0f, 0.85f, 0.2f, 1.0f};
constexpr int kRound = 8;  // sides of round scenery: the low-poly look, and few vertices
// Paint laid on a face stands this far off it (in the piece's units), so that it does not
// flicker at a distance.
constexpr float kCoat = 0.012f;

Vec4 Shade(Vec4 color, float factor) {
  return Vec4(Vec3(color) * factor, color.a);
}

// Adds `part`, coloured, scaled, turned by `euler_deg` and moved to `at`.
void Add(MeshData& out, const MeshData& part, Vec4 color, Vec3 at, Vec3 scale = Vec3(1.0f),
         Vec3 euler_deg = Vec3(0.0f)) {
  out.Append(part, Placement(at, euler_deg, scale), color);
}

MeshData Box(Vec3 size, Vec4 color, Vec3 at) {
  MeshData mesh;
  Add(mesh, BoxMesh(size), color, at);
  return mesh;
}

MeshData Lump(int segments, int rings) {
  return SphereMesh(0.5f, segments, rings, Shading::kFlat);
}

// A lump with its corners pushed in and out, the same way every time: stone rather than ball.
// Stretched back to fill the unit box, so that it still sits on its base.
MeshData Rock(int segments, int rings, float roughness) {
  MeshData rock = SphereMesh(0.5f, segments, rings, Shading::kSmooth);
  for (Vec3& p : rock.positions) {
    const float hash = std::sin(glm::dot(p, Vec3(12.9898f, 78.233f, 37.719f))) * 43758.5453f;
    p *= 1.0f + roughness * (2.0f * (hash - std::floor(hash)) - 1.0f);
  }
  const Bounds bounds = rock.ComputeBounds();
  for (Vec3& p : rock.positions)
    p = (p - bounds.Center()) / bounds.Size();
  return Flattened(rock);
}

// The outward direction of the side a quad turned `yaw_deg` faces, and the way across it.
Vec3 Outward(float yaw_deg) {
  return {-std::sin(glm::radians(yaw_deg)), 0.0f, -std::cos(glm::radians(yaw_deg))};
}
Vec3 Across(float yaw_deg) {
  return {std::cos(glm::radians(yaw_deg)), 0.0f, -std::sin(glm::radians(yaw_deg))};
}

// A panel laid on the unit block's side that faces `yaw_deg`, `across` along it.
void OnSide(MeshData& out, float yaw_deg, Vec2 size, float across, float y, Vec4 color,
            int coat = 1) {
  Add(out, QuadMesh(size), color,
      Outward(yaw_deg) * (0.5f + kCoat * static_cast<float>(coat)) + Across(yaw_deg) * across +
          Vec3(0.0f, y, 0.0f),
      Vec3(1.0f), {0.0f, yaw_deg, 0.0f});
}

// Walls, a gable roof along z overhanging them, a door and two windows on each long side and a
// window in each gable end.
void GabledHouse(MeshData& out, Vec4 walls, Vec4 roof, float wall_height, float roof_rise) {
  Add(out, BoxMesh({1.0f, wall_height, 1.0f}), walls, {0, 0.5f * wall_height, 0});
  const std::array<Vec2, 3> gable{Vec2(-0.6f, wall_height - 0.03f), Vec2(0.6f, wall_height - 0.03f),
                                  Vec2(0.0f, wall_height + roof_rise)};
  Add(out, PrismMesh(gable, 1.12f), roof, Vec3(0.0f));
  for (const float yaw : {90.0f, -90.0f}) {
    OnSide(out, yaw, {0.16f, 0.45f * wall_height}, 0.0f, 0.225f * wall_height, kDark);
    for (const float along : {-0.3f, 0.3f})
      OnSide(out, yaw, {0.16f, 0.22f * wall_height}, along, 0.6f * wall_height, kWindows);
  }
  for (const float yaw : {0.0f, 180.0f})
    OnSide(out, yaw, {0.2f, 0.22f * wall_height}, 0.0f, 0.6f * wall_height, kWindows);
}

// Floors of windows round a unit block from `from_y` to `to_y`, broken by two piers a side
// when `piers` (near blocks; far ones stay coarse).
void WindowFloors(MeshData& out, Vec4 walls, int floors, float from_y, float to_y, bool piers) {
  const float floor_m = (to_y - from_y) / static_cast<float>(floors);
  for (const float yaw : {0.0f, 90.0f, 180.0f, 270.0f}) {
    for (int f = 0; f < floors; ++f)
      OnSide(out, yaw, {0.9f, 0.5f * floor_m}, 0.0f,
             from_y + floor_m * (static_cast<float>(f) + 0.55f), kWindows);
    if (!piers) continue;
    for (const float across : {-0.16f, 0.16f})
      OnSide(out, yaw, {0.05f, to_y - from_y}, across, 0.5f * (from_y + to_y), walls, 2);
  }
}

// Each kind's piece, 1 m across with its base at y = 0, coloured `c` where the kind's colour
// shows.
MeshData Piece(std::string_view mesh, Vec4 c) {
  MeshData out;
  if (mesh == "tree") {
    Add(out, CylinderMesh(0.07f, 0.45f, 6), kTrunk, {0, 0.22f, 0});
    Add(out, Lump(7, 4), c, {0, 0.6f, 0}, Vec3(0.9f, 0.7f, 0.9f));
    Add(out, Lump(6, 4), Shade(c, 1.15f), {0.16f, 0.82f, 0.1f}, Vec3(0.5f, 0.42f, 0.5f));
  } else if (mesh == "pine") {
    Add(out, CylinderMesh(0.06f, 0.2f, 6), kTrunk, {0, 0.1f, 0});
    Add(out, ConeMesh(0.5f, 0.0f, 0.5f, kRound, Shading::kFlat), c, {0, 0.4f, 0});
    Add(out, ConeMesh(0.38f, 0.0f, 0.42f, kRound, Shading::kFlat), Shade(c, 1.08f), {0, 0.65f, 0});
    Add(out, ConeMesh(0.25f, 0.0f, 0.33f, kRound, Shading::kFlat), Shade(c, 1.16f), {0, 0.86f, 0});
  } else if (mesh == "palm") {
    // A trunk leaning and bending in three pieces, fronds drooping from its crown.
    const std::array<Vec3, 3> trunk{Vec3(0, 0, 0), Vec3(0.05f, 0.45f, 0), Vec3(0.18f, 0.85f, 0)};
    for (size_t i = 0; i + 1 < trunk.size(); ++i)
      Add(out, BarMesh(trunk[i], trunk[i + 1], Vec2(0.07f - 0.012f * static_cast<float>(i))),
          kPalmTrunk, Vec3(0.0f));
    const Vec3 crown = trunk.back();
    // The piece is stretched upright about twice as much as across: the fronds are drawn flat
    // so that they arch rather than hang.
    for (int f = 0; f < 6; ++f) {
      const float angle = glm::two_pi<float>() * (static_cast<float>(f) + 0.3f) / 6.0f;
      const Vec3 out_dir(std::cos(angle), 0.0f, std::sin(angle));
      const Vec3 mid = crown + out_dir * 0.26f + Vec3(0, 0.025f, 0);
      Add(out, BarMesh(crown, mid, {0.16f, 0.012f}), c, Vec3(0.0f));
      Add(out, BarMesh(mid, mid + out_dir * 0.26f - Vec3(0, 0.07f, 0), {0.13f, 0.012f}),
          Shade(c, 0.85f), Vec3(0.0f));
    }
    Add(out, Lump(4, 3), kTrunk, crown - Vec3(0, 0.04f, 0), Vec3(0.1f));
  } else if (mesh == "bush" || mesh == "dry_bush" || mesh == "snow_mound") {
    Add(out, Lump(kRound, 4), c, {0, 0.25f, 0}, Vec3(1.0f, 1.5f, 1.0f));
  } else if (mesh == "rock") {
    Add(out, Rock(6, 4, 0.18f), c, {0, 0.4f, 0}, Vec3(1.0f, 0.8f, 0.85f));
  } else if (mesh == "hill" || mesh == "dune") {
    Add(out, Lump(2 * kRound, 6), c, {0, 0, 0}, Vec3(1.0f, 2.0f, 1.0f));
  } else if (mesh == "far_hill") {
    // On the horizon, hazy and hundreds of metres off: a quarter of the faces is enough.
    Add(out, Lump(kRound, 4), c, {0, 0, 0}, Vec3(1.0f, 2.0f, 1.0f));
  } else if (mesh == "mesa") {
    // Bands of rock, the cap overhanging a little.
    Add(out, ConeMesh(0.5f, 0.44f, 0.55f, kRound, Shading::kFlat), c, {0, 0.275f, 0});
    Add(out, ConeMesh(0.44f, 0.4f, 0.35f, kRound, Shading::kFlat), Shade(c, 0.85f), {0, 0.725f, 0},
        Vec3(1.0f), {0, 10.0f, 0});
    Add(out, ConeMesh(0.43f, 0.41f, 0.1f, kRound, Shading::kFlat), Shade(c, 1.1f), {0, 0.95f, 0},
        Vec3(1.0f), {0, 20.0f, 0});
  } else if (mesh == "mountain") {
    Add(out, ConeMesh(0.5f, 0.17f, 0.66f, kRound, Shading::kFlat), c, {0, 0.33f, 0});
    Add(out, ConeMesh(0.17f, 0.0f, 0.34f, kRound, Shading::kFlat), kSnowCap, {0, 0.83f, 0});
  } else if (mesh == "pine_cluster") {
    constexpr std::array<Vec3, 4> spots{Vec3(-0.2f, 0, -0.15f), Vec3(0.22f, 0, -0.1f),
                                        Vec3(0.0f, 0, 0.25f), Vec3(-0.3f, 0, 0.3f)};
    for (const Vec3& spot : spots)
      Add(out, ConeMesh(0.2f, 0.0f, 1.0f, kRound, Shading::kFlat), c, spot + Vec3(0, 0.5f, 0));
  } else if (mesh == "cactus") {
    // A trunk with two arms, each bent up from an elbow.
    Add(out, CylinderMesh(0.2f, 1.0f, 6), c, {0, 0.5f, 0});
    for (const auto& [x, y, height] : {std::tuple{0.42f, 0.5f, 0.32f}, {-0.4f, 0.4f, 0.26f}}) {
      Add(out, BarMesh({0.0f, y, 0.0f}, {x, y, 0.0f}, Vec2(0.2f)), c, Vec3(0.0f));
      Add(out, CylinderMesh(0.12f, height, 6), c, {x, y + 0.5f * height - 0.05f, 0});
    }
  } else if (mesh == "house") {
    GabledHouse(out, c, kRoof, 0.6f, 0.4f);
    Add(out, BoxMesh({0.1f, 0.3f, 0.1f}), kRoof, {0.22f, 0.85f, 0.3f});
  } else if (mesh == "barn") {
    // Dark roof, a big white-framed door in each gable end, a hay loft above it.
    GabledHouse(out, c, kDarkRoof, 0.55f, 0.4f);
    for (const float yaw : {0.0f, 180.0f}) {
      OnSide(out, yaw, {0.46f, 0.42f}, 0.0f, 0.21f, kWhite);
      OnSide(out, yaw, {0.38f, 0.36f}, 0.0f, 0.19f, Shade(c, 0.6f), 2);
      OnSide(out, yaw, {0.16f, 0.12f}, 0.0f, 0.7f, kDark);
    }
  } else if (mesh == "station_house") {
    // A two-storey hall with a lower wing each end. Station buildings face the platform with
    // their -x side.
    GabledHouse(out, c, kRoof, 0.72f, 0.28f);
    for (const float z : {-0.62f, 0.62f}) {
      Add(out, BoxMesh({0.8f, 0.42f, 0.26f}), Shade(c, 0.92f), {0, 0.21f, z});
      Add(out, BoxMesh({0.86f, 0.05f, 0.3f}), kRoof, {0, 0.445f, z});
    }
    Add(out, BoxMesh({0.12f, 0.22f, 0.12f}), kRoof, {0.2f, 1.02f, 0.25f});
  } else if (mesh == "station_chalet") {
    // Deep eaves heavy with snow, a porch on the platform side.
    GabledHouse(out, c, kSnowCap, 0.62f, 0.5f);
    Add(out, BoxMesh({0.28f, 0.04f, 0.6f}), kSnowCap, {-0.6f, 0.42f, 0});
    Add(out, BoxMesh({0.12f, 0.3f, 0.12f}), Shade(c, 0.7f), {-0.2f, 1.0f, -0.3f});
  } else if (mesh == "station_adobe") {
    // A flat-roofed hall behind an arcade of round-headed openings, a little tower at one end.
    Add(out, BoxMesh({1.0f, 0.8f, 1.0f}), c, {0, 0.4f, 0});
    Add(out, BoxMesh({1.04f, 0.08f, 1.04f}), Shade(c, 0.85f), {0, 0.84f, 0});
    for (const float along : {-0.36f, -0.12f, 0.12f, 0.36f}) {
      OnSide(out, 90.0f, {0.14f, 0.42f}, along, 0.21f, kDark);
      OnSide(out, -90.0f, {0.12f, 0.2f}, along, 0.5f, kDark);
    }
    Add(out, BoxMesh({0.32f, 0.5f, 0.22f}), Shade(c, 1.05f), {0, 1.05f, 0.36f});
    Add(out, BoxMesh({0.36f, 0.05f, 0.26f}), Shade(c, 0.85f), {0, 1.32f, 0.36f});
  } else if (mesh == "station_city") {
    // Three floors of windows over a glazed hall, a canopy along the platform side.
    Add(out, BoxMesh({1.0f, 1.0f, 1.0f}), c, {0, 0.5f, 0});
    WindowFloors(out, c, 3, 0.38f, 0.95f, true);
    OnSide(out, 90.0f, {0.8f, 0.28f}, 0.0f, 0.15f, kWindows);
    OnSide(out, -90.0f, {0.3f, 0.28f}, 0.0f, 0.15f, kWindows);
    Add(out, BoxMesh({0.2f, 0.03f, 0.9f}), kPostGrey, {-0.6f, 0.34f, 0});
    Add(out, BoxMesh({1.03f, 0.03f, 1.03f}), Shade(c, 0.8f), {0, 1.0f, 0});
  } else if (mesh == "boat") {
    // A hull pointed at the bow (+z) and a wheelhouse aft. The outline is drawn across (x) and
    // back (y), then laid flat.
    const std::array<Vec2, 5> hull{Vec2(-0.45f, 0.5f), Vec2(0.45f, 0.5f), Vec2(0.45f, -0.3f),
                                   Vec2(0.0f, -0.5f), Vec2(-0.45f, -0.3f)};
    Add(out, PrismMesh(hull, 0.3f), c, {0, 0.15f, 0}, Vec3(1.0f), {-90.0f, 0, 0});
    Add(out, BoxMesh({0.6f, 0.35f, 0.3f}), kWhite, {0, 0.47f, -0.2f});
    OnSide(out, 0.0f, {0.4f, 0.1f}, 0.0f, 0.0f, kWindows);
  } else if (mesh == "warehouse") {
    Add(out, BoxMesh({1.0f, 0.75f, 1.0f}), c, {0, 0.375f, 0});
    const std::array<Vec2, 3> roof{Vec2(-0.55f, 0.74f), Vec2(0.55f, 0.74f), Vec2(0.0f, 1.0f)};
    Add(out, PrismMesh(roof, 1.04f), kPostGrey, Vec3(0.0f));
    for (const float along : {-0.25f, 0.25f})
      OnSide(out, 90.0f, {0.3f, 0.5f}, along, 0.25f, kDark);
  } else if (mesh == "cabin") {
    // Snow lies on the roof.
    GabledHouse(out, c, kSnowCap, 0.55f, 0.45f);
    Add(out, BoxMesh({0.1f, 0.3f, 0.1f}), Shade(c, 0.7f), {-0.2f, 0.85f, -0.3f});
  } else if (mesh == "hut") {
    Add(out, BoxMesh({1.0f, 0.55f, 1.0f}), c, {0, 0.275f, 0});
    Add(out, ConeMesh(0.82f, 0.0f, 0.5f, 6, Shading::kFlat), kThatch, {0, 0.78f, 0});
    OnSide(out, 0.0f, {0.2f, 0.35f}, 0.0f, 0.175f, kDark);
  } else if (mesh == "adobe_hut") {
    Add(out, BoxMesh({1.0f, 0.85f, 1.0f}), c, {0, 0.425f, 0});
    Add(out, BoxMesh({1.06f, 0.15f, 1.06f}), Shade(c, 0.85f), {0, 0.925f, 0});
    OnSide(out, 0.0f, {0.2f, 0.45f}, -0.15f, 0.225f, kDark);
    OnSide(out, 0.0f, {0.14f, 0.14f}, 0.25f, 0.55f, kDark);
    OnSide(out, 90.0f, {0.14f, 0.14f}, 0.0f, 0.55f, kDark);
    // Roof beams poking out of the walls.
    for (const float along : {-0.3f, 0.0f, 0.3f})
      Add(out, BoxMesh({1.2f, 0.05f, 0.05f}), kTrunk, {0, 0.78f, along});
  } else if (mesh == "fence") {
    for (float z = -0.5f; z <= 0.5f; z += 0.25f)
      Add(out, BoxMesh({0.1f, 1.0f, 0.02f}), c, {0, 0.5f, z});
    Add(out, BoxMesh({0.06f, 0.08f, 1.0f}), c, {0, 0.45f, 0});
    Add(out, BoxMesh({0.06f, 0.08f, 1.0f}), c, {0, 0.85f, 0});
  } else if (mesh == "field") {
    // A slab that meets the ground wherever it leans, rows of crop along it.
    Add(out, BoxMesh({1.0f, 1.0f, 1.0f}), Shade(c, 0.8f), {0, -0.1f, 0});
    for (int row = 0; row < 8; ++row)
      Add(out, BoxMesh({0.07f, 0.06f, 0.96f}), c,
          {-0.4375f + 0.125f * static_cast<float>(row), 0.43f, 0});
  } else if (mesh == "building" || mesh == "tower") {
    const bool tower = mesh == "tower";
    Add(out, BoxMesh({1.0f, 1.0f, 1.0f}), c, {0, 0.5f, 0});
    WindowFloors(out, c, tower ? 9 : 5, 0.06f, 0.95f, !tower);
    Add(out, BoxMesh({1.03f, 0.03f, 1.03f}), Shade(c, 0.8f), {0, 1.0f, 0});
    Add(out, BoxMesh({0.3f, 0.06f, 0.24f}), kPostGrey, {0.15f, 1.04f, -0.12f});
  } else if (mesh == "lamp_post") {
    Add(out, CylinderMesh(0.25f, 0.95f, 6), c, {0, 0.475f, 0});
    Add(out, Lump(6, 3), Vec4(1.0f, 0.95f, 0.7f, 1.0f), {0, 0.98f, 0}, Vec3(1.0f, 0.06f, 1.0f));
  } else if (mesh == "water") {
    // A pond with a sandy shore, its bed deep enough to meet sloping ground.
    Add(out, CylinderMesh(0.5f, 1.0f, 16), kShore, {0, -0.15f, 0});
    Add(out, CylinderMesh(0.45f, 1.0f, 16), c, {0, -0.13f, 0});
  } else {
    Add(out, BoxMesh(Vec3(1.0f)), c, {0, 0.5f, 0});
  }
  return out;
}

// A unit box of boards held by darker bands round it.
MeshData Crate() {
  MeshData out = Box(Vec3(0.96f), kWhite, {0, 0.5f, 0});
  for (const float y : {0.1f, 0.9f})
    Add(out, BoxMesh({1.0f, 0.12f, 1.0f}), Shade(kWhite, 0.65f), {0, y, 0});
  Add(out, BoxMesh({1.0f, 1.0f, 0.12f}), Shade(kWhite, 0.65f), {0, 0.5f, 0});
  return out;
}

// A unit slab, paler coping along both long edges and a yellow line back from each.
MeshData Platform() {
  MeshData out;
  Add(out, BoxMesh({1.0f, 0.9f, 1.0f}), Shade(kWhite, 0.78f), {0, 0.45f, 0});
  Add(out, BoxMesh({1.02f, 0.1f, 1.0f}), kWhite, {0, 0.95f, 0});
  for (const float x : {-0.4f, 0.4f})
    Add(out, QuadMesh({0.025f, 1.0f}), kSafetyLine, {x, 1.0f + kCoat, 0}, Vec3(1.0f),
        {90.0f, 0, 0});
  return out;
}

// A canopy on four posts with benches back to back under it and a name board hung in the
// middle; the same from either side, as it serves platforms on either side of the track.
MeshData Shelter() {
  constexpr float kEaves = 2.7f;
  MeshData out;
  for (const float x : {-1.0f, 1.0f}) {
    for (const float z : {-2.1f, 2.1f})
      Add(out, BoxMesh({0.1f, kEaves, 0.1f}), kWhite, {x, 0.5f * kEaves, z});
    // The roof slopes down from a ridge in the middle to a gutter over each side.
    Add(out, BoxMesh({1.42f, 0.07f, 5.2f}), Shade(kWhite, 0.6f), {0.68f * x, kEaves + 0.11f, 0},
        Vec3(1.0f), {0, 0, -7.0f * x});
    Add(out, BoxMesh({0.05f, 0.16f, 5.2f}), kWhite, {1.38f * x, kEaves + 0.02f, 0});
    // A bench facing out, its back to the other one.
    Add(out, BoxMesh({0.4f, 0.06f, 2.6f}), Shade(kWhite, 0.85f), {0.78f * x, 0.45f, 0});
    Add(out, BoxMesh({0.05f, 0.4f, 2.6f}), Shade(kWhite, 0.85f), {0.56f * x, 0.7f, 0});
    for (const float z : {-1.1f, 1.1f})
      Add(out, BoxMesh({0.36f, 0.45f, 0.06f}), Shade(kWhite, 0.5f), {0.72f * x, 0.225f, z});
  }
  Add(out, BoxMesh({2.1f, 0.1f, 0.1f}), kWhite, {0, kEaves - 0.05f, 0});
  Add(out, BoxMesh({0.06f, 0.42f, 1.7f}), kWhite, {0, 2.25f, 0});
  for (const float x : {-1.0f, 1.0f})
    Add(out, QuadMesh({1.3f, 0.1f}), kDark, {x * (0.03f + 0.01f), 2.25f, 0}, Vec3(1.0f),
        {0, -90.0f * x, 0});
  return out;
}

// Buffers at the height of the trains', on a beam between two posts braced from behind.
MeshData BufferStop() {
  MeshData out;
  for (const float x : {-0.72f, 0.72f}) {
    Add(out, BoxMesh({0.2f, 1.25f, 0.2f}), kWhite, {x, 0.625f, 0});
    Add(out, BarMesh({x, 1.1f, 0.05f}, {x, 0.0f, 1.3f}, {0.16f, 0.16f}), Shade(kWhite, 0.8f),
        Vec3(0.0f));
  }
  Add(out, BoxMesh({2.3f, 0.4f, 0.3f}), kWhite, {0, kBufferHeight_m, 0});
  for (const float x : {-0.85f, 0.85f}) {
    Add(out, CylinderMesh(0.09f, 0.35f, 8), kPostGrey, {x, kBufferHeight_m, -0.32f}, Vec3(1.0f),
        {90.0f, 0, 0});
    Add(out, CylinderMesh(0.21f, 0.06f, 10), kPostGrey, {x, kBufferHeight_m, -0.5f}, Vec3(1.0f),
        {90.0f, 0, 0});
  }
  return out;
}

// The face is a disc looking down -z with the whole texture on it, upright and unmirrored for a
// driver coming along +z: u runs to their right (+x) and v up, as textures are painted. The
// post, the back and its rim take the texture's white corner, so they show their own grey.
MeshData SpeedSign() {
  constexpr float kFaceHeight = 2.5f, kRadius = 0.4f;
  constexpr int kSides = 20;
  MeshData out;
  Add(out, CylinderMesh(0.05f, 2.3f, 6), kSignBack, {0, 1.15f, 0});
  Add(out, BoxMesh({0.25f, 0.15f, 0.25f}), Shade(kSignBack, 0.8f), {0, 0.05f, 0});
  Add(out, CylinderMesh(kRadius + 0.03f, 0.04f, kSides), Shade(kSignBack, 0.9f),
      {0, kFaceHeight, 0.0f}, Vec3(1.0f), {90.0f, 0, 0});
  std::fill(out.uvs.begin(), out.uvs.end(), Vec2(0.0f));
  const auto centre = static_cast<uint32_t>(out.positions.size());
  const Vec3 front(0.0f, kFaceHeight, -0.025f);
  out.positions.push_back(front);
  out.uvs.push_back({0.5f, 0.5f});
  for (int i = 0; i < kSides; ++i) {
    const float angle = glm::two_pi<float>() * static_cast<float>(i) / kSides;
    const Vec2 unit(std::cos(angle), std::sin(angle));
    out.positions.push_back(front + Vec3(unit.x, unit.y, 0.0f) * kRadius);
    out.uvs.push_back(0.5f + 0.5f * unit);
  }
  for (int i = 0; i < kSides; ++i) {
    const uint32_t a = centre + 1 + static_cast<uint32_t>(i);
    const uint32_t b = centre + 1 + static_cast<uint32_t>((i + 1) % kSides);
    out.indices.insert(out.indices.end(), {centre, b, a});
  }
  out.normals.resize(out.positions.size(), -kForward);
  out.colors.resize(out.positions.size(), kWhite);
  return out;
}

// A hatchback, 1 m across each way, for a body scaled to a road car's size (RoadCar): the
// wheels are made round at that size.
MeshData StreetCar() {
  const Vec3 size(RoadCar::kWidth_m, RoadCar::kHeight_m, RoadCar::kLength_m);
  MeshData out;
  Add(out, BoxMesh({1.0f, 0.36f, 1.0f}), kWhite, {0, 0.38f, 0});
  const std::array<Vec2, 4> cabin{Vec2(-0.4f, 0.55f), Vec2(0.18f, 0.55f), Vec2(0.04f, 0.94f),
                                  Vec2(-0.34f, 0.94f)};
  MeshData glass = PrismMesh(cabin, 0.86f);
  Add(out, glass, kWindows, Vec3(0.0f), Vec3(1.0f), {0, -90.0f, 0});
  Add(out, BoxMesh({0.88f, 0.04f, 0.4f}), kWhite, {0, 0.96f, -0.15f});
  Add(out, BoxMesh({0.88f, 0.39f, 0.05f}), kWhite, {0, 0.745f, -0.1f});
  for (const float z : {-0.5f, 0.5f})
    Add(out, BoxMesh({1.02f, 0.1f, 0.04f}), kDark, {0, 0.24f, z});
  const float radius_m = 0.34f;
  for (const float x : {-0.46f, 0.46f}) {
    for (const float z : {-0.32f, 0.31f})
      Add(out, CylinderMesh(1.0f, 0.1f, 10), kDark, {x, radius_m / size.y, z},
          {radius_m / size.y, 1.0f, radius_m / size.z}, {0, 0, -90.0f});
  }
  return out;
}

// Two red-rimmed white boards crossed on a post, facing -z.
MeshData CrossingSign() {
  MeshData out;
  Add(out, CylinderMesh(0.05f, 2.6f, 6), kPostGrey, {0, 1.3f, 0});
  for (const float roll : {35.0f, -35.0f}) {
    MeshData board;
    Add(board, BoxMesh({1.2f, 0.22f, 0.03f}), kSignRed, Vec3(0.0f));
    Add(board, BoxMesh({1.1f, 0.12f, 0.035f}), kWhite, Vec3(0.0f));
    out.Append(board, Placement({0, 2.3f, -0.06f}, {0, 0, roll}));
  }
  return out;
}

MeshData BarrierPost() {
  MeshData out;
  Add(out, BoxMesh({0.3f, 1.1f, 0.3f}), kPostGrey, {0, 0.55f, 0});
  Add(out, BoxMesh({0.4f, 0.3f, 0.4f}), kSignRed, {0, 1.05f, 0});
  return out;
}

// Red and white bands along the arm.
MeshData BarrierArm() {
  constexpr int kBands = 6;
  MeshData out;
  for (int i = 0; i < kBands; ++i) {
    const float band = 1.0f / kBands;
    Add(out, BoxMesh({0.1f, 0.1f, band}), i % 2 ? kWhite : kSignRed,
        {0, 0, band * (static_cast<float>(i) + 0.5f)});
  }
  return out;
}

// A standing figure about 1.75 m tall facing +z, in the clothes' colour: trousers a shade
// darker than the coat, dark shoes. The skin (face, neck, hands) and hair are the head's mesh.
MeshData PassengerBody() {
  MeshData out;
  for (const float x : {-0.09f, 0.09f}) {
    Add(out, BoxMesh({0.14f, 0.82f, 0.17f}), Shade(kWhite, 0.55f), {x, 0.49f, 0});
    Add(out, BoxMesh({0.13f, 0.08f, 0.26f}), Shade(kWhite, 0.18f), {x, 0.04f, 0.04f});
  }
  const std::array<Vec2, 6> torso{Vec2(-0.17f, 0.86f), Vec2(0.17f, 0.86f),  Vec2(0.22f, 1.4f),
                                  Vec2(0.16f, 1.48f),  Vec2(-0.16f, 1.48f), Vec2(-0.22f, 1.4f)};
  Add(out, PrismMesh(torso, 0.22f), kWhite, Vec3(0.0f));
  for (const float x : {-0.26f, 0.26f})
    Add(out, BoxMesh({0.09f, 0.56f, 0.11f}), Shade(kWhite, 0.9f), {x, 1.16f, 0.01f}, Vec3(1.0f),
        {0, 0, x > 0.0f ? 4.0f : -4.0f});
  return out;
}

MeshData PassengerHead() {
  MeshData out;
  Add(out, CylinderMesh(0.05f, 0.1f, 6), kWhite, {0, 1.51f, 0});
  Add(out, SphereMesh(0.11f, 8, 5), kWhite, {0, 1.64f, 0}, Vec3(0.92f, 1.0f, 1.0f));
  Add(out, SphereMesh(0.115f, 8, 4), Shade(kWhite, 0.3f), {0, 1.7f, -0.03f},
      Vec3(0.95f, 0.7f, 0.95f));
  Add(out, BoxMesh({0.03f, 0.04f, 0.04f}), kWhite, {0, 1.63f, 0.1f});
  for (const float x : {-0.28f, 0.28f})
    Add(out, BoxMesh({0.07f, 0.09f, 0.08f}), kWhite, {x, 0.85f, 0.01f});
  return out;
}

// `mesh` without the faces that look straight down, for a piece bedded in the ground or the
// ballast: no camera sees them, and each of their vertices would be shaded every frame.
MeshData WithoutUnderside(const MeshData& mesh) {
  MeshData out;
  std::vector<uint32_t> kept_as(mesh.VertexCount(), std::numeric_limits<uint32_t>::max());
  for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    const auto faces_down = [&](size_t k) { return mesh.normals[mesh.indices[t + k]].y < -0.99f; };
    if (faces_down(0) && faces_down(1) && faces_down(2)) continue;
    for (size_t k = 0; k < 3; ++k) {
      const uint32_t v = mesh.indices[t + k];
      if (kept_as[v] == std::numeric_limits<uint32_t>::max()) {
        kept_as[v] = static_cast<uint32_t>(out.positions.size());
        out.positions.push_back(mesh.positions[v]);
        out.normals.push_back(mesh.normals[v]);
        out.colors.push_back(mesh.colors.empty() ? Vec4(1.0f) : mesh.colors[v]);
        out.uvs.push_back(mesh.uvs.empty() ? Vec2(0.0f) : mesh.uvs[v]);
      }
      out.indices.push_back(kept_as[v]);
    }
  }
  return out;
}

// Points along a polyline at every `spacing_m` of the line it belongs to, which had run
// `phase_m` before its first point, with the heading there. A point on the last point belongs
// to the polyline after it.
template <class Visit>
void Along(std::span<const Vec3> points, float spacing_m, float phase_m, Visit visit) {
  float next = 0.5f * spacing_m - (phase_m - spacing_m * std::floor(phase_m / spacing_m));
  if (next < 0.0f) next += spacing_m;
  float travelled = 0.0f;
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    const Vec3 span = points[i + 1] - points[i];
    const float length = glm::length(span);
    if (length <= 0.0f) continue;
    while (next < travelled + length) {
      visit(points[i] + span * ((next - travelled) / length), span / length);
      next += spacing_m;
    }
    travelled += length;
  }
}

// Names registered through LevelMeshes and not released yet.
std::vector<std::string>& LevelMeshNames() {
  static std::vector<std::string> names;
  return names;
}

}  // namespace

std::string LevelMeshes::Register(std::string_view name, MeshData mesh) {
  std::string full = prefix_ + std::string(name);
  MeshLibrary::Shared().Register(full, std::move(mesh));
  LevelMeshNames().push_back(full);
  return full;
}

void ReleaseLevelMeshes() {
  for (std::string& name : LevelMeshNames())
    MeshLibrary::Shared().Register(std::move(name), MeshData{});
  LevelMeshNames().clear();
}

MeshData WindmillTower() {
  MeshData mesh;
  Add(mesh, ConeMesh(0.9f, 0.45f, kWindmillHubHeight_m, 12), kWhite,
      {0, 0.5f * kWindmillHubHeight_m, 0});
  Add(mesh, BoxMesh({1.2f, 1.2f, 3.0f}), kWhite, {0, kWindmillHubHeight_m, -0.6f});
  return mesh;
}

MeshData WindmillRotor() {
  constexpr float kBlade_m = 6.5f;
  MeshData mesh;
  Add(mesh, SphereMesh(0.55f, 10, 6), kWhite, {0, 0, 0});
  for (int blade = 0; blade < 3; ++blade) {
    const float roll = 120.0f * static_cast<float>(blade);
    const Vec3 tip = glm::angleAxis(glm::radians(roll), kForward) * Vec3(0, kBlade_m, 0);
    mesh.Append(BarMesh(Vec3(0.0f), tip, {0.5f, 0.12f}), Mat4(1.0f), kWhite);
  }
  return mesh;
}

// Two posts and a frame for the name's face, which hangs kNameBoardFaceAhead_m in front.
MeshData NameBoard() {
  const float height = kNameBoardWidth_m / kNameBoardAspect;
  MeshData mesh;
  for (const float x : {-0.45f * kNameBoardWidth_m, 0.45f * kNameBoardWidth_m})
    Add(mesh, BoxMesh({0.1f, kNameBoardCentre_m, 0.1f}), kPostGrey,
        {x, 0.5f * kNameBoardCentre_m, 0});
  Add(mesh, BoxMesh({kNameBoardWidth_m + 0.16f, height + 0.16f, 0.08f}), kDark,
      {0, kNameBoardCentre_m, 0});
  return mesh;
}

void RegisterPropMeshes(MeshLibrary& library) {
  const auto add = [&library](const char* name, auto make) {
    if (library.Find(name) == kNoMesh) library.Register(name, make());
  };
  add(kPlatformMesh, Platform);
  add(kCrateMesh, Crate);
  add(kBoulderMesh, [] {
    MeshData mesh;
    Add(mesh, Rock(7, 5, 0.15f), kWhite, {0, 0.5f, 0});
    return mesh;
  });
  add(kCarMesh, StreetCar);
  add(kGroundMesh, [] { return GridMesh(Vec2(1.0f), {1, 1}); });
  add(kShelterMesh, Shelter);
  add(kBufferStopMesh, BufferStop);
  add(kSpeedSignMesh, SpeedSign);
  add(kRoadMesh, [] { return Box(Vec3(1.0f), kWhite, {0, -0.5f, 0}); });
  add(kCrossingSignMesh, CrossingSign);
  add(kBarrierPostMesh, BarrierPost);
  add(kBarrierArmMesh, BarrierArm);
  add(kPassengerBodyMesh, PassengerBody);
  add(kPassengerHeadMesh, PassengerHead);
  add(kNameBoardMesh, NameBoard);
  add(kNameBoardFaceMesh, [] { return QuadMesh(Vec2(1.0f)); });
  add(kWindmillTowerMesh, WindmillTower);
  add(kWindmillRotorMesh, WindmillRotor);
}

const MeshData& SceneryPieceMesh(const SceneryKind& kind) {
  static std::map<const SceneryKind*, MeshData> made;
  auto it = made.find(&kind);
  if (it == made.end()) it = made.emplace(&kind, Piece(kind.mesh, kind.color)).first;
  return it->second;
}

MeshData RailsMesh(std::span<const Vec3> points, Vec3 origin, PathEnds ends) {
  std::vector<Vec3> path(points.begin(), points.end());
  for (Vec3& p : path)
    p -= origin;
  MeshData out;
  constexpr float kHalfHead = 0.04f;
  constexpr float kRailHeight = 0.16f;
  for (float side : {-0.5f * kRailGauge_m, 0.5f * kRailGauge_m}) {
    const std::array<Vec2, 4> rail{Vec2(side + kHalfHead, -kRailHeight), Vec2(side + kHalfHead, 0),
                                   Vec2(side - kHalfHead, 0), Vec2(side - kHalfHead, -kRailHeight)};
    MeshData mesh = ExtrudeMesh(path, rail, ends);
    mesh.SetColor(kRail);
    out.Append(mesh);
  }
  const std::array<Vec2, 4> ballast{Vec2(2.2f, -0.7f), Vec2(1.5f, -0.25f), Vec2(-1.5f, -0.25f),
                                    Vec2(-2.2f, -0.7f)};
  MeshData bed = ExtrudeMesh(path, ballast, ends);
  bed.SetColor(kBallast);
  out.Append(bed);
  return out;
}

MeshData SleepersMesh(std::span<const Vec3> points, Vec3 origin, float phase_m) {
  const MeshData sleeper = WithoutUnderside(BoxMesh({2.6f, 0.1f, 0.24f}));
  MeshData out;
  Along(points, kSleeperSpacing_m, phase_m, [&](Vec3 at, Vec3 tangent) {
    const float yaw = std::atan2(tangent.x, tangent.z);
    Mat4 transform = glm::translate(Mat4(1.0f), at - origin + Vec3(0.0f, -0.21f, 0.0f));
    transform = glm::rotate(transform, yaw, kUp);
    out.Append(sleeper, transform, kSleeper);
  });
  return out;
}

}  // namespace sw
