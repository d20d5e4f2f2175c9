#include "game/effects/rotate_object.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/render/render_world.h"

namespace game {
namespace {

struct Eye {
  sw::Vec3 position{0.0f};
  float reach_m = 0.0f;  // its furthest view distance over the layers
};

// Where the enabled cameras were at a step, shared by every spinner: the first to step looks.
struct CameraWatch {
  const sw::Engine* engine = nullptr;
  uint64_t step = std::numeric_limits<uint64_t>::max();
  double time_s = 0.0;
  uint64_t cuts = 0;  // how many times a camera cut, appeared, went or saw further
  std::vector<Eye> eyes;
};

float Reach(const sw::Camera& camera) {
  float reach = 0.0f;
  for (int layer = 0; layer < sw::Camera::kLayerCount; ++layer)
    reach = std::max(reach, camera.CullDistance(layer));
  return reach;
}

const CameraWatch& Watch(const sw::Engine& engine, const sw::Clock& clock) {
  static CameraWatch watch;
  // Engine, step and time together: a later engine at the same address matches only at the
  // very moment its clock has, where its cameras stand as the first one's did.
  if (watch.engine == &engine && watch.step == clock.PhysicsSteps() &&
      watch.time_s == clock.GameTime())
    return watch;
  std::vector<Eye> eyes;
  for (const sw::Camera* camera : engine.Render().Cameras())
    eyes.push_back({camera->Object().Position(), Reach(*camera)});
  bool cut = watch.engine != &engine || eyes.size() != watch.eyes.size();
  const float may_move_m =
      RotateObject::kMaxCameraSpeed_mps * static_cast<float>(clock.GameTime() - watch.time_s) +
      sw::Clock::kPhysicsStep_s;
  for (size_t i = 0; !cut && i < eyes.size(); ++i) {
    cut = glm::distance(eyes[i].position, watch.eyes[i].position) > may_move_m ||
          eyes[i].reach_m > watch.eyes[i].reach_m;
  }
  if (cut) ++watch.cuts;
  watch.engine = &engine;
  watch.step = clock.PhysicsSteps();
  watch.time_s = clock.GameTime();
  watch.eyes = std::move(eyes);
  return watch;
}

}  // namespace

sw::Quat RotateObject::TurnedBy(uint64_t steps) const {
  const double angle =
      std::fmod(angle_per_step_rad_ * static_cast<double>(steps), glm::two_pi<double>());
  return base_ * glm::angleAxis(static_cast<float>(angle), axis_);
}

void RotateObject::Restart(sw::Quat from, uint64_t step) {
  const float dt = sw::Clock::kPhysicsStep_s;
  turn_speeds_ = sw::Vec3(rot_speed_x, rot_speed_y, rot_speed_z);
  turn_local_ = local;
  const sw::Quat turn =
      local ? glm::angleAxis(rot_speed_x * dt, sw::kUp) : sw::EulerDegrees(turn_speeds_ * dt);
  // One step's turn, taken as an angle about an axis so that n steps are n times the angle
  // (from the half-angle's sine and cosine: an arc cosine near 1 loses the small angle).
  const sw::Vec3 half_sine(turn.x, turn.y, turn.z);
  const double sine = glm::length(half_sine);
  angle_per_step_rad_ = 2.0 * std::atan2(sine, static_cast<double>(std::abs(turn.w)));
  axis_ =
      sine > 0.0 ? half_sine / static_cast<float>(sine) * (turn.w < 0.0f ? -1.0f : 1.0f) : sw::kUp;
  base_ = from;
  start_step_ = step;
  started_ = true;
}

bool RotateObject::InSight() {
  const CameraWatch& watch = Watch(GetEngine(), Time());
  cameras_seen_ = watch.cuts;
  const sw::Vec3 position = Object().Position();
  float gap_m = std::numeric_limits<float>::max();
  for (const Eye& eye : watch.eyes)
    gap_m = std::min(gap_m, glm::distance(position, eye.position) - eye.reach_m - kReach_m);
  const bool seen = gap_m <= 0.0f;
  wake_s_ = seen ? 0.0 : Time().GameTime() + static_cast<double>(gap_m) / kMaxCameraSpeed_mps;
  return seen;
}

void RotateObject::OnStep() {
  const uint64_t step = Time().PhysicsSteps();
  if (!started_) {
    Restart(Object().LocalRotation(), step);
  } else if (turn_speeds_ != sw::Vec3(rot_speed_x, rot_speed_y, rot_speed_z) ||
             turn_local_ != local) {
    // On from where it stands by now, asleep or not.
    Restart(TurnedBy(step - start_step_), step);
  }
  if (angle_per_step_rad_ <= 0.0) return;
  if (Time().GameTime() < wake_s_ && cameras_seen_ == Watch(GetEngine(), Time()).cuts) return;
  if (!InSight()) return;
  Object().SetLocalRotation(TurnedBy(step - start_step_ + 1));
}

}  // namespace game
