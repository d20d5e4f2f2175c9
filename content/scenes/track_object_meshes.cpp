/*
 * Composes the signal, junction and stop marker meshes out of boxes, cylinders and spheres, and
 * registers them by name. A maker function appends coloured parts, in metres around the object's
 * own origin, to an empty MeshData. RegisterTrackObjectMeshes runs a maker only while its name is
 * still free, so calling it again costs a few lookups.
 */
#include "content/scenes/track_object_meshes.h"

#include "platform/render/mesh_library.h"
#include "platform/render/mesh_shapes.h"

namespace sw {
namespace {

constexpr Vec4 kWhite{1.0f};
constexpr Vec4 kMast{0.35f, 0.36f, 0.38f, 1.0f};
constexpr Vec4 kHousing{0.08f, 0.08f, 0.09f, 1.0f};
constexpr Vec4 kArmRed{0.8f, 0.1f, 0.08f, 1.0f};
constexpr Vec4 kSignBlue{0.1f, 0.25f, 0.6f, 1.0f};

MeshData SignalPost() {
  MeshData out;
  out.Append(BoxMesh({0.6f, 0.3f, 0.6f}), Placement({0, 0.15f, 0}), kMast);
  out.Append(CylinderMesh(0.09f, 5.2f, 8), Placement({0, 2.6f, 0}), kMast);
  // The lamps' backing under the arm, and a ladder's rails up the back.
  out.Append(BoxMesh({0.45f, 0.9f, 0.1f}), Placement({0, kSignalHeadHeight_m - 0.85f, -0.12f}),
             kHousing);
  // The rails are 4 m long about y = 2.3, so they run from the top of the foot at 0.3 m up to 4.3
  // m.
  for (float x : {-0.18f, 0.18f})
    out.Append(BoxMesh({0.03f, 4.0f, 0.03f}), Placement({x, 2.3f, 0.2f}), kMast);
  return out;
}

// Red with a white band near its end.
MeshData SignalArm() {
  MeshData out;
  // The pivot is the origin and the parts reach into -z from it, so a turn about x swings the far
  // end. The tip lies at -1.49 - 0.11 = -1.6.
  out.Append(BoxMesh({0.04f, 0.26f, 1.2f}), Placement({0, 0, -0.6f}), kArmRed);
  out.Append(BoxMesh({0.045f, 0.26f, 0.16f}), Placement({0, 0, -1.3f}), kWhite);
  out.Append(BoxMesh({0.04f, 0.26f, 0.22f}), Placement({0, 0, -1.49f}), kArmRed);
  return out;
}

MeshData LampBoard() {
  MeshData out;
  out.Append(CylinderMesh(0.12f, kLampBoardHeight_m, 8),
             Placement({0.25f, 0.5f * kLampBoardHeight_m, 0}), kMast);
  // Three lamp pitches and a margin: 3 * 0.9 + 0.2 = 2.9 m along z.
  out.Append(BoxMesh({0.12f, kLampBoardFaceHeight_m, 3.0f * kLampBoardPitch_m + 0.2f}),
             Placement({0.12f, kLampBoardHeight_m, 0}), kHousing);
  return out;
}

// A shaft and a head made of two turned bars, pointing to +x (`toward` 1) or -x (-1).
MeshData JunctionSign(float toward) {
  MeshData out;
  out.Append(CylinderMesh(0.06f, 2.2f, 8), Placement({0, 1.1f, 0.05f}), kMast);
  out.Append(BoxMesh({1.4f, 0.9f, 0.06f}), Placement({0, 2.4f, 0}), kSignBlue);
  out.Append(BoxMesh({0.7f, 0.14f, 0.02f}), Placement({-0.12f * toward, 2.4f, -0.04f}), kWhite);
  // The bars lie 0.11 m above and below the shaft's line and turn in opposite senses, so they
  // close at the tip; `toward` mirrors both offset and angle.
  for (float up : {1.0f, -1.0f})
    out.Append(BoxMesh({0.4f, 0.14f, 0.02f}),
               Placement({0.28f * toward, 2.4f + 0.11f * up, -0.04f}, {0, 0, -40.0f * up * toward}),
               kWhite);
  return out;
}

MeshData StopBoard() {
  MeshData out;
  out.Append(CylinderMesh(0.07f, 2.4f, 8), Placement({0, 1.2f, 0.05f}), kMast);
  out.Append(BoxMesh({1.2f, 1.2f, 0.06f}), Placement({0, 2.6f, 0}), kHousing);
  // Each layer starts where the one behind it ends, at z -0.03 and then -0.05, so their front
  // faces do not share a plane and flicker.
  out.Append(BoxMesh({1.0f, 1.0f, 0.02f}), Placement({0, 2.6f, -0.04f}), kWhite);
  out.Append(BoxMesh({0.8f, 0.26f, 0.02f}), Placement({0, 2.6f, -0.06f}), kHousing);
  return out;
}

}  // namespace

void RegisterTrackObjectMeshes(MeshLibrary& library) {
  const auto add = [&library](const char* name, auto make) {
    // The maker is called only after the lookup fails, so a mesh already held under the name
    // stays.
    if (library.Find(name) == kNoMesh) library.Register(name, make());
  };
  add(kSignalPostMesh, SignalPost);
  add(kSignalArmMesh, SignalArm);
  add(kSignalLampMesh, [] { return SphereMesh(0.15f, 12, 8); });
  add(kJunctionLampBoardMesh, LampBoard);
  add(kJunctionLampMesh, [] { return SphereMesh(0.35f, 12, 8); });
  add(kJunctionSignLeftMesh, [] { return JunctionSign(-1.0f); });
  add(kJunctionSignRightMesh, [] { return JunctionSign(1.0f); });
  add(kStopBoardMesh, StopBoard);
  add(kStopLineMesh, [] { return BoxMesh({3.0f, 0.04f, 0.5f}); });
}

}  // namespace sw
