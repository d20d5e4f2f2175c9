#pragma once
// Reads the train table (assets/trains.json) into the ten TrainModels, in showroom order.
//
//   { "format": "steelway-trains", "version": 1, "trains": [ { ... }, ... ten of them ] }
//
// Every train gives every field (none has a default): "name" (unique), "kind" ("steam", "coal",
// "electric" or "solar"), "colors" {"body", "trim", "roof"} as "#rrggbb",
// "_iConstantForMoveVelocity" (integer, N m), "_fMaxSpeedOfTrain" (speed read-out units),
// "wheel_radius_m", "cars" (the engine included, at least 2), "engine_length_m",
// "car_length_m", "engine_mass_kg", "car_mass_kg", "wheel_mass_kg", "f_DragSpeed" (the brake's
// bite, per second, from 0.1 to 10: how fast the wheels' drag eases towards the braking drag
// while the brake is held; the dearer trains bite faster, so they stop shorter), "_fDoorOpenXVal"
// and "_fDoorOpenZVal" (m). Unknown keys are errors, so a misspelt field cannot pass unseen. The
// wheels must be able to reach the top speed: the wheel script caps their spin at 50 rad/s.
// Never throws: each fault comes back as a line naming the file, the JSON pointer of the place
// and the fault, e.g. "trains.json: /trains/3/wheel_radius_m: expected a number from 0.2 to 1.5".

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "content/trains/train_model.h"

namespace sw {

inline constexpr int kTrainTableVersion = 1;
inline constexpr size_t kTrainCount = 10;
// TrainWheelsScript caps every wheel at this spin, which caps the train at it times the radius.
inline constexpr float kWheelSpinCap_rad_s = 50.0f;

struct TrainTable {
  std::vector<TrainModel> models;  // all of them exactly when `errors` is empty
  std::vector<std::string> errors;
};

TrainTable ParseTrainTable(std::string_view text, std::string_view source_name);
// Reads and parses the file, naming it by `path` as given; writes every error to the log.
TrainTable LoadTrainTable(const std::filesystem::path& path);
// The fastest a train on wheels of this radius can run, in speed read-out units.
float TopSpeedOfWheels(float wheel_radius_m);

}  // namespace sw
