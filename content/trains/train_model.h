#pragma once
// One of the ten trains as data: what assets/trains.json holds for it and what BuildTrainModel
// turns into an object tree. The fields named after TrainMovementScript's go into it as they are.

#include <cstdint>
#include <string>

#include "platform/core/math.h"

namespace sw {

// The power type: the look of the engine (steam: a tank engine, water tanks beside its boiler;
// coal: a tender engine, the tender heaped with coal; electric: box cabs and a pantograph;
// solar: raked noses and solar panels on the roof) and of its cars (old-style two-tone coaches
// behind steam and coal, modern ones behind the others, with panels behind solar).
enum class TrainKind { kSteam, kCoal, kElectric, kSolar };

struct TrainColors {
  Vec4 body{1.0f};  // engine and car sides
  Vec4 trim{1.0f};  // stripes, doors, buffer beams
  Vec4 roof{1.0f};
};

struct TrainModel {
  std::string name;
  TrainKind kind = TrainKind::kSteam;
  TrainColors colors;
  // TrainMovementScript::_iConstantForMoveVelocity: wheel torque at full throttle, N m. The
  // drive eases towards it so slowly that only a few thousandths of it act in the first seconds.
  int32_t torque_at_full_throttle_nm = 0;
  // TrainMovementScript::_fMaxSpeedOfTrain, in the units of the speed read-out.
  float max_speed = 0.0f;
  float wheel_radius_m = 0.5f;
  int car_count = 2;  // the engine and the passenger cars behind it
  float engine_length_m = 15.0f;
  float car_length_m = 16.0f;
  float engine_mass_kg = 40000.0f;
  float car_mass_kg = 25000.0f;
  float wheel_mass_kg = 4000.0f;  // each of the four wheel bodies under every car
  // TrainWheelsScript::f_DragSpeed on every wheel: how fast the brake bites, per second. The
  // braking drag it eases towards is the same on every train; a quicker bite is a shorter stop.
  float brake_bite_per_s = 0.5f;
  // TrainMovementScript::_fDoorOpenXVal and _fDoorOpenZVal: door travel outwards and along the
  // car, m.
  float door_open_x_m = 0.08f;
  float door_open_z_m = 0.5f;
};

}  // namespace sw
