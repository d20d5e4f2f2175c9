/*
 * Turns JSON text into train models, checking types, ranges and key names as it goes and recording
 * each fault it finds as a line of text. Loading a file checks its size, reads it whole, passes
 * the text to the parser and logs whatever errors come back; parsing can also be called alone and
 * then logs nothing. One reader object is handed down through the parsing and appends to the
 * result's own error list. That list decides the outcome: a single entry, even for an unknown key,
 * empties the list of models. Faults in the outer structure end the parse early, while faults
 * inside one train leave the others to be read.
 */
#include "content/trains/train_table.h"

#include <array>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <set>
#include <sstream>
#include <system_error>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"

namespace sw {
namespace {

using nlohmann::json;

constexpr std::string_view kFormatName = "steelway-trains";
// 1,048,576 bytes; a file of exactly this size is still read.
constexpr size_t kMaxFileBytes = 1 << 20;
constexpr size_t kMaxNameLength = 40;

// Both ends are inclusive. Doubles hold every int32_t value exactly, so the same type serves whole
// numbers and reals.
struct Range {
  double min;
  double max;
};
// The upper end keeps the later cast to int32_t from overflowing.
constexpr Range kTorque_nm{1.0, static_cast<double>(std::numeric_limits<int32_t>::max())};
constexpr Range kMaxSpeed{10.0, 300.0};
constexpr Range kWheelRadius_m{0.2, 1.5};
constexpr Range kCars{2.0, 12.0};
constexpr Range kLength_m{6.0, 30.0};
constexpr Range kMass_kg{100.0, 500000.0};
constexpr Range kBrakeBite_per_s{0.1, 10.0};
constexpr Range kDoorOut_m{0.0, 0.5};
constexpr Range kDoorAlong_m{0.0, 1.5};

// The order must match TrainKind's enumerators, because KindOf casts the index found here straight
// to the enum.
const std::array<std::string_view, 4> kKinds{"steam", "coal", "electric", "solar"};
const std::set<std::string, std::less<>> kTopKeys{"format", "version", "trains"};
// Must list the same keys that ReadTrain reads: a key read there but absent here is reported as
// unknown, and one listed here but never read would be accepted and ignored.
const std::set<std::string, std::less<>> kTrainKeys{"name",
                                                    "kind",
                                                    "colors",
                                                    "_iConstantForMoveVelocity",
                                                    "_fMaxSpeedOfTrain",
                                                    "wheel_radius_m",
                                                    "cars",
                                                    "engine_length_m",
                                                    "car_length_m",
                                                    "engine_mass_kg",
                                                    "car_mass_kg",
                                                    "wheel_mass_kg",
                                                    "f_DragSpeed",
                                                    "_fDoorOpenXVal",
                                                    "_fDoorOpenZVal"};
const std::set<std::string, std::less<>> kColorKeys{"body", "trim", "roof"};

// Streams with the default six significant digits, so 0.2 prints as 0.2 but the largest torque
// prints as 2.14748e+09.
std::string Number(double value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

// Reads one object's fields, collecting every fault with its place.
class Reader {
 public:
  // The error list is held by reference, so it must outlive the reader.
  Reader(std::string_view source, std::vector<std::string>& errors)
      : source_(source), errors_(errors) {}

  // An empty pointer means the document's root and is shown as "/".
  void Error(const std::string& pointer, const std::string& message) {
    errors_.push_back(source_ + ": " + (pointer.empty() ? "/" : pointer) + ": " + message);
  }

  // False (with an error) when `value` is not an object; unknown keys are reported.
  bool Object(const json& value, const std::string& pointer,
              const std::set<std::string, std::less<>>& known) {
    if (!value.is_object()) {
      Error(pointer, "expected an object");
      return false;
    }
    // Unknown keys do not make the result false, so the caller goes on to read the known fields;
    // the recorded error is enough to reject the table.
    for (const auto& [key, unused] : value.items()) {
      if (!known.contains(key)) Error(pointer + "/" + key, "unknown field");
    }
    return true;
  }

  // Reports a missing key itself, so callers must not report it again. The result points into
  // `object` and is valid only while that stays unchanged.
  const json* Field(const json& object, const std::string& pointer, const char* key) {
    const auto it = object.find(key);
    if (it == object.end()) {
      Error(pointer + "/" + key, "missing");
      return nullptr;
    }
    return &*it;
  }

  std::optional<double> Real(const json& object, const std::string& pointer, const char* key,
                             Range range) {
    const json* value = Field(object, pointer, key);
    if (!value) return std::nullopt;
    // Integers count as numbers here too, so 16 is as good as 16.0. A wrong type and a value out
    // of range fall through to the same message.
    if (value->is_number()) {
      const double number = value->get<double>();
      if (std::isfinite(number) && number >= range.min && number <= range.max) return number;
    }
    Error(pointer + "/" + key,
          "expected a number from " + Number(range.min) + " to " + Number(range.max));
    return std::nullopt;
  }

  std::optional<int64_t> Whole(const json& object, const std::string& pointer, const char* key,
                               Range range) {
    const json* value = Field(object, pointer, key);
    if (!value) return std::nullopt;
    // Judged by how the number is written: 4 passes, 4.0 is a floating-point value and is refused.
    if (value->is_number_integer()) {
      const auto number = value->get<int64_t>();
      if (number >= range.min && number <= range.max) return number;
    }
    Error(pointer + "/" + key,
          "expected a whole number from " + Number(range.min) + " to " + Number(range.max));
    return std::nullopt;
  }

  std::optional<std::string> String(const json& object, const std::string& pointer,
                                    const char* key) {
    const json* value = Field(object, pointer, key);
    if (!value) return std::nullopt;
    // The type is tested first because get<std::string> throws on a value that is not a string.
    if (!value->is_string()) {
      Error(pointer + "/" + key, "expected a string");
      return std::nullopt;
    }
    return value->get<std::string>();
  }

  std::optional<Vec4> Color(const json& object, const std::string& pointer, const char* key) {
    const std::optional<std::string> text = String(object, pointer, key);
    if (!text) return std::nullopt;
    // The size test comes first, so an empty string never reaches the look at its first character.
    // The search starts at 1 to skip the '#'.
    const bool hex = text->size() == 7 && (*text)[0] == '#' &&
                     text->find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
    if (!hex) {
      Error(pointer + "/" + key, "expected a colour \"#rrggbb\", got \"" + *text + "\"");
      return std::nullopt;
    }
    // Six hex digits are assured by now, so stoul can neither throw nor overflow.
    const unsigned long rgb = std::stoul(text->substr(1), nullptr, 16);
    // Red is the top byte: "#ff8000" gives 255, 128 and 0, hence about (1.0, 0.502, 0.0), with
    // alpha fixed at 1.
    auto channel = [rgb](int shift) { return static_cast<float>((rgb >> shift) & 0xff) / 255.0f; };
    return Vec4(channel(16), channel(8), channel(0), 1.0f);
  }

 private:
  std::string source_;
  std::vector<std::string>& errors_;
};

// An exact, case-sensitive match: "coal" is at index 1 and gives kCoal, "Coal" gives nothing.
std::optional<TrainKind> KindOf(const std::string& name) {
  for (size_t i = 0; i < kKinds.size(); ++i) {
    if (kKinds[i] == name) return static_cast<TrainKind>(i);
  }
  return std::nullopt;
}

// Every field is read, so that one pass reports every fault of the train.
std::optional<TrainModel> ReadTrain(Reader& reader, const json& value, const std::string& at) {
  if (!reader.Object(value, at, kTrainKeys)) return std::nullopt;
  bool ok = true;
  // Stores a field converted to the type of its target, or clears `ok` if the read failed. The
  // reader has reported the fault by then, and the ranges it enforced make the narrowing to int or
  // float fit.
  auto take = [&ok](auto field, auto& out) {
    if (field) {
      out = static_cast<std::remove_reference_t<decltype(out)>>(*field);
    } else {
      ok = false;
    }
  };
  TrainModel model;
  if (const auto name = reader.String(value, at, "name")) {
    if (name->empty() || name->size() > kMaxNameLength) {
      reader.Error(at + "/name", "expected 1 to " + std::to_string(kMaxNameLength) + " characters");
      ok = false;
    }
    // Stored even when its length was refused; `ok` is false then and the model is dropped below.
    model.name = *name;
  } else {
    ok = false;
  }
  if (const auto kind = reader.String(value, at, "kind")) {
    if (const auto parsed = KindOf(*kind)) {
      model.kind = *parsed;
    } else {
      reader.Error(at + "/kind", "expected \"steam\", \"coal\", \"electric\" or \"solar\", got \"" +
                                     *kind + "\"");
      ok = false;
    }
  } else {
    ok = false;
  }
  if (const json* colors = reader.Field(value, at, "colors")) {
    const std::string colors_at = at + "/colors";
    if (reader.Object(*colors, colors_at, kColorKeys)) {
      take(reader.Color(*colors, colors_at, "body"), model.colors.body);
      take(reader.Color(*colors, colors_at, "trim"), model.colors.trim);
      take(reader.Color(*colors, colors_at, "roof"), model.colors.roof);
    } else {
      ok = false;
    }
  } else {
    ok = false;
  }
  take(reader.Whole(value, at, "_iConstantForMoveVelocity", kTorque_nm),
       model.torque_at_full_throttle_nm);
  take(reader.Real(value, at, "_fMaxSpeedOfTrain", kMaxSpeed), model.max_speed);
  take(reader.Real(value, at, "wheel_radius_m", kWheelRadius_m), model.wheel_radius_m);
  take(reader.Whole(value, at, "cars", kCars), model.car_count);
  take(reader.Real(value, at, "engine_length_m", kLength_m), model.engine_length_m);
  take(reader.Real(value, at, "car_length_m", kLength_m), model.car_length_m);
  take(reader.Real(value, at, "engine_mass_kg", kMass_kg), model.engine_mass_kg);
  take(reader.Real(value, at, "car_mass_kg", kMass_kg), model.car_mass_kg);
  take(reader.Real(value, at, "wheel_mass_kg", kMass_kg), model.wheel_mass_kg);
  take(reader.Real(value, at, "f_DragSpeed", kBrakeBite_per_s), model.brake_bite_per_s);
  take(reader.Real(value, at, "_fDoorOpenXVal", kDoorOut_m), model.door_open_x_m);
  take(reader.Real(value, at, "_fDoorOpenZVal", kDoorAlong_m), model.door_open_z_m);
  // The check below compares two fields, so it must wait until both are known to be read;
  // otherwise it would judge the defaults, such as a top speed of 0.
  if (!ok) return std::nullopt;

  const float reachable = TopSpeedOfWheels(model.wheel_radius_m);
  // Wheels of 0.5 m reach 125, so a top speed of 125 passes and 126 is refused.
  if (reachable < model.max_speed) {
    reader.Error(at + "/wheel_radius_m",
                 Number(model.wheel_radius_m) + " m wheels top out at speed " + Number(reachable) +
                     ", below the _fMaxSpeedOfTrain of " + Number(model.max_speed));
    return std::nullopt;
  }
  return model;
}

}  // namespace

// For 0.5 m: 50 * 0.5 = 25 m/s, squared 625, divided by 5 gives 125. For 0.45 m: 22.5 m/s, squared
// about 506.25, cut to 506, and 506 / 5 drops its remainder to give 101.
float TopSpeedOfWheels(float wheel_radius_m) {
  const double speed_mps = static_cast<double>(kWheelSpinCap_rad_s) * wheel_radius_m;
  // The read-out: the squared speed truncated, then divided by 5 with the remainder dropped.
  return static_cast<float>(static_cast<int64_t>(speed_mps * speed_mps) / 5);
}

TrainTable ParseTrainTable(std::string_view text, std::string_view source_name) {
  TrainTable table;
  Reader reader(source_name, table.errors);
  json root;
  try {
    root = json::parse(text);
  } catch (const json::parse_error& error) {
    reader.Error("", std::string("not valid JSON: ") + error.what());
    return table;
  }
  if (!reader.Object(root, "", kTopKeys)) return table;
  // A wrong format or version is recorded without stopping, so faults in the trains show up in the
  // same run.
  if (const auto format = reader.String(root, "", "format"); format && *format != kFormatName) {
    reader.Error("/format",
                 "expected \"" + std::string(kFormatName) + "\", got \"" + *format + "\"");
  }
  // A range with equal ends accepts that one version only. The value returned is not needed, since
  // a failure is already in the error list.
  reader.Whole(root, "", "version", {kTrainTableVersion, kTrainTableVersion});
  const json* trains = reader.Field(root, "", "trains");
  if (!trains) return table;
  if (!trains->is_array() || trains->size() != kTrainCount) {
    reader.Error("/trains", "expected a list of " + std::to_string(kTrainCount) + " trains");
    return table;
  }
  std::set<std::string> names;
  for (size_t i = 0; i < trains->size(); ++i) {
    // Places count from zero, so "/trains/3" is the fourth train.
    const std::string at = "/trains/" + std::to_string(i);
    std::optional<TrainModel> model = ReadTrain(reader, (*trains)[i], at);
    if (!model) continue;
    // Only trains that were read without a fault enter the set, so a name is not compared with
    // that of a rejected train. The set takes its own copy, which leaves the model free to be
    // moved from below.
    if (!names.insert(model->name).second) {
      reader.Error(at + "/name", "\"" + model->name + "\" names an earlier train too");
    }
    table.models.push_back(std::move(*model));
  }
  // All or nothing: callers never see a partial list, in which positions would have shifted past a
  // rejected train.
  if (!table.errors.empty()) table.models.clear();
  return table;
}

TrainTable LoadTrainTable(const std::filesystem::path& path) {
  const std::string source = path.string();
  TrainTable table;
  std::error_code ec;
  // The error_code overload reports a missing file through `ec` instead of throwing.
  const uintmax_t size = std::filesystem::file_size(path, ec);
  std::ifstream in;
  if (!ec) in.open(path, std::ios::binary);
  // `ec` has to be tested as well, because a stream that was never opened does not count as
  // failed.
  if (ec || !in) {
    table.errors.push_back(source + ": cannot be read");
  } else if (size > kMaxFileBytes) {
    table.errors.push_back(source + ": larger than " + std::to_string(kMaxFileBytes) + " bytes");
  } else {
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Replaces the whole table, errors included; nothing is lost, as this branch has added none of
    // its own.
    table = ParseTrainTable(text, source);
  }
  // Placed after all the branches so that read failures and parse faults are both logged.
  for (const std::string& error : table.errors)
    LogError(error);
  return table;
}

}  // namespace sw
