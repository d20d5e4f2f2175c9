#include "content/scenes/track_object_meshes.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/mesh_library.h"
#include "platform/render/mesh_shapes.h"

namespace sw {
namespace {

constexpr Vec4 kWhite{1.0f};
constexpr Vec4 kMast{0.35f, 0.36f, 0.38f, 1.0f};
constexpr Vec4 kHousing{0.08f, 0.08f, 0.09f, 1.0f};
constexpr Vec4 kArmRed{0.8f, 0.1f, 0.08f, 1.0f};
constexpr Vec4 kSignBlue{0.1f, 0.25f, 0.6f, 1.0f};

void Add(MeshData& out, MeshData part, Vec4 color, Vec3 at, float roll_deg = 0.0f) {
  part.SetColor(color);
  Mat4 transform = glm::translate(Mat4(1.0f), at);
  if (roll_deg != 0.0f) transform = glm::rotate(transform, glm::radians(roll_deg), kForward);
  out.Append(part, transform);
}

MeshData SignalPost() {
  MeshData out;
  Add(out, BoxMesh({0.6f, 0.3f, 0.6f}), kMast, {0, 0.15f, 0});
  Add(out, CylinderMesh(0.09f, 5.2f, 8), kMast, {0, 2.6f, 0});
  // The lamps' backing under the arm, and a ladder's rails up the back.
  Add(out, BoxMesh({0.45f, 0.9f, 0.1f}), kHousing, {0, kSignalHeadHeight_m - 0.85f, -0.12f});
  for (float x : {-0.18f, 0.18f})
    Add(out, BoxMesh({0.03f, 4.0f, 0.03f}), kMast, {x, 2.3f, 0.2f});
  return out;
}

// Red with a white band near its end.
MeshData SignalArm() {
  MeshData out;
  Add(out, BoxMesh({0.04f, 0.26f, 1.2f}), kArmRed, {0, 0, -0.6f});
  Add(out, BoxMesh({0.045f, 0.26f, 0.16f}), kWhite, {0, 0, -1.3f});
  Add(out, BoxMesh({0.04f, 0.26f, 0.22f}), kArmRed, {0, 0, -1.49f});
  return out;
}

MeshData LampBoard() {
  MeshData out;
  Add(out, CylinderMesh(0.07f, kLampBoardHeight_m, 8), kMast,
      {0.15f, 0.5f * kLampBoardHeight_m, 0});
  Add(out, BoxMesh({0.12f, 0.5f, 1.5f}), kHousing, {0.12f, kLampBoardHeight_m, 0});
  return out;
}

// A shaft and a head made of two turned bars, pointing to +x (`toward` 1) or -x (-1).
MeshData JunctionSign(float toward) {
  MeshData out;
  Add(out, CylinderMesh(0.06f, 2.2f, 8), kMast, {0, 1.1f, 0.05f});
  Add(out, BoxMesh({1.4f, 0.9f, 0.06f}), kSignBlue, {0, 2.4f, 0});
  Add(out, BoxMesh({0.7f, 0.14f, 0.02f}), kWhite, {-0.12f * toward, 2.4f, -0.04f});
  for (float up : {1.0f, -1.0f})
    Add(out, BoxMesh({0.4f, 0.14f, 0.02f}), kWhite, {0.28f * toward, 2.4f + 0.11f * up, -0.04f},
        -40.0f * up * toward);
  return out;
}

}  // namespace

void RegisterTrackObjectMeshes(MeshLibrary& library) {
  const auto add = [&library](const char* name, auto make) {
    if (library.Find(name) == kNoMesh) library.Register(name, make());
  };
  add(kSignalPostMesh, SignalPost);
  add(kSignalArmMesh, SignalArm);
  add(kSignalLampMesh, [] { return SphereMesh(0.15f, 12, 8); });
  add(kJunctionLampBoardMesh, LampBoard);
  add(kJunctionSignLeftMesh, [] { return JunctionSign(-1.0f); });
  add(kJunctionSignRightMesh, [] { return JunctionSign(1.0f); });
}

}  // namespace sw
