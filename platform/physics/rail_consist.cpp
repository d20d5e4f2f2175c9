/*
 * Moves a string of rail cars as one body with a single speed along a track path. The leading end
 * has a path coordinate, run_.front, and each car's origin sits a fixed offset behind it. A step
 * in Advance turns forces into speed, shortens the travel at obstacles and track ends, poses the
 * cars, then writes velocities and wheel spin back to the bodies. cars_ keeps the layouts as added
 * and run_.cars the state derived from them; once set up the two share indices, so a removal must
 * erase from both. A resting consist skips this work until something it depends on changes.
 */
#include "platform/physics/rail_consist.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/log.h"
#include "platform/core/scene_context.h"
#include "platform/core/scene_object.h"
#include "platform/physics/body.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/track_segment.h"

namespace sw {
namespace {

// The axis a wheel rolling along `tangent` turns about (its axle), by the right-hand rule.
Vec3 RollingAxis(Vec3 tangent) {
  // For a tangent along +z this gives +x, and a positive turn about +x carries the wheel's top
  // toward +z, so a positive rate rolls forward. A vertical tangent makes the cross product
  // vanish, hence the fallback instead of a division by zero.
  const Vec3 axis = glm::cross(kUp, tangent);
  const float length = glm::length(axis);
  return length > 1e-6f ? axis / length : kRight;
}

// Forward along `forward`, up as near world up as the grade allows, no roll.
Quat FacingRotation(Vec3 forward) {
  // `forward` must be of unit length: it becomes the matrix's third column as it is, so local +z
  // maps onto it.
  const Vec3 right = RollingAxis(forward);
  const Vec3 up = glm::cross(forward, right);
  return glm::normalize(glm::quat_cast(glm::mat3(right, up, forward)));
}

}  // namespace

void RailConsist::AddCar(Body& car, const CarLayout& layout) {
  cars_.push_back({&car, layout});
  // Offsets and wheels are rebuilt at the next Advance or PlaceOnTrack. The path position stays,
  // so a car added to a placed consist joins at its tail.
  run_.set_up = false;
}

Body* RailConsist::Car(size_t index) const {
  return index < cars_.size() ? cars_[index].body.Get() : nullptr;
}

void RailConsist::SetCouplingGap(float gap_m) {
  coupling_gap_m_ = std::max(0.0f, gap_m);
  run_.set_up = false;
}

TrackSegment* RailConsist::FrontSegment() const {
  // Null as well when the path no longer covers the front coordinate.
  if (!run_.placed) return nullptr;
  const auto sample = run_.path.At(run_.front);
  return sample ? sample->segment : nullptr;
}

void RailConsist::OnEnable() {
  Context().Physics().AddConsist(*this);
}

void RailConsist::OnDisable() {
  Context().Physics().RemoveConsist(*this);
  // The cars stay claimed and the path is kept; only the motion is dropped.
  HoldStill();
}

void RailConsist::OnDestroy() {
  if (!run_.set_up) return;
  // Each pass removes the front entry, so the loop ends. A car already destroyed has no body to
  // release, and its two entries are erased directly.
  while (!run_.cars.empty()) {
    if (Body* car = run_.cars.front().body.Get()) {
      ReleaseCarOf(*car);
    } else {
      run_.cars.erase(run_.cars.begin());
      cars_.erase(cars_.begin());
    }
  }
}

void RailConsist::Claim(Body& body) {
  body.run_.consist = this;
  body.run_.carrier.Reset();
  Context().Physics().GroupsChanged();
}

// Rebuilds run_.cars from cars_ without touching path, front or speed. Destroyed cars still get an
// entry, to keep the indices parallel, so DropLostCars must run before any body is dereferenced.
void RailConsist::SetUp() {
  run_.cars.clear();
  run_.quiet = false;
  std::vector<const SceneObject*> car_objects;
  for (const CarEntry& entry : cars_) {
    if (const Body* car = entry.body.Get()) car_objects.push_back(&car->Object());
  }
  // A wheel belongs to the nearest car above it (cars may hang from one another).
  auto car_above = [&](const SceneObject& object) -> const SceneObject* {
    for (const SceneObject* o = object.Parent(); o; o = o->Parent()) {
      if (std::find(car_objects.begin(), car_objects.end(), o) != car_objects.end()) return o;
    }
    return nullptr;
  };
  double offset = 0.0;
  for (size_t i = 0; i < cars_.size(); ++i) {
    const CarLayout& layout = cars_[i].layout;
    // Offsets run from the consist's front end back to each car's origin. With a gap of 1 m and
    // two cars reaching 10 m either way, the origins lie at 10 and 31 and the tail at 41.
    offset += (i == 0 ? 0.0 : coupling_gap_m_) + layout.front_m;
    CarState state;
    state.body = cars_[i].body;
    state.offset_m = offset;
    offset += layout.rear_m;
    if (Body* car = cars_[i].body.Get()) {
      Claim(*car);
      SceneObject& car_object = car->Object();
      const SceneObject* front_bogie = layout.front_bogie.Get();
      const SceneObject* rear_bogie = layout.rear_bogie.Get();
      for (Body* body : car_object.GetComponentsInChildren<Body>()) {
        SceneObject& wheel_object = body->Object();
        // The search below a car can also find wheels of another car hung from it; those are left
        // to their own car, so no wheel is driven twice.
        if (body->WheelRadius() <= 0.0f || car_above(wheel_object) != &car_object) continue;
        auto under = [&](const SceneObject* bogie) {
          return bogie && (&wheel_object == bogie || wheel_object.IsChildOf(*bogie));
        };
        Wheel wheel;
        wheel.body = body;
        if (under(front_bogie)) {
          wheel.bogie = 0;
        } else if (under(rear_bogie)) {
          wheel.bogie = 1;
        } else {
          // A wheel under neither bogie object goes to the nearer bogie position. With bogies at 8
          // and -4 the midpoint is 2, so a wheel at z = 1 follows the rear one.
          const float z = car_object.InverseTransformPoint(wheel_object.Position()).z;
          wheel.bogie = z >= 0.5f * (layout.front_bogie_m + layout.rear_bogie_m) ? 0 : 1;
        }
        wheel.rest_rotation = wheel_object.LocalRotation();
        // A wheel mounted with its x axis opposite to the car's must turn the other way about that
        // axis to roll in the same direction.
        wheel.spin_sign =
            glm::dot(wheel_object.Rotation() * kRight, car_object.Rotation() * kRight) >= 0.0f
                ? 1.0f
                : -1.0f;
        Claim(*body);
        state.wheels.push_back(wheel);
      }
    }
    run_.cars.push_back(std::move(state));
  }
  run_.set_up = true;
}

void RailConsist::DropLostCars() {
  // Runs backwards so that erasing does not shift entries still to be visited. The remaining
  // offsets are unchanged: the other cars keep their places and the gap stays open.
  for (size_t i = run_.cars.size(); i-- > 0;) {
    if (run_.cars[i].body) continue;
    run_.quiet = false;
    run_.cars.erase(run_.cars.begin() + static_cast<std::ptrdiff_t>(i));
    cars_.erase(cars_.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

double RailConsist::Length() const {
  // Valid only while both lists are parallel, since the offset comes from one and the rear
  // overhang from the other.
  if (run_.cars.empty()) return 0.0;
  return run_.cars.back().offset_m + cars_.back().layout.rear_m;
}

void RailConsist::PlaceOnTrack(TrackSegment& segment, float distance_m, bool facing_along) {
  if (!run_.set_up) SetUp();
  DropLostCars();
  // Here coordinate 0 is the consist's front end, unlike in TryAutoPlace.
  run_.path.Reset(segment, distance_m, facing_along);
  run_.front = 0.0;
  run_.speed_mps = 0.0f;
  FinishPlacing();
}

bool RailConsist::TryAutoPlace(PhysicsWorld& world) {
  // Needs at least one car with a live body, which Advance ensures by dropping lost cars and
  // returning when none is left.
  Body* first = run_.cars.front().body.Get();
  const auto location = world.NearestTrack(first->Object().Position(), kSnapRadius_m);
  if (!location) return false;
  // Picks the travel direction that agrees with how the first car already faces, so placing does
  // not turn it round.
  const bool along = glm::dot(first->Object().Forward(), location->tangent) >= 0.0f;
  // Coordinate 0 is where the first car's origin meets the track.
  run_.path.Reset(*location->segment, location->distance_m, along);
  run_.front = run_.cars.front().offset_m;
  FinishPlacing();
  return run_.placed;
}

void RailConsist::FinishPlacing() {
  run_.placed = false;
  run_.at_rest = false;
  run_.quiet = false;
  if (run_.cars.empty()) return;
  run_.path.ExtendTo(run_.front);
  run_.path.ExtendBackTo(run_.front - Length());
  // The path may end short of either extension; PlaceCars then fails for a bogie beyond it, and
  // the consist stays unplaced.
  run_.placed = PlaceCars();
  // A step of zero sets the velocities without turning the wheels.
  if (run_.placed) SetBodyMotion(0.0f, run_.speed_mps);
}

void RailConsist::ReleaseCarOf(Body& body) {
  for (size_t i = 0; i < run_.cars.size(); ++i) {
    CarState& state = run_.cars[i];
    const bool is_car = state.body.Get() == &body;
    // Naming a wheel releases its whole car, not the wheel alone.
    const bool is_wheel = std::any_of(state.wheels.begin(), state.wheels.end(),
                                      [&](const Wheel& w) { return w.body.Get() == &body; });
    if (!is_car && !is_wheel) continue;
    Body* car = state.body.Get();
    Context().Physics().GroupsChanged();
    car->run_.consist.Reset();
    car->run_.free_ready = false;
    // It lands where its wheels ran.
    car->run_.has_ground = true;
    car->run_.ground_height_m = car->Object().Position().y;
    car->Wake();
    // It leaves at the speed it ran into whatever stopped the consist in this step.
    car->velocity_ = car->run_.impact_velocity;
    for (const Wheel& wheel : state.wheels) {
      if (Body* w = wheel.body.Get()) {
        w->run_.consist.Reset();
        // The wheels now move with the freed car instead of becoming free bodies themselves.
        w->run_.carrier = car;
      }
    }
    // The other cars keep their offsets, so none jumps to close the gap. `state` dangles after
    // this erase, hence the return.
    run_.cars.erase(run_.cars.begin() + static_cast<std::ptrdiff_t>(i));
    cars_.erase(cars_.begin() + static_cast<std::ptrdiff_t>(i));
    return;
  }
}

void RailConsist::Advance(float step_s, PhysicsWorld& world) {
  // A lost or added car changes the world's groups or the set-up, so a quiet consist has
  // nothing to tidy first.
  if (run_.set_up && StaysQuiet(world)) return;
  if (!run_.set_up) SetUp();
  DropLostCars();
  if (run_.cars.empty()) return;
  if (run_.placed) {
    // Cars added since placing may reach back past the path.
    run_.path.ExtendBackTo(run_.front - Length());
  } else if (!TryAutoPlace(world)) {
    HoldStill();
    return;
  }
  const float start_speed = run_.speed_mps;
  // Cleared before the forces are read, so that only a disturbance noted later keeps StaysQuiet
  // from skipping the next step.
  run_.disturbed = false;
  bool anchored = false;
  run_.speed_mps = Drive(step_s, world, &anchored);
  run_.quiet = false;
  // One kinematic car holds the whole consist. It never counts as quiet, so this is decided again
  // each step.
  if (anchored) {
    HoldStill();
    return;
  }
  // Must precede Move: a consist pushed against an obstacle has a driven speed that Move then
  // zeroes. Taken afterwards, it would look quiet and no longer notice the obstacle leaving.
  NoteQuiet(start_speed, world);
  // Move zeroes the speed on a hit, so the speed before it is kept for the bodies' impact
  // velocity.
  const float impact_speed = run_.speed_mps;
  const double front_before = run_.front;
  Move(run_.speed_mps * step_s, world);
  if (StillAtRest(front_before, impact_speed)) return;
  if (!PlaceCars()) {
    LogWarning("RailConsist on \"" + Object().Name() + "\": its track is gone; it stands still");
    // Being unplaced makes the next Advance look for track near the first car again.
    run_.placed = false;
    run_.at_rest = false;
    HoldStill();
    return;
  }
  SetBodyMotion(step_s, impact_speed);
  NoteRest();
}

bool RailConsist::StillAtRest(double front_before, float impact_speed_mps) const {
  // The impact speed must be zero too: a consist stopped in this very step still needs its new
  // velocities written.
  if (!run_.at_rest || impact_speed_mps != 0.0f || run_.speed_mps != 0.0f ||
      run_.front != front_before || run_.rest_versions.size() != run_.cars.size()) {
    return false;
  }
  for (size_t i = 0; i < run_.cars.size(); ++i) {
    const Body* car = run_.cars[i].body.Get();
    // A changed version means something else moved the car, so the full placing runs and puts it
    // back on the track.
    if (!car || car->Object().WorldVersion() != run_.rest_versions[i]) return false;
  }
  return run_.path.Reaches(run_.front);  // its track is still there
}

bool RailConsist::StaysQuiet(const PhysicsWorld& world) const {
  const PhysicsSettings& settings = world.Settings();
  // Drive gave zero from these same inputs, so it would again. The group version covers cars lost
  // or turned kinematic; gravity and rolling resistance are compared because changing either could
  // set the consist rolling on a grade.
  return run_.quiet && !run_.disturbed && run_.speed_mps == 0.0f &&
         run_.quiet_groups == world.GroupsVersion() &&
         run_.quiet_gravity == settings.gravity_mps2 &&
         run_.quiet_rolling == settings.rolling_resistance && StillAtRest(run_.front, 0.0f);
}

void RailConsist::NoteQuiet(float start_speed_mps, const PhysicsWorld& world) {
  // Both speeds must be zero: one that has just come to a stop needs another step to show that its
  // forces do not start it again.
  run_.quiet = start_speed_mps == 0.0f && run_.speed_mps == 0.0f;
  run_.quiet_gravity = world.Settings().gravity_mps2;
  run_.quiet_rolling = world.Settings().rolling_resistance;
  run_.quiet_groups = world.GroupsVersion();
}

void RailConsist::NoteRest() {
  // Runs after the cars are placed, so the recorded versions include that placing; taken earlier,
  // they would make it look like an outside move.
  run_.at_rest = run_.speed_mps == 0.0f;
  run_.rest_versions.clear();
  if (!run_.at_rest) return;
  for (const CarState& state : run_.cars)
    run_.rest_versions.push_back(state.body->Object().WorldVersion());
}

float RailConsist::Drive(float step_s, const PhysicsWorld& world, bool* anchored) const {
  const PhysicsSettings& settings = world.Settings();
  float mass = 0.0f;
  float drag_mass = 0.0f;
  float force = 0.0f;
  float cap = std::numeric_limits<float>::infinity();
  auto gather = [&](const Body& body, Vec3 tangent) {
    if (!body.IsActiveAndEnabled()) return;
    mass += body.Mass();
    drag_mass += body.Mass() * body.Drag();
    force += glm::dot(body.StepForce(), tangent) +
             body.Mass() * glm::dot(settings.gravity_mps2, tangent);
  };
  *anchored = false;
  for (const CarState& state : run_.cars) {
    const Body& car = *state.body.Get();
    if (car.IsKinematic()) *anchored = true;
    gather(car, state.forward);
    for (const Wheel& wheel : state.wheels) {
      const Body* w = wheel.body.Get();
      if (!w || !w->IsActiveAndEnabled()) continue;
      const Vec3 tangent = state.bogie_tangents[wheel.bogie];
      gather(*w, tangent);
      const float radius = w->WheelRadius();
      // Torque about the axle becomes a pull at the rim: 100 N m on a 0.5 m wheel gives 200 N. The
      // relative torque is about the wheel's own x axis, so a mirrored wheel needs its sign
      // flipped.
      const float about_axle = glm::dot(w->run_.torque_nm, RollingAxis(tangent)) +
                               wheel.spin_sign * w->run_.relative_torque_nm.x;
      force += about_axle / radius;
      // The slowest wheel limits the consist: 20 rad/s at 0.5 m allows 10 m/s. With no active
      // wheel there is no limit.
      cap = std::min(cap, w->MaxAngularVelocity() * radius);
    }
  }
  if (*anchored || mass <= 0.0f) return 0.0f;
  float speed = run_.speed_mps + force / mass * step_s;
  const float rolling = settings.rolling_resistance * glm::length(settings.gravity_mps2) * step_s;
  // Rolling resistance can stop the consist but not reverse it. It also holds it on slight grades:
  // at the default 0.001, gravity alone starts it only where the slope's sine exceeds 0.001.
  speed = std::abs(speed) <= rolling ? 0.0f : speed - std::copysign(rolling, speed);
  // Dividing, rather than subtracting a share, keeps strong drag or a long step from reversing the
  // speed.
  speed /= 1.0f + drag_mass / mass * step_s;
  return std::clamp(speed, -cap, cap);
}

std::vector<Body*> RailConsist::EndBodies(bool front) const {
  const CarState& state = front ? run_.cars.front() : run_.cars.back();
  std::vector<Body*> bodies{state.body.Get()};
  for (const Wheel& wheel : state.wheels) {
    if (Body* w = wheel.body.Get()) bodies.push_back(w);
  }
  return bodies;
}

void RailConsist::Move(float distance_m, PhysicsWorld& world) {
  if (distance_m == 0.0f) return;
  const bool ahead = distance_m > 0.0f;
  float travel = std::abs(distance_m);
  // The sweep is a straight line along the end car's heading, even where the track curves.
  const Vec3 direction = ahead ? run_.cars.front().forward : -run_.cars.back().forward;
  if (const auto hit = world.SweepBodies(EndBodies(ahead), direction, travel, *this)) {
    travel = *hit;
    run_.speed_mps = 0.0f;
  }
  const double length = Length();
  double front = run_.front + (ahead ? travel : -travel);
  if (ahead) {
    const double reach = run_.path.ExtendTo(front);
    if (reach < front) {
      // Never behind the starting point, so a forward move cannot push the consist back.
      front = std::max(reach, run_.front);
      run_.speed_mps = 0.0f;
    }
  } else {
    // Going backwards it is the tail that runs out of track. With length 41 and front 50, a move
    // of -0.5 wants the tail at 8.5; if the path reaches only 8.8, the front stops at 49.8.
    const double reach = run_.path.ExtendBackTo(front - length);
    if (reach > front - length) {
      front = std::min(reach + length, run_.front);
      run_.speed_mps = 0.0f;
    }
  }
  run_.front = front;
  run_.path.Trim(front - length, front);
}

bool RailConsist::PlaceCars() {
  // Cars are usually siblings: convert to their parent's frame once, not once per car.
  const SceneObject* frame = nullptr;
  Mat4 to_frame(1.0f);
  Quat frame_rotation_inverse(1.0f, 0.0f, 0.0f, 0.0f);
  for (size_t i = 0; i < run_.cars.size(); ++i) {
    CarState& state = run_.cars[i];
    const CarLayout& layout = cars_[i].layout;
    const double origin = run_.front - state.offset_m;
    const auto front = run_.path.At(origin + layout.front_bogie_m);
    const auto rear = run_.path.At(origin + layout.rear_bogie_m);
    // Cars earlier in the list have already been moved when this fails.
    if (!front || !rear) return false;
    const Vec3 chord = front->position - rear->position;
    const float span = glm::length(chord);
    const Vec3 forward = span > 1e-4f ? chord / span : front->tangent;
    const float wheelbase = layout.front_bogie_m - layout.rear_bogie_m;
    // The origin divides the chord as it divides the wheelbase: with bogies at 8 and -4 it lies a
    // third of the way from rear to front. Bogies at one place leave no chord to divide, so the
    // front track point serves.
    const Vec3 position = std::abs(wheelbase) > 1e-4f
                              ? rear->position + chord * (-layout.rear_bogie_m / wheelbase)
                              : front->position;
    const Quat rotation = FacingRotation(forward);
    SceneObject& car = state.body->Object();
    if (car.Parent() != frame || i == 0) {
      frame = car.Parent();
      to_frame = frame ? glm::inverse(frame->WorldMatrix()) : Mat4(1.0f);
      frame_rotation_inverse = frame ? glm::inverse(frame->Rotation()) : Quat(1, 0, 0, 0);
    }
    car.SetLocalPosition(Vec3(to_frame * Vec4(position, 1.0f)));
    car.SetLocalRotation(frame_rotation_inverse * rotation);
    const Quat to_car = glm::inverse(rotation);
    const Vec3 tangents[2] = {front->tangent, rear->tangent};
    SceneObject* bogies[2] = {layout.front_bogie.Get(), layout.rear_bogie.Get()};
    for (int b = 0; b < 2; ++b) {
      if (!bogies[b]) continue;
      const Quat turned = FacingRotation(tangents[b]);
      // Done after the car's own rotation is set, which would otherwise turn the bogies along with
      // it. A direct child needs only the rotation relative to the car.
      if (bogies[b]->Parent() == &car) {
        bogies[b]->SetLocalRotation(to_car * turned);
      } else {
        bogies[b]->SetRotation(turned);
      }
    }
    // Kept for the next step, where Drive projects forces on these directions and Move sweeps
    // along them.
    state.forward = forward;
    state.bogie_tangents[0] = front->tangent;
    state.bogie_tangents[1] = rear->tangent;
  }
  return true;
}

void RailConsist::SetBodyMotion(float step_s, float impact_speed_mps) {
  const float speed = run_.speed_mps;
  auto set = [&](Body& body, Vec3 tangent, Vec3 angular) {
    // A kinematic body's velocity comes from its own movement, so it is not overwritten.
    if (body.IsKinematic()) return;
    body.velocity_ = tangent * speed;
    body.angular_velocity_ = angular;
    body.run_.impact_velocity = tangent * impact_speed_mps;
    body.run_.rail_tangent = tangent;
  };
  for (CarState& state : run_.cars) {
    set(*state.body.Get(), state.forward, Vec3(0.0f));
    for (Wheel& wheel : state.wheels) {
      Body* w = wheel.body.Get();
      if (!w) continue;
      const Vec3 tangent = state.bogie_tangents[wheel.bogie];
      const float rate = speed / w->WheelRadius();
      set(*w, tangent, RollingAxis(tangent) * rate);
      // At 10 m/s a 0.5 m wheel turns 20 rad/s, or 0.4 rad in 0.02 s. The remainder keeps the
      // angle within half a turn either way, so it does not lose precision on long runs.
      wheel.spin_rad =
          std::remainder(wheel.spin_rad + wheel.spin_sign * rate * step_s, glm::two_pi<float>());
      // Built from the rest rotation each time, so rounding errors do not build up in the wheel's
      // orientation.
      w->Object().SetLocalRotation(wheel.rest_rotation * glm::angleAxis(wheel.spin_rad, kRight));
    }
  }
}

void RailConsist::HoldStill() {
  auto hold = [](Body* body) {
    if (!body || body->IsKinematic()) return;
    body->velocity_ = Vec3(0.0f);
    body->angular_velocity_ = Vec3(0.0f);
    // ReleaseCarOf launches a car at its impact velocity, so an old value here would throw a car
    // released from a standing consist.
    body->run_.impact_velocity = Vec3(0.0f);
  };
  run_.speed_mps = 0.0f;
  for (const CarState& state : run_.cars) {
    hold(state.body.Get());
    for (const Wheel& wheel : state.wheels)
      hold(wheel.body.Get());
  }
}

}  // namespace sw
