#include "content/trains/train_meshes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <span>
#include <vector>

#include "content/trains/train_layout.h"
#include "platform/render/mesh_library.h"
#include "platform/render/mesh_shapes.h"

namespace sw {
namespace {

constexpr Vec4 kWhite{1.0f};
constexpr Vec4 kGlass{0.14f, 0.2f, 0.28f, 1.0f};
constexpr Vec4 kRunningGear{0.16f, 0.16f, 0.17f, 1.0f};
constexpr Vec4 kSteel{0.56f, 0.57f, 0.6f, 1.0f};
constexpr Vec4 kSmokebox{0.12f, 0.12f, 0.13f, 1.0f};
constexpr Vec4 kCoal{0.07f, 0.07f, 0.075f, 1.0f};
constexpr Vec4 kDoorway{0.07f, 0.07f, 0.08f, 1.0f};
constexpr Vec4 kSolarCells{0.1f, 0.16f, 0.4f, 1.0f};
constexpr Vec4 kSolarCellsLight{0.16f, 0.24f, 0.52f, 1.0f};
constexpr Vec4 kTailLamp{0.75f, 0.06f, 0.05f, 1.0f};
// Coats of paint on a face stand this far apart, so that none flickers through another at the
// distances a train is seen from.
constexpr float kCoat_m = 0.012f;
constexpr int kRound = 14;      // boilers, smokeboxes
constexpr int kSmallRound = 8;  // buffers, chimneys, domes
constexpr float kHalf = kCarHalfWidth_m;
// The bodies end this far inside the car's length; the buffers reach beyond it.
constexpr float kEndInset_m = 0.1f;

Vec4 Shade(Vec4 color, float factor) {
  return Vec4(Vec3(color) * factor, color.a);
}

void Box(MeshData& m, Vec3 centre, Vec3 size, Vec4 color) {
  m.Append(BoxMesh(size), Placement(centre), color);
}

// A cylinder whose axis runs along z.
void RodZ(MeshData& m, Vec3 centre, float radius_m, float length_m, int segments, Vec4 color) {
  m.Append(CylinderMesh(radius_m, length_m, segments), Placement(centre, {90.0f, 0.0f, 0.0f}),
           color);
}

void Upright(MeshData& m, Vec3 centre, float radius_m, float height_m, int segments, Vec4 color) {
  m.Append(CylinderMesh(radius_m, height_m, segments), Placement(centre), color);
}

// A panel on both sides, `out_m` from the middle, facing out: size.x along the car, size.y up.
void Sides(MeshData& m, float out_m, float y, float z, Vec2 size, Vec4 color) {
  m.Append(QuadMesh(size), Placement({out_m, y, z}, {0.0f, -90.0f, 0.0f}), color);
  m.Append(QuadMesh(size), Placement({-out_m, y, z}, {0.0f, 90.0f, 0.0f}), color);
}

// A panel on both ends, `out_m` from the middle, facing out, tilted back by `tilt_deg`.
void Ends(MeshData& m, float out_m, Vec2 xy, Vec2 size, Vec4 color, float tilt_deg = 0.0f) {
  m.Append(QuadMesh(size), Placement({xy.x, xy.y, out_m}, {tilt_deg, 180.0f, 0.0f}), color);
  m.Append(QuadMesh(size), Placement({-xy.x, xy.y, -out_m}, {tilt_deg, 0.0f, 0.0f}), color);
}

// A panel facing up.
void Top(MeshData& m, Vec3 centre, Vec2 size, Vec4 color) {
  m.Append(QuadMesh(size), Placement(centre, {90.0f, 0.0f, 0.0f}), color);
}

// A convex cross-section (x, y) swept along the car from `rear_m` to `front_m`.
void Section(MeshData& m, std::span<const Vec2> outline, float rear_m, float front_m, Vec4 color) {
  m.Append(PrismMesh(outline, front_m - rear_m), Placement({0.0f, 0.0f, 0.5f * (rear_m + front_m)}),
           color);
}

// A convex side view (z, y) swept across the car's width.
void Profile(MeshData& m, std::span<const Vec2> side_view, float width_m, Vec4 color) {
  std::vector<Vec2> outline;
  for (const Vec2 point : side_view)
    outline.emplace_back(-point.x, point.y);
  m.Append(PrismMesh(outline, width_m), Placement(Vec3(0.0f), {0.0f, 90.0f, 0.0f}), color);
}

// Buffer beams, buffers and couplings at both ends of a car `length_m` long whose ends stand
// `face_m` from its middle.
void EndFittings(MeshData& m, float length_m, float face_m, Vec4 beam) {
  const float head = 0.5f * length_m + kBufferReach_m - 0.03f;
  for (const float s : {-1.0f, 1.0f}) {
    Box(m, {0.0f, kBufferHeight_m, s * (face_m + 0.06f)}, {2.5f, 0.34f, 0.12f}, beam);
    const float shank_from = face_m + 0.12f;
    for (const float x : {-0.85f, 0.85f}) {
      RodZ(m, {x, kBufferHeight_m, s * 0.5f * (shank_from + head)}, 0.085f, head - shank_from,
           kSmallRound, kRunningGear);
      RodZ(m, {x, kBufferHeight_m, s * head}, 0.2f, 0.06f, kSmallRound + 2, kSteel);
    }
    Box(m, {0.0f, kBufferHeight_m, s * (face_m + 0.22f)}, {0.14f, 0.14f, 0.2f}, kRunningGear);
  }
}

// The frame under a body from `rear_m` to `front_m`, and a box of gear between the bogies.
void Underframe(MeshData& m, float length_m, float rear_m, float front_m) {
  Box(m, {0.0f, 0.92f, 0.5f * (rear_m + front_m)}, {2.6f, 0.16f, front_m - rear_m}, kRunningGear);
  const float clear = 0.5f * length_m - kBogieInset_m - 1.9f;
  if (clear > 0.5f)
    Box(m, {0.0f, 0.68f, 0.0f}, {2.1f, 0.36f, 1.2f * clear}, Shade(kRunningGear, 1.3f));
}

// Windows from `from_m` to `to_m` along each side (and the same behind the middle), as many as
// fit at `pitch_m`, centred in the stretch.
void WindowRow(MeshData& m, float from_m, float to_m, float pitch_m, Vec2 size, float y,
               float out_m, Vec4 color) {
  const int count = static_cast<int>((to_m - from_m - size.x) / pitch_m) + 1;
  if (count <= 0 || to_m - from_m < size.x) return;
  const float span = static_cast<float>(count - 1) * pitch_m;
  const float first = 0.5f * (from_m + to_m) - 0.5f * span;
  for (int i = 0; i < count; ++i) {
    const float z = first + static_cast<float>(i) * pitch_m;
    Sides(m, out_m, y, z, size, color);
    Sides(m, out_m, y, -z, size, color);
  }
}

// -- Shared running gear ------------------------------------------------------------------

// Unit disc about x with a bar across both faces, so that a turning wheel shows it turns.
MeshData WheelMesh() {
  MeshData m;
  m.Append(CylinderMesh(0.5f, 1.0f, 12), Placement(Vec3(0.0f), {0.0f, 0.0f, -90.0f}), kWhite);
  Box(m, Vec3(0.0f), {1.2f, 0.16f, 0.72f}, Shade(kWhite, 0.55f));
  return m;
}

// Full size, centred where the axles' line crosses the car's middle.
MeshData BogieFrameMesh() {
  MeshData m;
  const float span = 2.0f * kAxleHalfSpacing_m;
  for (const float s : {-1.0f, 1.0f}) {
    const float x = s * (0.5f * kGauge_m + 0.17f);
    Box(m, {x, 0.05f, 0.0f}, {0.12f, 0.26f, span + 0.9f}, Shade(kWhite, 0.75f));
    for (const float z : {-kAxleHalfSpacing_m, kAxleHalfSpacing_m})
      Box(m, {x + s * 0.05f, 0.0f, z}, {0.16f, 0.3f, 0.34f}, kWhite);
    for (const float z : {-0.35f, 0.35f})
      Box(m, {x, 0.27f, z}, {0.14f, 0.2f, 0.26f}, Shade(kWhite, 0.6f));
  }
  Box(m, {0.0f, 0.08f, 0.0f}, {kGauge_m + 0.3f, 0.18f, 0.45f}, kWhite);
  Box(m, {0.0f, 0.3f, 0.0f}, {2.3f, 0.14f, 0.5f}, Shade(kWhite, 0.8f));
  return m;
}

// A unit leaf with a window on both faces (it serves either side of the car).
MeshData DoorMesh() {
  MeshData m;
  Box(m, Vec3(0.0f), Vec3(1.0f), kWhite);
  // Offsets in the leaf's own units: it is only 6 cm thick.
  for (const float s : {-1.0f, 1.0f})
    m.Append(QuadMesh({0.62f, 0.33f}), Placement({s * 0.7f, 0.28f, 0.0f}, {0.0f, -90.0f * s, 0.0f}),
             kGlass);
  return m;
}

MeshData HeadLampMesh() {
  MeshData m;
  RodZ(m, Vec3(0.0f), 0.5f, 1.0f, 12, kWhite);
  return m;
}

// -- Passenger cars -----------------------------------------------------------------------

MeshData Coach(const TrainModel& model) {
  const float l = model.car_length_m;
  const TrainColors& c = model.colors;
  const bool heritage = model.kind == TrainKind::kSteam || model.kind == TrainKind::kCoal;
  const float end = 0.5f * l - kEndInset_m;
  MeshData m;

  const std::array<Vec2, 6> shell{Vec2(-kHalf + 0.07f, kBodyBottom_m),
                                  Vec2(kHalf - 0.07f, kBodyBottom_m),
                                  Vec2(kHalf, kBodyBottom_m + 0.25f),
                                  Vec2(kHalf, kBodyTop_m),
                                  Vec2(-kHalf, kBodyTop_m),
                                  Vec2(-kHalf, kBodyBottom_m + 0.25f)};
  Section(m, shell, -end, end, c.body);
  const float rise = kRoofRise_m;
  const std::array<Vec2, 9> roof{Vec2(-kHalf - 0.03f, kBodyTop_m - 0.03f),
                                 Vec2(kHalf + 0.03f, kBodyTop_m - 0.03f),
                                 Vec2(kHalf - 0.05f, kBodyTop_m + 0.35f * rise),
                                 Vec2(0.75f * kHalf, kBodyTop_m + 0.72f * rise),
                                 Vec2(0.38f * kHalf, kBodyTop_m + 0.93f * rise),
                                 Vec2(0.0f, kBodyTop_m + rise),
                                 Vec2(-0.38f * kHalf, kBodyTop_m + 0.93f * rise),
                                 Vec2(-0.75f * kHalf, kBodyTop_m + 0.72f * rise),
                                 Vec2(-kHalf + 0.05f, kBodyTop_m + 0.35f * rise)};
  Section(m, roof, -end - 0.05f, end + 0.05f, c.roof);

  // The doorway behind the leaves shows dark when they slide open; its frame shows round them.
  const float door_y = kFloor_m + 0.5f * kDoorLeaf_m.y;
  Sides(m, kHalf + kCoat_m, door_y, 0.0f, {2.0f * kDoorLeaf_m.z + 0.2f, kDoorLeaf_m.y + 0.14f},
        heritage ? Shade(c.body, 0.7f) : c.trim);
  Sides(m, kHalf + 2.0f * kCoat_m, door_y, 0.0f, {2.0f * kDoorLeaf_m.z + 0.02f, kDoorLeaf_m.y},
        kDoorway);

  const float windows_from = kDoorLeaf_m.z + 0.55f;
  const float windows_to = end - 1.1f;
  if (heritage) {
    // Two-tone: the window band in the trim colour, a line below it, each window framed a
    // shade darker than the body.
    Sides(m, kHalf + 0.5f * kCoat_m, 2.95f, 0.0f, {2.0f * end - 0.2f, 1.2f}, c.trim);
    Sides(m, kHalf + 0.5f * kCoat_m, 1.45f, 0.0f, {2.0f * end - 0.2f, 0.06f}, c.trim);
    WindowRow(m, windows_from, windows_to, 1.45f, {1.08f, 0.92f}, 3.0f, kHalf + kCoat_m,
              Shade(c.body, 0.8f));
    WindowRow(m, windows_from, windows_to, 1.45f, {0.96f, 0.8f}, 3.0f, kHalf + 2.0f * kCoat_m,
              kGlass);
    for (float z = -end + 1.0f; z <= end - 1.0f; z += 2.2f)
      Box(m, {0.0f, kBodyTop_m + rise + 0.04f, z}, {0.22f, 0.14f, 0.4f}, Shade(c.roof, 0.75f));
  } else {
    // Modern: wide windows with narrow pillars, a stripe low down, pods on the roof.
    Sides(m, kHalf + 0.5f * kCoat_m, 1.58f, 0.0f, {2.0f * end - 0.1f, 0.26f}, c.trim);
    Sides(m, kHalf + 0.5f * kCoat_m, 3.62f, 0.0f, {2.0f * end - 0.1f, 0.07f}, c.trim);
    WindowRow(m, windows_from, windows_to, 1.85f, {1.7f, 0.95f}, 2.95f, kHalf + kCoat_m, kGlass);
    if (model.kind == TrainKind::kSolar) {
      const float panels_m = 2.0f * end - 1.6f;
      Box(m, {0.0f, kBodyTop_m + rise + 0.02f, 0.0f}, {2.1f, 0.06f, panels_m}, c.roof);
      const int count = std::max(1, static_cast<int>(panels_m / 1.5f));
      const float pitch = panels_m / static_cast<float>(count);
      for (int i = 0; i < count; ++i) {
        const float z = -0.5f * panels_m + pitch * (static_cast<float>(i) + 0.5f);
        for (const float x : {-0.52f, 0.52f})
          Top(m, {x, kBodyTop_m + rise + 0.05f + kCoat_m, z}, {1.0f, pitch - 0.1f},
              (i + (x > 0.0f ? 1 : 0)) % 2 ? kSolarCells : kSolarCellsLight);
      }
    } else {
      for (const float z : {-0.25f * l, 0.25f * l})
        Box(m, {0.0f, kBodyTop_m + rise + 0.08f, z}, {1.5f, 0.24f, 2.2f}, Shade(c.roof, 1.3f));
    }
  }

  // The ends: a gangway, two small windows and a tail lamp each side, buffers below.
  Box(m, {0.0f, 2.35f, 0.0f}, {1.1f, 2.3f, 2.0f * end + 0.7f}, kDoorway);
  Ends(m, end + kCoat_m, {0.95f, 3.05f}, {0.55f, 0.6f}, kGlass);
  Ends(m, end + kCoat_m, {-0.95f, 3.05f}, {0.55f, 0.6f}, kGlass);
  Ends(m, end + kCoat_m, {1.1f, 1.45f}, {0.16f, 0.16f}, kTailLamp);
  Ends(m, end + kCoat_m, {-1.1f, 1.45f}, {0.16f, 0.16f}, kTailLamp);
  EndFittings(m, l, end, heritage ? Shade(c.body, 0.6f) : kRunningGear);
  Underframe(m, l, -end + 0.3f, end - 0.3f);
  return m;
}

// -- Engines ------------------------------------------------------------------------------

// A lined panel on both sides: a trim border round a body-coloured field.
void LinedPanel(MeshData& m, float out_m, float y, float z, Vec2 size, const TrainColors& c) {
  Sides(m, out_m + kCoat_m, y, z, size, c.trim);
  Sides(m, out_m + 2.0f * kCoat_m, y, z, size - 0.12f, c.body);
}

// Smokebox, boiler, chimney, dome, cylinders and footplate of a steam engine whose boiler runs
// back to `boiler_back_m`.
void SteamFront(MeshData& m, const TrainModel& model, float boiler_back_m) {
  const float front = 0.5f * model.engine_length_m;
  const TrainColors& c = model.colors;
  constexpr float kAxis = 2.45f;
  constexpr float kBoiler = 0.85f;
  const float smokebox_front = front - 0.3f;
  const float smokebox_back = smokebox_front - 1.6f;
  RodZ(m, {0.0f, kAxis, 0.5f * (smokebox_front + smokebox_back)}, kBoiler + 0.07f, 1.6f, kRound,
       kSmokebox);
  RodZ(m, {0.0f, kAxis, smokebox_front + 0.04f}, 0.74f, 0.08f, kRound, Shade(kSmokebox, 1.6f));
  Box(m, {0.0f, kAxis, smokebox_front + 0.1f}, {0.08f, 0.08f, 0.08f}, kSteel);
  Box(m, {0.0f, 1.75f, smokebox_front - 0.8f}, {1.1f, 0.75f, 1.3f}, kSmokebox);
  for (const float x : {-1.05f, 1.05f}) {
    RodZ(m, {x, 1.66f, smokebox_front - 1.0f}, 0.26f, 1.2f, kSmallRound + 2, Shade(c.body, 0.7f));
    RodZ(m, {x, 1.66f, smokebox_front - 0.38f}, 0.28f, 0.06f, kSmallRound + 2, c.trim);
  }
  Upright(m, {0.0f, 3.62f, smokebox_front - 0.75f}, 0.25f, 0.85f, kSmallRound + 2, kSmokebox);
  Upright(m, {0.0f, 4.03f, smokebox_front - 0.75f}, 0.32f, 0.12f, kSmallRound + 2, kSmokebox);

  const float boiler_m = smokebox_back - boiler_back_m;
  RodZ(m, {0.0f, kAxis, boiler_back_m + 0.5f * boiler_m}, kBoiler, boiler_m, kRound, c.body);
  for (int band = 0; band < 3; ++band)
    RodZ(m, {0.0f, kAxis, boiler_back_m + boiler_m * (0.15f + 0.35f * static_cast<float>(band))},
         kBoiler + 0.02f, 0.07f, kRound, c.trim);
  const float dome_z = boiler_back_m + 0.55f * boiler_m;
  Upright(m, {0.0f, 3.38f, dome_z}, 0.36f, 0.45f, kSmallRound + 2, c.trim);
  m.Append(SphereMesh(0.36f, kSmallRound + 2, 4),
           Placement({0.0f, 3.6f, dome_z}, Vec3(0.0f), {1.0f, 0.45f, 1.0f}), c.trim);
  Upright(m, {0.0f, 3.38f, boiler_back_m + 0.45f}, 0.1f, 0.3f, kSmallRound, c.trim);
  // Frames under the boiler, seen between the wheels.
  Box(m, {0.0f, 1.5f, 0.5f * (boiler_back_m + smokebox_back)}, {1.0f, 0.3f, boiler_m},
      kRunningGear);
}

// A footplate from `rear_m` to `front_m` with its valance lined in the trim colour.
void Footplate(MeshData& m, const TrainColors& c, float rear_m, float front_m) {
  const float middle = 0.5f * (rear_m + front_m), length = front_m - rear_m;
  Box(m, {0.0f, 1.31f, middle}, {2.84f, 0.14f, length}, kRunningGear);
  Box(m, {0.0f, 1.06f, middle}, {2.7f, 0.36f, length - 0.1f}, kRunningGear);
  Sides(m, 1.35f + kCoat_m, 1.08f, middle, {length - 0.3f, 0.07f}, c.trim);
}

// The cab: spectacle windows ahead, openings at the sides, an arched roof.
void Cab(MeshData& m, const TrainModel& model, SpanZ cab) {
  const TrainColors& c = model.colors;
  constexpr float kBase = 1.38f, kTop = 3.85f;
  Box(m, {0.0f, 0.5f * (kBase + kTop), cab.Middle()},
      {2.84f, kTop - kBase, cab.front_m - cab.rear_m}, c.body);
  Sides(m, 1.42f + kCoat_m, 3.15f, cab.front_m - 0.65f, {0.95f, 0.85f}, kDoorway);
  Sides(m, 1.42f + kCoat_m, 2.3f, cab.rear_m + 0.45f, {0.5f, 1.6f}, kDoorway);
  LinedPanel(m, 1.42f, 2.0f, cab.Middle() + 0.25f, {1.2f, 0.8f}, c);
  for (const float x : {-0.95f, 0.95f}) {
    m.Append(QuadMesh({0.42f, 0.42f}),
             Placement({x, 3.35f, cab.front_m + kCoat_m}, {0.0f, 180.0f, 0.0f}), kGlass);
    m.Append(QuadMesh({0.55f, 0.4f}), Placement({x, 3.4f, cab.rear_m - kCoat_m}), kGlass);
  }
  const std::array<Vec2, 7> roof{Vec2(-1.52f, kTop - 0.03f), Vec2(1.52f, kTop - 0.03f),
                                 Vec2(1.32f, kTop + 0.13f),  Vec2(0.7f, kTop + 0.23f),
                                 Vec2(0.0f, kTop + 0.26f),   Vec2(-0.7f, kTop + 0.23f),
                                 Vec2(-1.32f, kTop + 0.13f)};
  Section(m, roof, cab.rear_m - 0.15f, cab.front_m + 0.2f, c.roof);
}

// A heap of coal across `half_width_m` each side, from `base_m` up, along [rear_m, front_m].
void CoalHeap(MeshData& m, float half_width_m, float base_m, float rear_m, float front_m) {
  const float w = half_width_m;
  const std::array<Vec2, 6> heap{Vec2(-w, base_m),
                                 Vec2(w, base_m),
                                 Vec2(0.8f * w, base_m + 0.3f),
                                 Vec2(0.3f * w, base_m + 0.5f),
                                 Vec2(-0.3f * w, base_m + 0.5f),
                                 Vec2(-0.8f * w, base_m + 0.3f)};
  Section(m, heap, rear_m, front_m, kCoal);
}

MeshData SteamEngine(const TrainModel& model) {
  const float l = model.engine_length_m, front = 0.5f * l;
  const TrainColors& c = model.colors;
  const SpanZ cab = SteamCab(model.kind, l);
  MeshData m;
  SteamFront(m, model, cab.front_m);
  Cab(m, model, cab);
  EndFittings(m, l, front - 0.2f, c.trim);
  if (model.kind == TrainKind::kCoal) {
    // A tender engine: the tender behind the cab, heaped with coal.
    const float tender_front = cab.rear_m - 0.25f, tender_rear = -front + 0.2f;
    const float tender_m = tender_front - tender_rear, middle = 0.5f * (tender_front + tender_rear);
    Footplate(m, c, cab.rear_m, front - 0.2f);
    Footplate(m, c, tender_rear, tender_front);
    Box(m, {0.0f, 2.22f, middle}, {2.7f, 1.7f, tender_m}, c.body);
    Box(m, {0.0f, 3.12f, middle}, {2.86f, 0.14f, tender_m + 0.04f}, Shade(c.body, 0.8f));
    LinedPanel(m, 1.35f, 2.2f, middle, {tender_m - 0.5f, 1.2f}, c);
    CoalHeap(m, 1.22f, 3.1f, tender_rear + 0.9f, tender_front - 0.1f);
    Upright(m, {0.0f, 3.2f, tender_rear + 0.45f}, 0.28f, 0.2f, kSmallRound, kRunningGear);
    return m;
  }
  // A tank engine: water tanks either side of the boiler, a coal bunker behind the cab.
  Footplate(m, c, -front + 0.2f, front - 0.2f);
  const float tank_front = front - 2.1f, tank_m = tank_front - cab.front_m;
  const float tank_middle = 0.5f * (tank_front + cab.front_m);
  for (const float x : {-0.95f, 0.95f})
    Box(m, {x, 2.19f, tank_middle}, {0.9f, 1.62f, tank_m}, c.body);
  LinedPanel(m, 1.4f, 2.2f, tank_middle, {tank_m - 0.3f, 1.25f}, c);
  const float bunker_rear = -front + 0.2f, bunker_m = cab.rear_m - bunker_rear;
  Box(m, {0.0f, 2.17f, bunker_rear + 0.5f * bunker_m}, {2.6f, 1.6f, bunker_m}, c.body);
  LinedPanel(m, 1.3f, 2.17f, bunker_rear + 0.5f * bunker_m, {bunker_m - 0.3f, 1.2f}, c);
  CoalHeap(m, 1.15f, 2.97f, bunker_rear + 0.1f, cab.rear_m - 0.05f);
  return m;
}

// The front windscreen on a slope tilted back `tilt_deg`, centred at (`z`, `y`), and the rear
// one to match: glass in a black surround.
void Windscreens(MeshData& m, float z, float y, float tilt_deg, Vec2 size) {
  const float lean = std::sin(glm::radians(tilt_deg)), upright = std::cos(glm::radians(tilt_deg));
  const Vec2 out(upright, lean);  // the slope's outward normal in (z, y)
  for (int coat = 1; coat <= 2; ++coat) {
    const Vec2 at = Vec2(z, y) + out * (kCoat_m * static_cast<float>(coat));
    Ends(m, at.x, {0.0f, at.y}, coat == 1 ? size + 0.25f : size, coat == 1 ? kRunningGear : kGlass,
         tilt_deg);
  }
}

// Cab side windows and doors near both ends, `from_end_m` in from them.
void CabSides(MeshData& m, const TrainColors& c, float front_m, float from_end_m) {
  for (const float s : {-1.0f, 1.0f}) {
    const float z = s * (front_m - from_end_m);
    Sides(m, kHalf + 2.0f * kCoat_m, 3.15f, z, {0.85f, 0.7f}, kGlass);
    Sides(m, kHalf + 2.0f * kCoat_m, 2.35f, z - s * 0.9f, {0.7f, 2.15f}, Shade(c.body, 0.82f));
    Sides(m, kHalf + 3.0f * kCoat_m, 3.05f, z - s * 0.9f, {0.42f, 0.55f}, kGlass);
  }
}

void Pantograph(MeshData& m, float z) {
  const float base = kBodyTop_m + 0.22f;
  for (const float x : {-0.45f, 0.45f}) {
    for (const float dz : {-0.45f, 0.45f})
      Upright(m, {x, base - 0.08f, z + dz}, 0.06f, 0.18f, 6, Shade(kWhite, 0.85f));
  }
  Box(m, {0.0f, base + 0.04f, z}, {1.1f, 0.08f, 1.1f}, kRunningGear);
  // A diamond of arms each side, the collector across its top.
  const float low = base + 0.45f, high = base + 0.85f;
  const Vec3 head(0.0f, high, z);
  for (const float x : {-0.3f, 0.3f}) {
    const std::array<Vec3, 4> diamond{Vec3(x, base + 0.08f, z), Vec3(x, low, z + 0.55f),
                                      Vec3(x, high, z), Vec3(x, low, z - 0.55f)};
    for (size_t i = 0; i < diamond.size(); ++i)
      m.Append(BarMesh(diamond[i], diamond[(i + 1) % diamond.size()], {0.05f, 0.05f}), Mat4(1.0f),
               kRunningGear);
  }
  Box(m, head + Vec3(0.0f, 0.03f, 0.0f), {1.7f, 0.05f, 0.12f}, kSteel);
}

MeshData ElectricEngine(const TrainModel& model) {
  const float l = model.engine_length_m, front = 0.5f * l;
  const TrainColors& c = model.colors;
  const bool solar = model.kind == TrainKind::kSolar;
  const float nose = front - 0.1f;
  MeshData m;
  if (solar) {
    // A long raked nose at both ends, the roof flat for the panels.
    const std::array<Vec2, 8> side{Vec2(-nose, kBodyBottom_m),
                                   Vec2(nose, kBodyBottom_m),
                                   Vec2(nose, 1.8f),
                                   Vec2(nose - 1.2f, 3.5f),
                                   Vec2(nose - 2.1f, kBodyTop_m),
                                   Vec2(-nose + 2.1f, kBodyTop_m),
                                   Vec2(-nose + 1.2f, 3.5f),
                                   Vec2(-nose, 1.8f)};
    Profile(m, side, kCarWidth_m, c.body);
    const float tilt = glm::degrees(std::atan2(1.2f, 1.7f));
    Windscreens(m, nose - 0.84f, 2.99f, tilt, {2.3f, 0.9f});
    Ends(m, nose + kCoat_m, {0.0f, 1.42f}, {2.7f, 0.7f}, c.trim);
    const float flat = nose - 2.1f;
    Top(m, {0.0f, kBodyTop_m + kCoat_m, 0.0f}, {2.7f, 2.0f * flat}, c.roof);
    const int count = std::max(1, static_cast<int>(2.0f * flat / 1.45f));
    const float pitch = 2.0f * flat / static_cast<float>(count);
    for (int i = 0; i < count; ++i) {
      const float z = -flat + pitch * (static_cast<float>(i) + 0.5f);
      for (const float x : {-0.66f, 0.66f})
        Top(m, {x, kBodyTop_m + 2.0f * kCoat_m, z}, {1.22f, pitch - 0.1f},
            (i + (x > 0.0f ? 1 : 0)) % 2 ? kSolarCells : kSolarCellsLight);
    }
    Sides(m, kHalf + kCoat_m, 3.05f, 0.0f, {2.0f * nose - 8.0f, 0.62f}, kGlass);
    Sides(m, kHalf + kCoat_m, 1.62f, 0.0f, {2.0f * nose - 0.3f, 0.3f}, c.trim);
    Sides(m, kHalf + kCoat_m, 2.55f, 0.0f, {2.0f * nose - 3.4f, 0.08f}, c.trim);
  } else {
    // Box cabs with raked windscreens, grilles along the sides, a pantograph on the roof.
    const std::array<Vec2, 6> side{
        Vec2(-nose, kBodyBottom_m),     Vec2(nose, kBodyBottom_m),       Vec2(nose, 2.6f),
        Vec2(nose - 0.45f, kBodyTop_m), Vec2(-nose + 0.45f, kBodyTop_m), Vec2(-nose, 2.6f)};
    Profile(m, side, kCarWidth_m, c.body);
    const float tilt = glm::degrees(std::atan2(0.45f, 1.3f));
    Windscreens(m, nose - 0.45f * (0.7f / 1.3f), 3.3f, tilt, {2.3f, 0.85f});
    Ends(m, nose + kCoat_m, {0.0f, 1.85f}, {2.7f, 1.4f}, c.trim);
    const std::array<Vec2, 7> roof{
        Vec2(-kHalf - 0.02f, kBodyTop_m - 0.02f), Vec2(kHalf + 0.02f, kBodyTop_m - 0.02f),
        Vec2(kHalf - 0.2f, kBodyTop_m + 0.14f),   Vec2(0.45f * kHalf, kBodyTop_m + 0.21f),
        Vec2(0.0f, kBodyTop_m + 0.23f),           Vec2(-0.45f * kHalf, kBodyTop_m + 0.21f),
        Vec2(-kHalf + 0.2f, kBodyTop_m + 0.14f)};
    Section(m, roof, -nose + 0.45f, nose - 0.45f, c.roof);
    const float grilles = nose - 3.3f;
    for (int i = 0; i < 4; ++i) {
      const float z = -grilles + 2.0f * grilles * (static_cast<float>(i) + 0.5f) / 4.0f;
      const float width = 0.4f * grilles;
      Sides(m, kHalf + kCoat_m, 3.0f, z, {width, 0.8f}, kRunningGear);
      for (const float y : {2.78f, 3.0f, 3.22f})
        Sides(m, kHalf + 2.0f * kCoat_m, y, z, {width, 0.06f}, Shade(kSteel, 0.8f));
    }
    Sides(m, kHalf + kCoat_m, 1.55f, 0.0f, {2.0f * nose - 0.3f, 0.22f}, c.trim);
    Pantograph(m, 0.15f * l);
    Box(m, {0.0f, kBodyTop_m + 0.3f, -0.2f * l}, {1.3f, 0.18f, 2.6f}, Shade(kSteel, 0.7f));
  }
  CabSides(m, c, nose, solar ? 2.6f : 1.0f);
  EndFittings(m, l, nose, kRunningGear);
  Underframe(m, l, -nose + 0.3f, nose - 0.3f);
  return m;
}

// What a model's bodies depend on: one set of meshes per look.
struct Look {
  TrainKind kind;
  Vec4 body, trim, roof;
  float engine_length_m, car_length_m;
  bool operator==(const Look&) const = default;
};

Look LookOf(const TrainModel& model) {
  return {model.kind,        model.colors.body,     model.colors.trim,
          model.colors.roof, model.engine_length_m, model.car_length_m};
}

}  // namespace

void RegisterTrainMeshes() {
  MeshLibrary& library = MeshLibrary::Shared();
  const auto add = [&library](const char* name, MeshData (*make)()) {
    if (library.Find(name) == kNoMesh) library.Register(name, make());
  };
  add(kWheelMesh, WheelMesh);
  add(kBogieFrameMesh, BogieFrameMesh);
  add(kDoorMesh, DoorMesh);
  add(kHeadLampMesh, HeadLampMesh);
  add(kCrashPuffMesh, [] { return SphereMesh(0.5f, 8, 6); });
  add(kCrashSparkMesh, [] { return BoxMesh({0.06f, 0.06f, 0.3f}); });
}

TrainBodyMeshes RegisterTrainBodyMeshes(const TrainModel& model) {
  static std::map<std::string, Look> registered;
  TrainBodyMeshes names{"train:" + model.name + ":engine", "train:" + model.name + ":car",
                        "train:" + model.name + ":cab"};
  MeshLibrary& library = MeshLibrary::Shared();
  const Look look = LookOf(model);
  const auto it = registered.find(model.name);
  if (it == registered.end() || !(it->second == look) || library.Find(names.engine) == kNoMesh ||
      library.Find(names.car) == kNoMesh || library.Find(names.cab) == kNoMesh) {
    library.Register(names.engine, EngineBodyMesh(model));
    library.Register(names.car, CarBodyMesh(model));
    library.Register(names.cab, CabFrameMesh(model));
    registered[model.name] = look;
  }
  return names;
}

MeshData EngineBodyMesh(const TrainModel& model) {
  return model.kind == TrainKind::kSteam || model.kind == TrainKind::kCoal ? SteamEngine(model)
                                                                           : ElectricEngine(model);
}

MeshData CarBodyMesh(const TrainModel& model) {
  return Coach(model);
}

MeshData CabFrameMesh(const TrainModel& model) {
  const DriverCab cab = DriverCabOf(model.kind, model.engine_length_m);
  const float z = cab.eye_m.z + cab.frame_ahead_m;
  const float half = kHalf - 0.08f;
  constexpr float kDeep = 0.08f, kPillar = 0.12f;
  constexpr Vec4 kDesk{0.2f, 0.2f, 0.22f, 1.0f};
  constexpr Vec4 kFrame{0.12f, 0.12f, 0.13f, 1.0f};
  const float sill = cab.sill_m, header = cab.header_m;
  MeshData m;
  // The desk runs back towards the driver, its top just below the window.
  Box(m, {0.0f, sill - 0.4f, z - 0.2f}, {2.0f * half, 0.8f, 0.4f}, kDesk);
  Box(m, {0.0f, 0.5f * (header + cab.top_m), z}, {2.0f * half, cab.top_m - header, kDeep}, kFrame);
  for (const float x : cab.pillars_x_m)
    Box(m, {x, 0.5f * (sill + header), z}, {kPillar, header - sill, kDeep}, kFrame);
  if (cab.side_plate) {
    const float from = -half, to = cab.pillars_x_m[0] - 0.5f * kPillar;
    Box(m, {0.5f * (from + to), 0.5f * (sill + header), z}, {to - from, header - sill, kDeep},
        Shade(model.colors.body, 0.6f));
  }
  return m;
}

}  // namespace sw
