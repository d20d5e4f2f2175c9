#include "content/scenes/scene_meshes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/mesh_library.h"
#include "platform/render/mesh_shapes.h"

namespace sw {
namespace {

constexpr Vec4 kWhite{1.0f};
constexpr Vec4 kTrunk{0.4f, 0.27f, 0.15f, 1.0f};
constexpr Vec4 kRoof{0.5f, 0.2f, 0.15f, 1.0f};
constexpr Vec4 kSnowCap{0.96f, 0.97f, 1.0f, 1.0f};
constexpr Vec4 kWindows{0.25f, 0.32f, 0.42f, 1.0f};
constexpr Vec4 kRail{0.45f, 0.43f, 0.42f, 1.0f};
constexpr Vec4 kBallast{0.52f, 0.5f, 0.47f, 1.0f};
constexpr Vec4 kSleeper{0.36f, 0.26f, 0.18f, 1.0f};
constexpr Vec4 kSignBack{0.55f, 0.56f, 0.58f, 1.0f};
constexpr Vec4 kSignRed{0.8f, 0.1f, 0.1f, 1.0f};
constexpr Vec4 kPostGrey{0.6f, 0.6f, 0.62f, 1.0f};
constexpr int kRound = 8;  // sides of round scenery: the low-poly look, and few vertices

// Adds `part`, coloured, scaled, turned `yaw_deg` about y and moved to `at`.
void Add(MeshData& out, MeshData part, Vec4 color, Vec3 at, Vec3 scale = Vec3(1.0f),
         float yaw_deg = 0.0f, Vec3 axis_turn_deg = Vec3(0.0f)) {
  part.SetColor(color);
  Mat4 transform = glm::translate(Mat4(1.0f), at);
  transform = glm::rotate(transform, glm::radians(yaw_deg), kUp);
  if (axis_turn_deg.x != 0.0f)
    transform = glm::rotate(transform, glm::radians(axis_turn_deg.x), kRight);
  transform = glm::scale(transform, scale);
  out.Append(part, transform);
}

MeshData Box(Vec3 size, Vec4 color, Vec3 at) {
  MeshData mesh;
  Add(mesh, BoxMesh(size), color, at);
  return mesh;
}

MeshData Lump(int segments, int rings) {
  return SphereMesh(0.5f, segments, rings, Shading::kFlat);
}

MeshData Piece(std::string_view mesh, Vec4 c) {
  MeshData out;
  if (mesh == "tree") {
    Add(out, CylinderMesh(0.08f, 0.4f, 6), kTrunk, {0, 0.2f, 0});
    Add(out, Lump(kRound, 5), c, {0, 0.62f, 0}, Vec3(0.9f, 0.76f, 0.9f));
  } else if (mesh == "pine") {
    Add(out, CylinderMesh(0.06f, 0.2f, 6), kTrunk, {0, 0.1f, 0});
    Add(out, ConeMesh(0.5f, 0.0f, 0.55f, kRound, Shading::kFlat), c, {0, 0.45f, 0});
    Add(out, ConeMesh(0.36f, 0.0f, 0.45f, kRound, Shading::kFlat), c, {0, 0.78f, 0});
  } else if (mesh == "palm") {
    Add(out, CylinderMesh(0.04f, 0.85f, 6), kTrunk, {0, 0.425f, 0});
    Add(out, Lump(kRound, 4), c, {0, 0.9f, 0}, Vec3(1.0f, 0.25f, 1.0f));
  } else if (mesh == "bush" || mesh == "dry_bush" || mesh == "snow_mound") {
    Add(out, Lump(kRound, 4), c, {0, 0.25f, 0}, Vec3(1.0f, 1.5f, 1.0f));
  } else if (mesh == "rock") {
    Add(out, Lump(6, 4), c, {0, 0.4f, 0}, Vec3(1.0f, 1.0f, 0.85f));
  } else if (mesh == "hill" || mesh == "dune") {
    Add(out, Lump(2 * kRound, 6), c, {0, 0, 0}, Vec3(1.0f, 2.0f, 1.0f));
  } else if (mesh == "mesa") {
    Add(out, ConeMesh(0.5f, 0.4f, 1.0f, kRound, Shading::kFlat), c, {0, 0.5f, 0});
  } else if (mesh == "mountain") {
    Add(out, ConeMesh(0.5f, 0.17f, 0.66f, kRound, Shading::kFlat), c, {0, 0.33f, 0});
    Add(out, ConeMesh(0.17f, 0.0f, 0.34f, kRound, Shading::kFlat), kSnowCap, {0, 0.83f, 0});
  } else if (mesh == "pine_cluster") {
    constexpr std::array<Vec3, 4> spots{Vec3(-0.2f, 0, -0.15f), Vec3(0.22f, 0, -0.1f),
                                        Vec3(0.0f, 0, 0.25f), Vec3(-0.3f, 0, 0.3f)};
    for (const Vec3& spot : spots)
      Add(out, ConeMesh(0.2f, 0.0f, 1.0f, kRound, Shading::kFlat), c, spot + Vec3(0, 0.5f, 0));
  } else if (mesh == "cactus") {
    Add(out, CylinderMesh(0.2f, 1.0f, 6), c, {0, 0.5f, 0});
    Add(out, CylinderMesh(0.12f, 0.3f, 6), c, {0.32f, 0.62f, 0});
    Add(out, CylinderMesh(0.12f, 0.25f, 6), c, {-0.32f, 0.5f, 0});
  } else if (mesh == "house" || mesh == "hut" || mesh == "cabin") {
    Add(out, BoxMesh({1.0f, 0.6f, 1.0f}), c, {0, 0.3f, 0});
    Add(out, ConeMesh(0.75f, 0.0f, 0.4f, 4, Shading::kFlat), kRoof, {0, 0.8f, 0}, Vec3(1.0f),
        45.0f);
  } else if (mesh == "adobe_hut") {
    Add(out, BoxMesh({1.0f, 0.85f, 1.0f}), c, {0, 0.425f, 0});
    Add(out, BoxMesh({1.06f, 0.15f, 1.06f}), c * 0.85f, {0, 0.925f, 0});
  } else if (mesh == "fence") {
    for (float z = -0.5f; z <= 0.5f; z += 0.25f)
      Add(out, BoxMesh({0.1f, 1.0f, 0.02f}), c, {0, 0.5f, z});
    Add(out, BoxMesh({0.06f, 0.08f, 1.0f}), c, {0, 0.45f, 0});
    Add(out, BoxMesh({0.06f, 0.08f, 1.0f}), c, {0, 0.85f, 0});
  } else if (mesh == "building" || mesh == "tower") {
    Add(out, BoxMesh({1.0f, 1.0f, 1.0f}), c, {0, 0.5f, 0});
    Add(out, BoxMesh({1.01f, 0.06f, 1.01f}), kWindows, {0, 0.62f, 0});
    Add(out, BoxMesh({1.01f, 0.06f, 1.01f}), kWindows, {0, 0.82f, 0});
  } else if (mesh == "lamp_post") {
    Add(out, CylinderMesh(0.25f, 0.95f, 6), c, {0, 0.475f, 0});
    Add(out, Lump(6, 3), Vec4(1.0f, 0.95f, 0.7f, 1.0f), {0, 0.98f, 0}, Vec3(1.0f, 0.06f, 1.0f));
  } else if (mesh == "water") {
    Add(out, GridMesh(Vec2(1.0f), {1, 1}), c, {0, 0.05f, 0});
  } else {
    Add(out, BoxMesh(Vec3(1.0f)), c, {0, 0.5f, 0});
  }
  return out;
}

MeshData Shelter() {
  MeshData out;
  Add(out, BoxMesh({2.4f, 0.12f, 5.0f}), kWhite, {0, 2.6f, 0});
  for (float x : {-1.0f, 1.0f}) {
    for (float z : {-2.2f, 2.2f})
      Add(out, BoxMesh({0.12f, 2.6f, 0.12f}), kWhite, {x, 1.3f, z});
  }
  Add(out, BoxMesh({0.4f, 0.45f, 3.0f}), kWhite, {0, 0.45f, 0});
  return out;
}

MeshData BufferStop() {
  MeshData out;
  for (float x : {-0.72f, 0.72f})
    Add(out, BoxMesh({0.2f, 1.2f, 0.2f}), kWhite, {x, 0.6f, 0});
  Add(out, BoxMesh({2.2f, 0.35f, 0.35f}), kWhite, {0, 1.0f, 0});
  return out;
}

// The face is a disc looking down -z with the whole texture on it; the post and the back take
// the texture's white corner, so they show their own grey.
MeshData SpeedSign() {
  constexpr float kFaceHeight = 2.5f, kRadius = 0.4f;
  constexpr int kSides = 20;
  MeshData out;
  Add(out, CylinderMesh(0.05f, 2.2f, 6), kSignBack, {0, 1.1f, 0});
  Add(out, CylinderMesh(kRadius, 0.04f, kSides), kSignBack, {0, kFaceHeight, 0.0f}, Vec3(1.0f),
      0.0f, {90.0f, 0, 0});
  std::fill(out.uvs.begin(), out.uvs.end(), Vec2(0.0f));
  const auto centre = static_cast<uint32_t>(out.positions.size());
  const Vec3 front(0.0f, kFaceHeight, -0.025f);
  out.positions.push_back(front);
  out.uvs.push_back({0.5f, 0.5f});
  for (int i = 0; i < kSides; ++i) {
    const float angle = glm::two_pi<float>() * static_cast<float>(i) / kSides;
    const Vec2 unit(std::cos(angle), std::sin(angle));
    out.positions.push_back(front + Vec3(unit.x, unit.y, 0.0f) * kRadius);
    out.uvs.push_back({0.5f + 0.5f * unit.x, 0.5f - 0.5f * unit.y});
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

MeshData StreetCar() {
  MeshData out;
  Add(out, BoxMesh({1.0f, 0.5f, 1.0f}), kWhite, {0, 0.35f, 0});
  Add(out, BoxMesh({0.9f, 0.4f, 0.5f}), kWhite, {0, 0.8f, -0.05f});
  return out;
}

// Two red-rimmed white boards crossed on a post, facing -z.
MeshData CrossingSign() {
  MeshData out;
  Add(out, CylinderMesh(0.05f, 2.6f, 6), kPostGrey, {0, 1.3f, 0});
  for (float roll : {35.0f, -35.0f}) {
    MeshData board;
    Add(board, BoxMesh({1.2f, 0.22f, 0.03f}), kSignRed, {0, 0, 0});
    Add(board, BoxMesh({1.1f, 0.12f, 0.035f}), kWhite, {0, 0, 0});
    out.Append(board, glm::rotate(glm::translate(Mat4(1.0f), {0, 2.3f, -0.06f}), glm::radians(roll),
                                  kForward));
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

// A standing figure about 1.7 m tall: legs, torso and arms; the head is its own mesh.
MeshData PassengerBody() {
  MeshData out;
  for (float x : {-0.1f, 0.1f})
    Add(out, BoxMesh({0.14f, 0.85f, 0.18f}), kWhite, {x, 0.425f, 0});
  Add(out, BoxMesh({0.42f, 0.6f, 0.24f}), kWhite, {0, 1.15f, 0});
  for (float x : {-0.26f, 0.26f})
    Add(out, BoxMesh({0.1f, 0.55f, 0.12f}), kWhite, {x, 1.15f, 0});
  return out;
}

MeshData PassengerHead() {
  MeshData out;
  Add(out, SphereMesh(0.12f, kRound, 6, Shading::kFlat), kWhite, {0, 1.6f, 0});
  return out;
}

// Points every `spacing_m` along a polyline, with the heading there.
template <class Visit>
void Along(std::span<const Vec3> points, float spacing_m, Visit visit) {
  float next = 0.5f * spacing_m;
  float travelled = 0.0f;
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    const Vec3 span = points[i + 1] - points[i];
    const float length = glm::length(span);
    if (length <= 0.0f) continue;
    while (next <= travelled + length) {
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

void RegisterPropMeshes(MeshLibrary& library) {
  const auto add = [&library](const char* name, auto make) {
    if (library.Find(name) == kNoMesh) library.Register(name, make());
  };
  add(kPlatformMesh, [] { return Box(Vec3(1.0f), kWhite, {0, 0.5f, 0}); });
  add(kCrateMesh, [] { return Box(Vec3(1.0f), kWhite, {0, 0.5f, 0}); });
  add(kBoulderMesh, [] {
    MeshData mesh;
    Add(mesh, Lump(7, 5), kWhite, {0, 0.5f, 0});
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
}

const MeshData& SceneryPieceMesh(const SceneryKind& kind) {
  static std::map<const SceneryKind*, MeshData> made;
  auto it = made.find(&kind);
  if (it == made.end()) it = made.emplace(&kind, Piece(kind.mesh, kind.color)).first;
  return it->second;
}

MeshData RailsMesh(std::span<const Vec3> points, Vec3 origin) {
  std::vector<Vec3> path(points.begin(), points.end());
  for (Vec3& p : path)
    p -= origin;
  MeshData out;
  constexpr float kHalfHead = 0.04f;
  constexpr float kRailHeight = 0.16f;
  for (float side : {-0.5f * kRailGauge_m, 0.5f * kRailGauge_m}) {
    const std::array<Vec2, 4> rail{Vec2(side + kHalfHead, -kRailHeight), Vec2(side + kHalfHead, 0),
                                   Vec2(side - kHalfHead, 0), Vec2(side - kHalfHead, -kRailHeight)};
    MeshData mesh = ExtrudeMesh(path, rail);
    mesh.SetColor(kRail);
    out.Append(mesh);
  }
  const std::array<Vec2, 4> ballast{Vec2(2.2f, -0.7f), Vec2(1.5f, -0.25f), Vec2(-1.5f, -0.25f),
                                    Vec2(-2.2f, -0.7f)};
  MeshData bed = ExtrudeMesh(path, ballast);
  bed.SetColor(kBallast);
  out.Append(bed);
  return out;
}

MeshData SleepersMesh(std::span<const Vec3> points, Vec3 origin) {
  const MeshData sleeper = BoxMesh({2.6f, 0.1f, 0.24f});
  MeshData out;
  Along(points, kSleeperSpacing_m, [&](Vec3 at, Vec3 tangent) {
    const float yaw = std::atan2(tangent.x, tangent.z);
    Mat4 transform = glm::translate(Mat4(1.0f), at - origin + Vec3(0.0f, -0.21f, 0.0f));
    transform = glm::rotate(transform, yaw, kUp);
    out.Append(sleeper, transform, kSleeper);
  });
  return out;
}

}  // namespace sw
