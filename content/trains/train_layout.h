#pragma once
// Where things are on a train: the measures the object tree (train_builder) and the meshes
// (train_meshes) share. Metres in a car's frame: origin on the rails under the car's middle,
// x to the right, y up, z to the front.

#include "content/trains/train_model.h"

namespace sw {

inline constexpr float kCarWidth_m = 2.9f;
inline constexpr float kCarHalfWidth_m = 0.5f * kCarWidth_m;
inline constexpr float kBodyBottom_m = 1.0f;
inline constexpr float kBodyTop_m = 3.9f;  // where the sides end and the roof begins
inline constexpr float kRoofRise_m = 0.3f;
inline constexpr float kFloor_m = 1.15f;
inline constexpr float kGauge_m = 1.435f;
inline constexpr float kWheelWidth_m = 0.14f;
// Bogie centres this far in from the car's ends; axles this far either side of the centre.
inline constexpr float kBogieInset_m = 2.6f;
inline constexpr float kAxleHalfSpacing_m = 1.1f;
// One of the two door leaves a side; closed, they meet at the car's middle.
inline constexpr Vec3 kDoorLeaf_m{0.06f, 2.1f, 0.65f};
// Buffer heads reach this far beyond a car's length, so coupled cars keep a little air between
// them; they stand this high above the rails (and so do a buffer stop's).
inline constexpr float kBufferReach_m = 0.4f;
inline constexpr float kBufferHeight_m = 1.05f;

struct SpanZ {
  float rear_m = 0.0f;
  float front_m = 0.0f;
  float Middle() const { return 0.5f * (rear_m + front_m); }
};

// The cab of a steam or coal engine `length_m` long: ahead of the bunker at the back of a tank
// engine, or ahead of the tender that takes the rear third of a coal engine.
inline SpanZ SteamCab(TrainKind kind, float length_m) {
  constexpr float kCab_m = 2.3f;
  const float back = kind == TrainKind::kCoal ? -0.5f * length_m + 0.36f * length_m + 0.25f
                                              : -0.5f * length_m + 1.7f;
  return {back, back + kCab_m};
}

// Where the head lamps' lenses sit on an engine `length_m` long: height (x) and distance ahead
// of the middle (y); one each side, kHeadLampOut_m from the middle. On a steam engine they
// stand on the footplate's front, on the others on the nose.
inline constexpr float kHeadLampOut_m = 0.9f;
inline Vec2 HeadLampSpot(TrainKind kind, float length_m) {
  const float front = 0.5f * length_m;
  switch (kind) {
    case TrainKind::kSteam:
    case TrainKind::kCoal:
      return {1.6f, front - 0.15f};
    case TrainKind::kElectric:
      return {1.9f, front - 0.05f};
    case TrainKind::kSolar:
      return {1.45f, front - 0.05f};
  }
  return {1.6f, front};
}

// The driver's place in an engine `length_m` long, and the frame of the window in front of
// him (all in the engine's frame). The driver view keeps a metre behind its anchor, so the
// anchor stands a metre ahead of the eye. The eye sits inside the cab, where no face of the
// body's outside lies between it and the window; a steam driver looks out over the boiler
// from the right of the cab, the others from the right of their desks behind the windscreen.
struct DriverCab {
  Vec3 eye_m{0.0f};
  float frame_ahead_m = 0.8f;  // the window frame stands this far ahead of the eye
  float sill_m = 0.0f;         // height of the desk's top
  float header_m = 0.0f;       // height of the frame's top bar's lower edge
  float top_m = 0.0f;          // height of the cab's ceiling at the frame
  float pillars_x_m[2] = {0.0f, 0.0f};
  bool side_plate = false;  // a steam cab's front plate, left of the window, hides the boiler
};

inline DriverCab DriverCabOf(TrainKind kind, float length_m) {
  const float nose = 0.5f * length_m - 0.1f;
  switch (kind) {
    case TrainKind::kSteam:
    case TrainKind::kCoal: {
      const SpanZ cab = SteamCab(kind, length_m);
      return {{1.0f, 3.45f, cab.front_m - 0.9f}, 0.8f, 3.25f, 3.78f, 3.82f, {0.42f, 1.36f}, true};
    }
    case TrainKind::kElectric:
      return {{0.6f, 3.3f, nose - 1.3f}, 0.8f, 2.95f, 3.65f, 3.88f, {0.0f, 1.3f}, false};
    case TrainKind::kSolar:
      return {{0.6f, 3.2f, nose - 2.0f}, 0.6f, 2.95f, 3.45f, 3.57f, {-0.1f, 1.25f}, false};
  }
  return {};
}

}  // namespace sw
