/*
 * Turns the JSON text of a level into a LevelDefinition, or into errors and warnings that point
 * into that text. LoadLevelFile reads the bytes and passes them to ParseLevel; its helper Parse
 * checks size, nesting and syntax, then lets a LevelReader walk the document. The reader first
 * reads single values, counting faults in a shared Context. If there are none, it fills in what
 * depends on other events, checks the events against one another and the route, and finally places
 * the viewpoints. A level is handed over only when no error was recorded; warnings do not hold it
 * back.
 */
#include "content/level/level_loader.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>

#include <nlohmann/json.hpp>

#include "content/level/auto_viewpoints.h"
#include "content/level/json_text_map.h"
#include "content/level/route_geometry.h"
#include "game/core/coins.h"
#include "platform/core/log.h"

namespace sw {
namespace {

using game::e_CAMERA_MODE;
using nlohmann::json;
using Names = std::vector<std::string_view>;

// Compared exactly with the file's "format" value; on a mismatch ReadFormat ends the read before
// anything else is looked at.
constexpr std::string_view kFormatName = "steelway-level";
// Caps the listed errors and, separately, the listed warnings. The hundredth error slot goes to
// the closing notice, so at most 99 faults are spelled out.
constexpr size_t kMaxErrors = 100;
// Bounds each component of a position to either side of zero, and a slope's rise_m as well.
constexpr double kMaxCoordinate_m = 100000.0;
// Bounds at_m and the single lengths and distances in the file. The sum of a route's pieces can
// still exceed it, which is why ReadTrack measures the finished line too.
constexpr double kMaxLength_m = kMaxRouteLength_m;
// Bounds an obstacle's three dimensions and also its sideways offset to either side of the track.
constexpr double kMaxObjectSize_m = 100.0;
// Enforced in ReadArray, so it covers events, route pieces, segment times and cars; the cars then
// meet the lower kMaxCrossingCars.
constexpr size_t kMaxListLength = 1000;
// Shared by "title" and "objective", and measured with std::string::size().
constexpr size_t kMaxTitleLength = 200;
constexpr int kMaxStops = 100;
constexpr int kMaxSpeedLimit = 500;
// One day, the longest time limit a single segment may have.
constexpr int kMaxSegmentTime_s = 24 * 3600;
// A double like the other bounds, because ReadInteger checks the range before it casts. A double
// holds each int32_t value exactly, so the comparison loses nothing at the edge.
constexpr double kInt32Max = std::numeric_limits<int32_t>::max();
// Steeper than this (at the middle of a slope) and a heavy train may stall on the way up.
constexpr double kSteepGrade = 0.06;
// The steepest grade a train climbs: the weakest engine, its drive eased in for a minute from a
// stand, pulls about this share of its train's weight up the track.
constexpr double kMaxGrade = 0.9;
// Half the width of the widest train: an obstacle closer to the centre line is in its way.
constexpr double kTrainHalfWidth_m = 1.6;
// The speed-limit sign has a face for these values only.
constexpr std::array<int, 9> kSignFaces{25, 30, 50, 60, 80, 100, 130, 150, 180};

// Per side of a station, not for both together.
constexpr int kMaxPassengers = 1000;
// The train's limit from "TrainPos" until it meets a speed limit.
constexpr int kStartSpeedLimit = 10;
// The longest engine: it has left a horn zone only once it is this far past the zone's end,
// and entering the next one before that would spoil the score of both.
constexpr double kLongestEngine_m = 20.0;
// A horn zone "in front of" a crossing starts before it and ends at most this far before it.
constexpr double kHornZoneReach_m = 200.0;
// The barriers take this long to come down; by default they start this long before the train
// arrives at the speed limits, so that the road is closed and clear in time.
constexpr double kBarrierClose_s = 1.0;
constexpr double kBarrierLead_s = 5.0;
// No lowered arm may come nearer the track centre line than the train's side and a margin.
constexpr double kMinBarrierClearance_m = kTrainHalfWidth_m + 0.4;
// Also the upper bound for a barrier arm; ReadCrossing then compares the arm with the actual road
// width.
constexpr double kMaxRoadWidth_m = 30.0;
// Half of this bounds the barrier clearance, since a road is centred on the track and reaches half
// its length to each side.
constexpr double kMaxRoadLength_m = 2000.0;
// The accepted angles run from 30 to 150 degrees. That keeps sin(angle) at 0.5 or more;
// RoadHalfSpan_m and BarrierDistance_m divide by it and would grow without limit as the road came
// closer to parallel with the track.
constexpr double kMinCrossingAngle_deg = 30.0;

// Past the longest engine (20 m) with room to spare: a train that overruns its stop leaves the
// zone, which switches it off, before it reaches the buffer stop.
constexpr float kDefaultBlockerOffset_m = 30.0f;
// A station that keeps this default needs an at_m of at least 30, because CheckEvents refuses a
// trigger before the route start.
constexpr float kDefaultSideTriggerBefore_m = 30.0f;
// Through the road width this is also the default arm length, so a lowered arm spans the whole
// road.
constexpr float kDefaultRoadWidth_m = 7.0f;
constexpr float kDefaultCrossingAngle_deg = 90.0f;
constexpr float kDefaultBarrierClearance_m = 4.0f;
// Road left beyond each barrier when the file gives no road_length_m. A square crossing with
// default width and clearance has its barriers 4 m out, so its road becomes 2 * (4 + 25) = 58 m
// long.
constexpr float kRoadBeyondBarrier_m = 25.0f;
// Used for the distance before the crossing and, unless a length is given, for the zone's length
// too, so the zone ends at the crossing. A crossing nearer than 150 m to the route start has to
// give its own value or switch the zone off.
constexpr float kDefaultHornZoneBefore_m = 150.0f;

// A junction's line and the route after it both start with kJunctionSplit_m of short segments
// (the switch turns three of them on or off), so each must be at least that long.
constexpr double kJunctionSplit_m = 30.0;
// How far along the two lines of a junction are compared to see that they part to `side`, and
// how far apart they must be there.
constexpr double kJunctionPartingCheck_m = 100.0;
// Measured along the right-hand vector of the junction's pose, towards the side the junction
// names; falling short of it gives a warning, not an error.
constexpr double kJunctionParted_m = 3.0;
// A junction that keeps this default needs an at_m of at least 150, since the enabling volume may
// not lie before the route start.
constexpr float kDefaultArmBefore_m = 150.0f;
// The same holds for signals: with this default the signal has to stand at least 200 m along the
// route.
constexpr float kDefaultAlertBefore_m = 200.0f;
constexpr float kDefaultSignalWait_s = 100.0f;
// Bounds a signal's wait and a road car's delay alike.
constexpr double kMaxWait_s = 3600.0;
constexpr float kDefaultTrafficStartBefore_m = 250.0f;
constexpr float kDefaultCarSpeed_mps = 8.0f;
constexpr double kMaxCarSpeed_mps = 40.0;
// Counts the cars from both road ends together.
constexpr size_t kMaxCrossingCars = 20;
// A "look" is an index into that table, so the accepted values are 0 to 9.
constexpr int kTrainLooks = 10;  // the entries of the train table
// The engine counts as one of the cars, so 1 means an engine alone.
constexpr int kMaxAiCars = 10;
constexpr int kDefaultAiCars = 3;
constexpr float kDefaultAiSpeed_mps = 12.0f;
constexpr double kMaxAiSpeed_mps = 60.0;
// An AI car needs about this much track: the longest car and its coupling.
constexpr double kAiCarLength_m = 18.0;
// Stored for each AI train that gives no torque, whatever its mover; ReadAiTrain warns only about
// a torque that was written for a train not driven by physics.
constexpr int32_t kDefaultAiTorque_nm = 40000;

// Index 0 has to stay "left" and 1 "right": ReadSide turns the index into a Side, and the station,
// queue and junction checks use the same indices to name a side.
const Names kSides{"left", "right"};
// ReadPiece treats whatever is neither "straight" nor "arc" as a slope, so a new kind needs its
// own branch there.
const Names kPieceKinds{"straight", "arc", "slope"};
// A name added here needs a branch in ReadEvents, where the last else takes what no branch names
// for an AI train, and an entry in kAdditions if older file versions must not use it.
const Names kEventKinds{"speed_limit",    "station",  "obstacle", "camera_zone", "horn_zone",
                        "level_crossing", "junction", "signal",   "ai_train",    "tutorial"};
// The hints a tutorial volume shows, in the order of e_INSTRUCTION_TRIGGER.
const Names kTutorialHints{"speed_limit", "junction_left", "junction_right",
                           "horn",        "station_brake", "signal"};
// In the order of TrafficLoop, because ReadRoadTraffic casts the index.
const Names kLoopTypes{"none", "loop", "pingPong"};
// In the order of AiTrainMover, because ReadAiTrain casts the index.
const Names kAiMovers{"waypoints", "path", "physics"};
// In the order of ObstacleKind, because ReadObstacle casts the index and also uses it to pick from
// kDefaultObstacleSize_m.
const Names kObstacleKinds{"box", "rock", "car"};
// The camera modes a zone may ask for. The match is exact, capitals included, and EnumFromName has
// to know the same spelling, since it supplies the value.
const Names kZoneModes{"BridgeView_1",  "BridgeView_2",  "BridgeView_3",  "DriverView",
                       "SmoothFollow1", "smoothfollow2", "smoothfollow3", "smoothfollow4",
                       "smoothfollow5", "smoothfollow6"};
// Indexed like kObstacleKinds; each entry is width across the track, height, and length along it.
constexpr std::array<Vec3, 3> kDefaultObstacleSize_m{Vec3{2.0f, 2.0f, 2.0f}, Vec3{3.0f, 2.0f, 3.0f},
                                                     Vec3{2.0f, 1.5f, 4.5f}};

// What each version after the first added: a file must declare that version to use it.
struct Addition {
  // The key as the file spells it and as it is passed to Context::Admits.
  std::string_view name;
  // The lowest file version in which the key may appear.
  int version;
};
// A name that is not listed, such as "station", is admitted from version 1 on. The array size is
// part of the type and has to grow with the list.
constexpr std::array<Addition, 10> kAdditions{{{"horn_zone", 2},
                                               {"level_crossing", 2},
                                               {"passengers", 2},
                                               {"junction", 3},
                                               {"signal", 3},
                                               {"ai_train", 3},
                                               {"road_traffic", 3},
                                               {"tutorial", 4},
                                               {"light", 5},
                                               {"objective", 5}}};
// In the order of TimeOfDay, because ReadDocument casts the index.
const Names kLights{"day", "morning", "evening"};

// A template so that a float is printed as a float: 0.1f reads "0.1", whereas the same value
// widened to double would show its rounding tail. The 1e15 bound keeps the cast to long long in
// range; infinity and NaN fail the test and go to to_chars.
template <class T>
std::string Number(T value) {
  // Whole numbers in full (100000, not 1e+05); the rest as short as they round-trip.
  if (std::floor(value) == value && std::abs(value) < T{1e15})
    return std::to_string(static_cast<long long>(value));
  // The shortest round-trip form of a double takes at most 24 characters, so 32 are enough; the
  // "?" covers a failed conversion without throwing.
  std::array<char, 32> buffer{};
  const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  return ec == std::errc() ? std::string(buffer.data(), end) : std::string("?");
}

// JSON escaping keeps quotes and line breaks from a file's text from breaking up a message. The
// replace handler matters because Describe may cut a string in the middle of a UTF-8 character:
// the broken part becomes a replacement character, where the default handler would throw.
std::string Quoted(std::string_view text) {
  return json(std::string(text)).dump(-1, ' ', false, json::error_handler_t::replace);
}

// How a value reads in a message: scalars as written, containers by their kind.
std::string Describe(const json& value) {
  switch (value.type()) {
    case json::value_t::null:
      return "null";
    case json::value_t::boolean:
      return value.get<bool>() ? "true" : "false";
    case json::value_t::string: {
      const auto& text = value.get_ref<const std::string&>();
      // Long strings are cut after 40 bytes, with the dots outside the quotes to show that they
      // are not part of the value.
      return text.size() > 40 ? Quoted(text.substr(0, 40)) + "..." : Quoted(text);
    }
    // The JSON library keeps negative integers as signed and parsed non-negative ones as unsigned.
    // Reading each in its own type prints a value above the int64_t maximum correctly.
    case json::value_t::number_integer:
      return std::to_string(value.get<int64_t>());
    case json::value_t::number_unsigned:
      return std::to_string(value.get<uint64_t>());
    case json::value_t::number_float:
      return Number(value.get<double>());
    case json::value_t::object:
      return "an object";
    case json::value_t::array:
      return "an array";
    default:
      return "a value";
  }
}

// Forms the plural with a plain "s", so `thing` has to be a noun that allows it: 1 gives "1 car",
// 0 gives "0 cars".
std::string Count(int64_t n, std::string_view thing) {
  return std::to_string(n) + " " + std::string(thing) + (n == 1 ? "" : "s");
}

// Puts last_joiner between the last two names and commas between the others; a single name gets no
// joiner.
std::string QuotedList(const Names& names, std::string_view last_joiner) {
  std::string out;
  for (size_t i = 0; i < names.size(); ++i) {
    if (i > 0) out += i + 1 == names.size() ? last_joiner : ", ";
    out += Quoted(names[i]);
  }
  return out;
}

// Two names read as a pair, such as "left" or "right"; any other number is introduced by "one of".
std::string OneOf(const Names& names) {
  return names.size() == 2 ? QuotedList(names, " or ") : "one of " + QuotedList(names, ", ");
}

// Levenshtein distance: the fewest insertions, deletions and substitutions that turn a into b. It
// keeps a single row of the usual table. "statoin" against "station" needs two substitutions and
// gives 2.
size_t EditDistance(std::string_view a, std::string_view b) {
  // Keys come from the file and may be very long, while the work grows with the product of both
  // lengths. The 64 returned here is far above the 2 that Expected accepts, so such a key gets no
  // suggestion on this ground.
  if (a.size() > 64 || b.size() > 64) return 64;
  std::vector<size_t> row(b.size() + 1);
  // The row for an empty a: reaching the first j characters of b takes j insertions.
  for (size_t j = 0; j <= b.size(); ++j)
    row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    // Saves the upper-left neighbour, which the next assignment overwrites.
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t above = row[j];
      // Here row[j] still holds the value from the row above, row[j - 1] already the new one, and
      // `diagonal` the old one to the upper left. The right side must be evaluated in this state,
      // which is why the old row[j] was copied to `above` first.
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// "did you mean" for a near miss or a name cut short, else the full list.
std::string Expected(std::string_view got, const Names& known) {
  // The first name that qualifies wins, not the closest. Among the event kinds "zone" therefore
  // suggests "camera_zone", although "horn_zone" contains it as well.
  for (std::string_view name : known) {
    const bool near = EditDistance(got, name) <= 2 || name.find(got) != std::string_view::npos;
    // Texts of one or two characters get the full list: they occur inside many names and lie
    // within two edits of other short ones, so a suggestion would be a guess.
    if (near && got.size() > 2) return "did you mean " + Quoted(name) + "?";
  }
  return "expected " + OneOf(known);
}

// What the readers share while one file is read: where issues go, the map from JSON pointers to
// lines, the fault count and the file's version. The map and the result are held by reference and
// must outlive it.
class Context {
 public:
  Context(std::string source, const JsonTextMap& map, LevelLoadResult& result)
      : source_(std::move(source)), map_(map), result_(result) {}

  void Error(std::string pointer, std::string message) {
    // Counted before the cap is looked at. Readers compare Faults() before and after a step to
    // learn whether it failed, and that has to work even for a fault that is no longer listed.
    ++faults_;
    auto& errors = result_.errors;
    if (errors.size() + 1 < kMaxErrors) {
      errors.push_back(Issue(IssueSeverity::kError, std::move(pointer), std::move(message)));
    } else if (errors.size() + 1 == kMaxErrors) {
      // Takes the last free slot once; from then on the list is full and neither branch applies.
      LevelIssue last =
          Issue(IssueSeverity::kError, "", "too many errors; the rest are not listed");
      last.line = 0;
      errors.push_back(std::move(last));
    }
  }
  void Warning(std::string pointer, std::string message) {
    // Warnings past the cap are dropped without a notice, and they do not count as faults.
    if (result_.warnings.size() < kMaxErrors)
      result_.warnings.push_back(
          Issue(IssueSeverity::kWarning, std::move(pointer), std::move(message)));
  }
  // The count so far, unlisted errors included. Readers save it before a step and compare
  // afterwards; ReadDocument tests it against zero.
  int Faults() const { return faults_; }
  // Has to be called before the first Admits, because until then the file counts as version 1 and
  // the later additions would be refused.
  void SetVersion(int version) { version_ = version; }

  // Whether the file's version has `name`; when it has not, says so at `pointer`.
  bool Admits(std::string_view name, const std::string& pointer) {
    for (const Addition& addition : kAdditions) {
      // Passes over entries for other names and additions the file is new enough for. "signal" in
      // a version 2 file gets past this test, since 2 is less than 3, and is reported.
      if (addition.name != name || version_ >= addition.version) continue;
      Error(pointer, std::string(name) + " needs version " + std::to_string(addition.version) +
                         " of the format; this file is version " + std::to_string(version_));
      return false;
    }
    return true;
  }

 private:
  LevelIssue Issue(IssueSeverity severity, std::string pointer, std::string message) const {
    LevelIssue issue;
    issue.severity = severity;
    issue.source = source_;
    // Looked up before the pointer is moved into the issue on the next line; in the other order
    // the lookup would use a moved-from string.
    issue.line = map_.LineOf(pointer);
    issue.pointer = std::move(pointer);
    issue.message = std::move(message);
    return issue;
  }

  std::string source_;
  // Belongs to Parse, which builds it from the same text the document was parsed from, so pointers
  // and lines agree.
  const JsonTextMap& map_;
  LevelLoadResult& result_;
  // Errors only, and all of them, even those past kMaxErrors.
  int faults_ = 0;
  int version_ = 1;
};

// The keys of one JSON object: asked for one by one, then the rest rejected as unknown.
class ObjectReader {
 public:
  // A value that is not an object is reported once, here. Afterwards the lookups return null and
  // RejectUnknownKeys does nothing, so the same mistake does not also produce a message for each
  // required key.
  ObjectReader(Context& ctx, const json& value, std::string pointer)
      : ctx_(ctx), value_(value), pointer_(std::move(pointer)), ok_(value.is_object()) {
    if (!ok_) ctx_.Error(pointer_, "expected an object { ... }, got " + Describe(value));
  }

  bool Ok() const { return ok_; }
  const std::string& Pointer() const { return pointer_; }
  // Builds the JSON pointer of a key under this object. The key need not exist, which lets a
  // missing one be named in a message.
  std::string PathOf(std::string_view key) const {
    return pointer_ + "/" + JsonPointerSegment(key);
  }
  const json& Value() const { return value_; }

  // Asking for a key also declares it as known, whether or not it is present. A reader therefore
  // has to ask for each key it permits, on whichever path it takes, before RejectUnknownKeys runs.
  // A key written with the value null yields a pointer to that null, so it is not mistaken for an
  // absent one.
  const json* Optional(std::string_view key) {
    // The test keeps the list free of repeats when a key is asked for twice, as ReadLevelData does
    // with mi_NoOfStops.
    if (std::find(known_.begin(), known_.end(), key) == known_.end()) known_.emplace_back(key);
    if (!ok_) return nullptr;
    const auto it = value_.find(std::string(key));
    // Points into the parsed document and is valid as long as that document is.
    return it == value_.end() ? nullptr : &*it;
  }
  // Returns null after reporting a missing key. The Read functions take null quietly, so the
  // result can be passed straight on without a second message.
  const json* Required(std::string_view key) {
    const json* value = Optional(key);
    // Reported only for a real object; the constructor has already complained about anything else.
    if (ok_ && !value) ctx_.Error(PathOf(key), "required key is missing");
    return value;
  }
  // Call it last: a key not asked for by then is reported, with the closest known key as a
  // suggestion.
  void RejectUnknownKeys() {
    if (!ok_) return;
    // Views into known_, which must not change while they are in use; nothing in this loop adds to
    // it.
    const Names known(known_.begin(), known_.end());
    for (const auto& item : value_.items()) {
      if (std::find(known.begin(), known.end(), item.key()) != known.end()) continue;
      ctx_.Error(PathOf(item.key()), "unknown key; " + Expected(item.key(), known));
    }
  }

 private:
  Context& ctx_;
  const json& value_;
  std::string pointer_;
  bool ok_;
  std::vector<std::string> known_;
};

// Both ends belong to the range unless min_excluded is set, as it is for lengths that must be
// greater than zero.
struct Range {
  double min;
  double max;
  bool min_excluded = false;
};

std::optional<double> InRange(Context& ctx, const std::string& pointer, double x, Range range) {
  // Both limits are tested as "not inside" rather than "outside", so a NaN, for which each
  // comparison is false, is refused as well.
  if (range.min_excluded ? !(x > range.min) : !(x >= range.min)) {
    ctx.Error(pointer, (range.min_excluded ? "must be greater than " : "must be at least ") +
                           Number(range.min) + ", got " + Number(x));
    return std::nullopt;
  }
  if (!(x <= range.max)) {
    ctx.Error(pointer, "must be at most " + Number(range.max) + ", got " + Number(x));
    return std::nullopt;
  }
  return x;
}

// The pattern the Read functions follow: null gives nullopt without a message, a bad value gives
// nullopt after an error. A caller that must tell the two apart keeps the JSON pointer or compares
// Faults().
std::optional<double> ReadNumber(Context& ctx, const json* value, const std::string& pointer,
                                 Range range) {
  if (!value) return std::nullopt;
  if (!value->is_number()) {
    ctx.Error(pointer, "expected a number, got " + Describe(*value));
    return std::nullopt;
  }
  return InRange(ctx, pointer, value->get<double>(), range);
}

std::optional<float> ReadFloat(Context& ctx, const json* value, const std::string& pointer,
                               Range range) {
  // The range is checked on the double as written; the value is narrowed to float afterwards, so
  // messages show the number from the file.
  const auto x = ReadNumber(ctx, value, pointer, range);
  return x ? std::optional<float>(static_cast<float>(*x)) : std::nullopt;
}

std::optional<int32_t> ReadInteger(Context& ctx, const json* value, const std::string& pointer,
                                   Range range) {
  if (!value) return std::nullopt;
  // Numbers go through double, so 12.0 is accepted as 12 while 12.5 is reported. The 0.0 merely
  // stands in until the next test reports a value that is no number.
  const double x = value->is_number() ? value->get<double>() : 0.0;
  if (!value->is_number() || std::floor(x) != x) {
    ctx.Error(pointer, "expected a whole number, got " + Describe(*value));
    return std::nullopt;
  }
  const auto checked = InRange(ctx, pointer, x, range);
  // The cast relies on the caller's range lying within int32_t.
  return checked ? std::optional<int32_t>(static_cast<int32_t>(*checked)) : std::nullopt;
}

std::optional<bool> ReadBool(Context& ctx, const json* value, const std::string& pointer) {
  if (!value) return std::nullopt;
  // Nothing is converted: 1, 0 and "true" are errors.
  if (!value->is_boolean()) {
    ctx.Error(pointer, "expected true or false, got " + Describe(*value));
    return std::nullopt;
  }
  return value->get<bool>();
}

std::optional<std::string> ReadString(Context& ctx, const json* value, const std::string& pointer) {
  if (!value) return std::nullopt;
  if (!value->is_string()) {
    ctx.Error(pointer, "expected a string, got " + Describe(*value));
    return std::nullopt;
  }
  return value->get<std::string>();
}

// The index of the value in `names`.
std::optional<size_t> ReadChoice(Context& ctx, const json* value, const std::string& pointer,
                                 const Names& names) {
  if (!value) return std::nullopt;
  // The comparison is exact and case-sensitive. A value that is no string falls through to the
  // same message as an unknown name, so the list of choices is shown either way.
  if (value->is_string()) {
    const auto& text = value->get_ref<const std::string&>();
    const auto it = std::find(names.begin(), names.end(), text);
    if (it != names.end()) return static_cast<size_t>(it - names.begin());
  }
  ctx.Error(pointer, "expected " + OneOf(names) + ", got " + Describe(*value));
  return std::nullopt;
}

// Relies on kSides having just the two entries: index 0 is left, and the other one is right.
std::optional<Side> ReadSide(Context& ctx, const json* value, const std::string& pointer) {
  const auto index = ReadChoice(ctx, value, pointer, kSides);
  return index ? std::optional<Side>(*index == 0 ? Side::kLeft : Side::kRight) : std::nullopt;
}

std::optional<Vec3> ReadVec3(Context& ctx, const json* value, const std::string& pointer,
                             Range range) {
  if (!value) return std::nullopt;
  // The array size is part of the test, so the indexing below cannot run past the end.
  if (!value->is_array() || value->size() != 3) {
    ctx.Error(pointer, "expected [x, y, z], an array of 3 numbers, got " + Describe(*value) +
                           (value->is_array() ? " of " + std::to_string(value->size()) : ""));
    return std::nullopt;
  }
  Vec3 out{0.0f};
  bool ok = true;
  for (int i = 0; i < 3; ++i) {
    const auto x =
        ReadFloat(ctx, &(*value)[static_cast<size_t>(i)], pointer + "/" + std::to_string(i), range);
    // The component is read before `ok` is combined, so reading goes on after a bad one and each
    // faulty component gets its own message at "/0", "/1" or "/2".
    ok = ok && x.has_value();
    out[i] = x.value_or(0.0f);
  }
  return ok ? std::optional<Vec3>(out) : std::nullopt;
}

std::optional<Vec3> ReadPosition(Context& ctx, const json* value, const std::string& pointer) {
  return ReadVec3(ctx, value, pointer, {-kMaxCoordinate_m, kMaxCoordinate_m});
}

// Hands the value back when it is an array of acceptable length, and null otherwise. An empty
// array passes; the callers that need an entry test for it themselves.
const json* ReadArray(Context& ctx, const json* value, const std::string& pointer,
                      std::string_view of_what) {
  if (!value) return nullptr;
  if (!value->is_array()) {
    ctx.Error(pointer,
              "expected an array of " + std::string(of_what) + ", got " + Describe(*value));
    return nullptr;
  }
  // Checked before any entry is read, so an overlong list costs one message instead of one per
  // entry.
  if (value->size() > kMaxListLength) {
    ctx.Error(pointer, "at most " + std::to_string(kMaxListLength) + " " + std::string(of_what) +
                           ", got " + std::to_string(value->size()));
    return nullptr;
  }
  return value;
}

// A viewpoint as written: look_at may be left to a default.
struct WrittenViewpoint {
  Vec3 position{0.0f};
  // Left empty when the file does not give it, so that FillViewpoints can tell a missing target
  // from a written one and supply its own.
  std::optional<Vec3> look_at;
};

std::optional<WrittenViewpoint> ReadViewpoint(Context& ctx, const json& value,
                                              const std::string& pointer) {
  ObjectReader r(ctx, value, pointer);
  const auto position = ReadPosition(ctx, r.Required("position"), r.PathOf("position"));
  const json* look_at_value = r.Optional("look_at");
  const auto look_at = ReadPosition(ctx, look_at_value, r.PathOf("look_at"));
  r.RejectUnknownKeys();
  // A missing look_at is allowed, but one that was written and failed discards the whole
  // viewpoint.
  if (!position || (look_at_value && !look_at)) return std::nullopt;
  // Closer than 1 cm, the two points give no usable viewing direction.
  if (look_at && glm::length(*look_at - *position) < 0.01f) {
    ctx.Error(r.PathOf("look_at"), "must differ from the position");
    return std::nullopt;
  }
  return WrittenViewpoint{*position, look_at};
}

// The one key of an object that names its kind, as in {"at_m": 5, "station": { ... }}. Keys in
// `other_keys` belong to the object itself.
struct KindEntry {
  std::string key;
  // Points into the document and may be of any JSON type; the caller wraps it in an ObjectReader,
  // which reports what is not an object.
  const json* body = nullptr;
};

// Sorts the keys of the object into kinds and unknown ones and expects exactly one kind. It
// reports unknown keys itself, so callers do not run RejectUnknownKeys on this object. An empty
// result means the trouble has been reported.
std::optional<KindEntry> ReadKind(Context& ctx, ObjectReader& r, const Names& kinds,
                                  const Names& later_kinds, const Names& other_keys,
                                  std::string_view what) {
  if (!r.Ok()) return std::nullopt;
  std::vector<std::string> named, unknown;
  for (const auto& item : r.Value().items()) {
    const std::string& key = item.key();
    if (std::find(other_keys.begin(), other_keys.end(), key) != other_keys.end()) continue;
    // A name from later_kinds counts as a kind too, so that it gets the message about a later
    // version further down and not the one about an unknown key.
    const bool is_kind =
        std::find(kinds.begin(), kinds.end(), key) != kinds.end() ||
        std::find(later_kinds.begin(), later_kinds.end(), key) != later_kinds.end();
    (is_kind ? named : unknown).push_back(key);
  }
  Names all_keys = other_keys;
  all_keys.insert(all_keys.end(), kinds.begin(), kinds.end());
  // With no kind and a single stray key, that key is most likely a misspelt kind, so the
  // suggestion is drawn from the kinds alone: "statoin" is answered with "station".
  if (named.empty() && unknown.size() == 1) {
    ctx.Error(r.PathOf(unknown[0]),
              "unknown " + std::string(what) + " kind; " + Expected(unknown[0], kinds));
    return std::nullopt;
  }
  // Does not return: if a kind was found as well, its body is still read, and one load can report
  // the faults in both.
  for (const std::string& key : unknown)
    ctx.Error(r.PathOf(key), "unknown key; " + Expected(key, all_keys));
  if (named.empty()) {
    // With two or more stray keys each has been reported above, and a further message about the
    // missing kind would add nothing.
    if (unknown.empty()) {
      ctx.Error(r.Pointer(),
                "names no " + std::string(what) + " kind; add one of " + QuotedList(kinds, ", "));
    }
    return std::nullopt;
  }
  if (named.size() > 1) {
    ctx.Error(r.Pointer(), "names two kinds, " + Quoted(named[0]) + " and " + Quoted(named[1]) +
                               "; each " + std::string(what) + " has one");
    return std::nullopt;
  }
  // Not null, because the name was taken from this object's own keys.
  const json* body = r.Optional(named[0]);
  if (std::find(later_kinds.begin(), later_kinds.end(), named[0]) != later_kinds.end()) {
    ctx.Error(r.PathOf(named[0]), Quoted(named[0]) + " comes with a later version of the format; " +
                                      "this game reads up to version " +
                                      std::to_string(kLevelFormatVersion));
    return std::nullopt;
  }
  // Asked last, so the version message appears only for an object that is otherwise well formed.
  if (!ctx.Admits(named[0], r.PathOf(named[0]))) return std::nullopt;
  return KindEntry{named[0], body};
}

// Where each read event came from, for messages about how events relate.
struct EventSources {
  // Each list runs parallel to the one of the same name in LevelDefinition: entry i holds the JSON
  // pointer of event i, such as "/events/3". A reader has to append to both or to neither, or
  // later messages would name the wrong event.
  std::vector<std::string> speed_limits, stations, obstacles, camera_zones, crossings, junctions,
      signals, ai_trains, tutorials;
  std::vector<bool> zone_look_at_given;
  // Parallel to crossings. Tells a gate distance from the file apart from the 0 that ReadCrossing
  // stores until PlaceCrossings computes one.
  std::vector<bool> gate_given;
  // Reordered together with the zones in PlaceCrossings.
  std::vector<std::string> horn_zones;  // the event of each, a crossing's for its own zone
};

// How fast a train at the speed limits runs along the route: from each stretch's start on, the
// last limit met. The speed read-out shows |v|^2 / 5 for v in m/s.
class LimitSpeeds {
 public:
  // Needs the limits in route order, which ReadEvents enforces; the loops below take the start of
  // one stretch as the end of the one before it.
  explicit LimitSpeeds(const std::vector<SpeedLimitEvent>& limits) {
    // The stretch before the first limit: at the start limit of 10 the train runs at sqrt(50),
    // about 7.07 m/s. If the first limit stands at 0, this stretch has no length and adds nothing.
    stretches_.push_back({0.0, Speed_mps(kStartSpeedLimit)});
    for (const SpeedLimitEvent& limit : limits)
      stretches_.push_back({limit.at_m, Speed_mps(limit.limit)});
  }

  // Adds up the time for the part of each stretch that lies between the two places. With a limit
  // of 80 (20 m/s) from 100 m on, 50 to 200 m takes 50 / 7.07 + 100 / 20, about 12.1 s.
  double Seconds(double from_m, double to_m) const {
    double seconds = 0.0;
    for (size_t i = 0; i < stretches_.size(); ++i) {
      // The last stretch has no successor and runs on to to_m.
      const double end = i + 1 < stretches_.size() ? stretches_[i + 1].start_m : to_m;
      // The length of the overlap; zero or negative when the stretch lies outside the asked part.
      const double run = std::min(end, to_m) - std::max(stretches_[i].start_m, from_m);
      if (run > 0.0) seconds += run / stretches_[i].speed_mps;
    }
    return seconds;
  }

  // How far before `to_m` a train is `seconds` away from it; at most to_m (the route start).
  double DistanceBefore(double to_m, double seconds) const {
    // Walks back from to_m stretch by stretch and uses up the time. With a limit of 80 from 100 m
    // on and to_m = 150, 5 s go as 2.5 s for the last 50 m and 2.5 s at 7.07 m/s for another 17.7
    // m, so the result is about 67.7 m.
    double at = to_m;
    for (size_t i = stretches_.size(); i-- > 0;) {
      const Stretch& s = stretches_[i];
      // Skips stretches that begin at or beyond the place reached; they lie wholly ahead of it.
      if (s.start_m >= at) continue;
      const double needed = (at - s.start_m) / s.speed_mps;
      // The remaining time ends within this stretch: at - seconds * speed is the place, and its
      // distance to to_m is returned.
      if (needed >= seconds) return to_m - (at - seconds * s.speed_mps);
      seconds -= needed;
      at = s.start_m;
    }
    // Even from the route start the train arrives sooner than asked, so the whole way is returned
    // and the place falls on the start.
    return to_m;
  }

 private:
  struct Stretch {
    double start_m;
    double speed_mps;
  };
  // The inverse of the read-out |v|^2 / 5: a limit of 80 gives sqrt(400) = 20 m/s.
  static double Speed_mps(int limit) { return std::sqrt(5.0 * limit); }
  std::vector<Stretch> stretches_;
};

// Holds the tour as written until the route geometry exists; FillViewpoints then completes the
// views that are missing or lack a target.
struct WrittenTour {
  std::array<std::optional<WrittenViewpoint>, 3> views;
};

// Reads one document into level_ and then checks it as a whole. The event sources and track totals
// build up during the read, so an instance serves a single document. After a fault level_ may be
// half filled; Parse discards it then.
class LevelReader {
 public:
  LevelReader(Context& ctx, LevelDefinition& level) : ctx_(ctx), level_(level) {}

  // The first half reads values and may be in any state of error; the second half relates them and
  // can rely on clean input. Within the second half the order of the calls matters.
  void ReadDocument(const json& doc) {
    ObjectReader r(ctx_, doc, "");
    if (!r.Ok()) return;
    // Without a known format and version nothing else is judged, as Admits needs the version to
    // tell what the file may contain.
    if (!ReadFormat(r)) return;
    ReadLine(r, "title", level_.title);
    ReadLine(r, "objective", level_.objective);
    if (const auto theme = ReadChoice(ctx_, r.Required("theme"), r.PathOf("theme"),
                                      Names(kThemeScenes.begin(), kThemeScenes.end()))) {
      level_.theme = kThemeScenes[*theme];
    }
    if (const json* light = r.Optional("light"); light && ctx_.Admits("light", r.PathOf("light"))) {
      if (const auto choice = ReadChoice(ctx_, light, r.PathOf("light"), kLights))
        level_.light = static_cast<TimeOfDay>(*choice);
    }
    if (const json* data = r.Required("level_data")) ReadLevelData(*data);
    if (const json* route = r.Required("route")) ReadTrack(*route, "/route", "route", level_.route);
    // The route is read before the events, so its pieces count first towards the track caps, and
    // the junction and AI tracks add to them.
    ReadEvents(ReadArray(ctx_, r.Required("events"), r.PathOf("events"), "events"));
    if (const json* tour = r.Optional("tour")) ReadTour(*tour);
    r.RejectUnknownKeys();
    // Rules that relate several places hold only once every place reads cleanly.
    if (ctx_.Faults() > 0) return;
    // Possible only now: ReadTrack has made sure that the route has at least one piece and is not
    // too long.
    const RouteGeometry geometry(level_.route);
    // Comes before CheckEvents because it sets mi_NoOfStops when the file leaves it out, and
    // CheckEvents uses that number to find the last station served.
    CheckLevelData();
    // Comes before CheckCrossings, which needs the computed gate distances and the horn zones
    // sorted by start.
    PlaceCrossings();
    CheckEvents(geometry);
    CheckCrossings(geometry.Length_m());
    CheckJunctions(geometry);
    CheckSignals(geometry.Length_m());
    for (size_t i = 0; i < level_.ai_trains.size(); ++i) {
      CheckWithinRoute(sources_.ai_trains[i] + "/at_m", "the AI train's start volume",
                       level_.ai_trains[i].at_m, geometry.Length_m());
    }
    // The relating checks can add errors too; viewpoints are computed only for a level that passed
    // them.
    if (ctx_.Faults() == 0) FillViewpoints(geometry);
  }

 private:
  // A short text shown to the player, such as the title.
  void ReadLine(ObjectReader& r, std::string_view key, std::string& out) {
    // The key is optional. If it is present, its version is checked first: "objective" needs
    // version 5, while "title" has no entry in kAdditions and is admitted in each version.
    const json* value = r.Optional(key);
    if (!value || !ctx_.Admits(key, r.PathOf(key))) return;
    if (auto text = ReadString(ctx_, value, r.PathOf(key))) {
      if (text->size() > kMaxTitleLength) {
        ctx_.Error(r.PathOf(key),
                   "at most " + std::to_string(kMaxTitleLength) + " characters long");
      }
      // Reached for an overlong text as well, but the error just recorded keeps the level from
      // being returned.
      out = std::move(*text);
    }
  }

  bool ReadFormat(ObjectReader& r) {
    // Both keys are asked for before either is judged, so a file that lacks both is told so in one
    // go.
    const json* format = r.Required("format");
    const json* version = r.Required("version");
    if (!format || !version) return false;
    if (!format->is_string() || format->get_ref<const std::string&>() != kFormatName) {
      ctx_.Error(r.PathOf("format"),
                 "expected " + Quoted(kFormatName) + ", got " + Describe(*format));
      return false;
    }
    // The upper bound is the integer range, not the supported version, so that a newer file gets
    // the clearer message below.
    const auto number = ReadInteger(ctx_, version, r.PathOf("version"), {1, kInt32Max});
    if (!number) return false;
    if (*number > kLevelFormatVersion) {
      ctx_.Error(r.PathOf("version"), "this game reads level files up to version " +
                                          std::to_string(kLevelFormatVersion) +
                                          "; this one is version " + std::to_string(*number));
      return false;
    }
    // From here on Admits judges keys by the file's own version.
    ctx_.SetVersion(*number);
    return true;
  }

  void ReadLevelData(const json& value) {
    ObjectReader r(ctx_, value, "/level_data");
    LevelDataFields& data = level_.level_data;
    if (auto n = ReadInteger(ctx_, r.Required("mi_Level"), r.PathOf("mi_Level"),
                             {1, kLastLevelNumber})) {
      data.mi_Level = *n;
    }
    // Remembers whether the key is present at all. Without it the number of stations becomes the
    // number of stops, which is known only after the events have been read.
    stops_given_ = r.Optional("mi_NoOfStops") != nullptr;
    if (auto n = ReadInteger(ctx_, r.Optional("mi_NoOfStops"), r.PathOf("mi_NoOfStops"),
                             {1, kMaxStops})) {
      data.mi_NoOfStops = *n;
    }
    const std::string times_path = r.PathOf("mf_TimeInSec");
    if (const json* times = ReadArray(ctx_, r.Required("mf_TimeInSec"), times_path,
                                      "segment times in whole seconds")) {
      if (times->empty())
        ctx_.Error(times_path, "needs a time for each segment; the list is empty");
      for (size_t i = 0; i < times->size(); ++i) {
        if (auto t = ReadInteger(ctx_, &(*times)[i], times_path + "/" + std::to_string(i),
                                 {1, kMaxSegmentTime_s})) {
          // A bad entry is skipped, which would shift those behind it; the recorded fault stops
          // the load before the list is used.
          data.mf_TimeInSec.push_back(*t);
        }
      }
    }
    // A best run of every level must fit a coin balance, or rewards would go unpaid.
    if (auto n = ReadInteger(ctx_, r.Required("_iMaximumRewards"), r.PathOf("_iMaximumRewards"),
                             {0, game::kMaxCoinReward})) {
      data._iMaximumRewards = *n;
    }
    if (auto n = ReadInteger(ctx_, r.Required("_iMaximumXPToGainForRewards"),
                             r.PathOf("_iMaximumXPToGainForRewards"), {1, kInt32Max})) {
      data._iMaximumXPToGainForRewards = *n;
    }
    r.RejectUnknownKeys();
  }

  // The route or an AI train's track (both with an optional start pose), or a junction's line
  // (laid from the junction, so without one), named `what` in messages.
  void ReadTrack(const json& value, const std::string& pointer, std::string_view what, Route& out,
                 bool has_start = true) {
    // Saved because the length and the track totals below make sense only for a track whose own
    // parts were all read cleanly; faults found elsewhere do not matter here.
    const int faults_before = ctx_.Faults();
    ObjectReader r(ctx_, value, pointer);
    // When has_start is false the key "start" is not asked for, so RejectUnknownKeys reports it in
    // a junction's track.
    if (const json* start = has_start ? r.Optional("start") : nullptr) {
      ObjectReader s(ctx_, *start, r.PathOf("start"));
      if (const json* position = s.Optional("position"))
        out.start.position =
            ReadPosition(ctx_, position, s.PathOf("position")).value_or(Vec3{0.0f});
      out.start.heading_deg =
          ReadFloat(ctx_, s.Optional("heading_deg"), s.PathOf("heading_deg"), {-360.0, 360.0})
              .value_or(0.0f);
      s.RejectUnknownKeys();
    }
    const std::string pieces_path = r.PathOf("pieces");
    const json* pieces = ReadArray(ctx_, r.Required("pieces"), pieces_path, "route pieces");
    r.RejectUnknownKeys();
    if (!pieces) return;
    if (pieces->empty()) {
      ctx_.Error(pieces_path, "the " + std::string(what) + " needs at least one piece");
      return;
    }
    for (size_t i = 0; i < pieces->size(); ++i) {
      ObjectReader p(ctx_, (*pieces)[i], pieces_path + "/" + std::to_string(i));
      const auto kind = ReadKind(ctx_, p, kPieceKinds, {}, {}, "route piece");
      // Goes on with the next piece, so one load names the faults of all pieces.
      if (!kind) continue;
      if (auto piece = ReadPiece(*kind, p.PathOf(kind->key))) out.pieces.push_back(*piece);
    }
    // With a piece missing, the measured length would be wrong and could add misleading messages.
    if (ctx_.Faults() != faults_before) return;
    const float length_m = RouteGeometry(out).Length_m();
    if (length_m > kMaxRouteLength_m) {
      ctx_.Error(pieces_path, "the " + std::string(what) + " is " + Number(length_m) +
                                  " m long; at most " + Number(kMaxRouteLength_m) + " m");
      return;
    }
    // Only tracks within the length limit are added to the totals, so an overlong one is not
    // reported twice.
    CountTrack(out, pieces_path);
  }

  // Every line of a level is laid as track; its length and its points (each a cross-section of
  // rails and a sleeper, so the vertex count follows) are capped over the whole level, and the
  // piece that passes a cap is named.
  void CountTrack(const Route& route, const std::string& pieces_path) {
    // The totals carry over from call to call: the route first, then the tracks of junctions and
    // AI trains in file order. Once a cap has been passed the loop no longer runs, so the excess
    // is reported a single time.
    for (size_t i = 0; i < route.pieces.size() && !track_too_large_; ++i) {
      const RoutePiece& piece = route.pieces[i];
      const double length_m = TrackLength_m(piece);
      track_m_ += length_m;
      // Estimates the points laid for the piece, rounding up because a last part shorter than the
      // spacing still takes a point.
      track_points_ +=
          std::ceil(PieceLength_m(piece) * SteepestStretch(piece) / TrackPointSpacing_m(piece));
      // Names the piece at which the running total passed the cap, which need not be the largest
      // one.
      const std::string at = pieces_path + "/" + std::to_string(i);
      if (track_m_ > kMaxTrackLength_m) {
        ctx_.Error(at, "the level's track reaches " + Number(std::round(track_m_)) +
                           " m along its lines here; at most " + Number(kMaxTrackLength_m) +
                           " m in all");
        track_too_large_ = true;
      } else if (track_points_ > kMaxTrackPoints) {
        ctx_.Error(at, "the level's track needs " + Number(track_points_) +
                           " points to lay up to here; at most " + Number(kMaxTrackPoints) +
                           " (tight curves take a point every degree)");
        track_too_large_ = true;
      }
    }
  }

  // Reads the body for the kind found by ReadKind. The result stays empty when a value is missing
  // or refused, and the unknown keys are checked in either case.
  std::optional<RoutePiece> ReadPiece(const KindEntry& kind, const std::string& pointer) {
    ObjectReader b(ctx_, *kind.body, pointer);
    std::optional<RoutePiece> piece;
    if (kind.key == "straight") {
      const auto length =
          ReadFloat(ctx_, b.Required("length_m"), b.PathOf("length_m"), {0.0, kMaxLength_m, true});
      if (length) piece = StraightPiece{*length};
    } else if (kind.key == "arc") {
      const auto radius =
          ReadFloat(ctx_, b.Required("radius_m"), b.PathOf("radius_m"), {0.0, kMaxLength_m, true});
      const auto angle =
          ReadFloat(ctx_, b.Required("angle_deg"), b.PathOf("angle_deg"), {0.0, 360.0, true});
      const auto turn = ReadSide(ctx_, b.Required("turn"), b.PathOf("turn"));
      // All three values are needed; each reader has already reported the one that failed.
      if (radius && angle && turn) piece = ArcPiece{*radius, *angle, *turn};
    } else {
      const auto length =
          ReadFloat(ctx_, b.Required("length_m"), b.PathOf("length_m"), {0.0, kMaxLength_m, true});
      const auto rise = ReadFloat(ctx_, b.Required("rise_m"), b.PathOf("rise_m"),
                                  {-kMaxCoordinate_m, kMaxCoordinate_m});
      if (length && rise) {
        // The S-curve is steepest at its middle, 1.5 times the average grade.
        const double climb = std::abs(double{*rise});
        // A rise of 6 m over 100 m averages 6% but peaks at 1.5 * 6 / 100 = 9%, enough for the
        // warning. A rise of 70 m peaks at 105% and is refused, although it is less than the run.
        const double grade = 1.5 * climb / *length;
        // Tested before the grade, because such a slope would exceed kMaxGrade too, and the rule
        // about its length is easier to act on.
        if (climb > *length) {
          ctx_.Error(b.PathOf("rise_m"), "a slope rises at most its length: " + Number(climb) +
                                             " m over a run of " + Number(*length) + " m");
        } else if (grade > kMaxGrade) {
          // round(grade * 1000) / 10 gives the percentage with one decimal: 0.0937 becomes 9.4.
          ctx_.Error(pointer, "the grade reaches " + Number(std::round(grade * 1000) / 10) +
                                  "% at the middle of the slope; no train climbs more than " +
                                  Number(kMaxGrade * 100) + "%");
        } else {
          piece = SlopePiece{*length, *rise};
        }
        // `piece` is empty when the slope was refused, so it is not warned about on top of the
        // error.
        if (piece && grade > kSteepGrade) {
          ctx_.Warning(pointer, "the grade reaches " + Number(std::round(grade * 1000) / 10) +
                                    "% at the middle of the slope; above " +
                                    Number(kSteepGrade * 100) + "% a train may stall");
        }
      }
    }
    b.RejectUnknownKeys();
    return piece;
  }

  void ReadEvents(const json* events) {
    if (!events) return;
    // The last distance that could be read, with the event it belongs to, for the check of route
    // order.
    std::optional<float> last_at;
    std::string last_pointer;
    for (size_t i = 0; i < events->size(); ++i) {
      ObjectReader r(ctx_, (*events)[i], "/events/" + std::to_string(i));
      // If this fails, the event's body is still read for its own faults. The readers below
      // receive the empty value and then store nothing.
      const auto at = ReadFloat(ctx_, r.Required("at_m"), r.PathOf("at_m"), {0.0, kMaxLength_m});
      // Caught ahead of ReadKind, which would call the key unknown; this message tells where it
      // belongs.
      if (r.Ok() && r.Value().contains("road_traffic")) {
        ctx_.Error(r.PathOf("road_traffic"),
                   "road traffic runs over a crossing: put \"road_traffic\" inside the "
                   "level_crossing it belongs to");
        continue;
      }
      const auto kind = ReadKind(ctx_, r, kEventKinds, {}, {"at_m"}, "event");
      // Equal distances are allowed, so several events may share a place.
      if (at && last_at && *at < *last_at) {
        ctx_.Error(r.PathOf("at_m"), "events are listed in route order; " + Number(*at) +
                                         " m comes after " + Number(*last_at) + " m at " +
                                         last_pointer);
      }
      // Updated even after an order error, so each event is measured against its direct
      // predecessor. For 100, 50, 60 m the 50 is reported and the 60 is not.
      if (at) {
        last_at = at;
        last_pointer = r.Pointer();
      }
      if (!kind) continue;
      // If the body is not an object, this reports it, and the reader below gets null for each key
      // without further messages.
      ObjectReader b(ctx_, *kind->body, r.PathOf(kind->key));
      // Each reader asks for its permitted keys, then appends the event and its source, or returns
      // without storing anything.
      if (kind->key == "speed_limit") {
        ReadSpeedLimit(b, r.Pointer(), at);
      } else if (kind->key == "station") {
        ReadStation(b, r.Pointer(), at);
      } else if (kind->key == "obstacle") {
        ReadObstacle(b, r.Pointer(), at);
      } else if (kind->key == "camera_zone") {
        ReadCameraZone(b, r.Pointer(), at);
      } else if (kind->key == "horn_zone") {
        ReadHornZone(b, r.Pointer(), at);
      } else if (kind->key == "level_crossing") {
        ReadCrossing(b, r.Pointer(), at);
      } else if (kind->key == "junction") {
        ReadJunction(b, r.Pointer(), at);
      } else if (kind->key == "signal") {
        ReadSignal(b, r.Pointer(), at);
      } else if (kind->key == "tutorial") {
        ReadTutorial(b, r.Pointer(), at);
      } else {
        ReadAiTrain(b, r.Pointer(), at);
      }
      // Runs after the reader even when that gave up early, so the readers have to ask for all
      // their keys before their first return.
      b.RejectUnknownKeys();
    }
  }

  void ReadSpeedLimit(ObjectReader& b, const std::string& event, std::optional<float> at) {
    const auto limit =
        ReadInteger(ctx_, b.Required("limit"), b.PathOf("limit"), {1, kMaxSpeedLimit});
    const json* side_value = b.Optional("sign_side");
    const auto side = ReadSide(ctx_, side_value, b.PathOf("sign_side"));
    // A side that was written but refused drops the event; one that was left out falls back to the
    // right.
    if (!limit || (side_value && !side) || !at) return;
    // Only a warning: the limit itself applies whatever the sign shows.
    if (std::find(kSignFaces.begin(), kSignFaces.end(), *limit) == kSignFaces.end()) {
      std::string faces;
      for (int face : kSignFaces)
        faces += (faces.empty() ? "" : ", ") + std::to_string(face);
      ctx_.Warning(b.PathOf("limit"), "the sign has no face for " + std::to_string(*limit) +
                                          " (it has " + faces + "); it shows its default face");
    }
    level_.speed_limits.push_back({*at, *limit, side.value_or(Side::kRight)});
    sources_.speed_limits.push_back(event);
  }

  void ReadStation(ObjectReader& b, const std::string& event, std::optional<float> at) {
    const Range length_range{0.0, kMaxLength_m, true};
    const auto zone =
        ReadFloat(ctx_, b.Required("zone_length_m"), b.PathOf("zone_length_m"), length_range);
    const auto side = ReadSide(ctx_, b.Required("side"), b.PathOf("side"));
    // Taken after the two required values, which are tested on their own below. The optional ones
    // come back empty both when absent and when wrong, so only the fault count tells whether a
    // default may be used.
    const int faults_before = ctx_.Faults();
    const auto platform = ReadFloat(ctx_, b.Optional("platform_length_m"),
                                    b.PathOf("platform_length_m"), length_range);
    const auto blocker = ReadBool(ctx_, b.Optional("road_blocker"), b.PathOf("road_blocker"));
    const auto offset = ReadFloat(ctx_, b.Optional("blocker_offset_m"),
                                  b.PathOf("blocker_offset_m"), {0.0, kMaxLength_m});
    // Zero is excluded, so the trigger stands strictly ahead of the stop zone.
    const auto before = ReadFloat(ctx_, b.Optional("side_trigger_before_m"),
                                  b.PathOf("side_trigger_before_m"), length_range);
    std::array<int32_t, 2> passengers{0, 0};  // left, right
    if (const json* value = b.Optional("passengers");
        value && ctx_.Admits("passengers", b.PathOf("passengers"))) {
      ObjectReader p(ctx_, *value, b.PathOf("passengers"));
      // The names in kSides serve as the keys here, which puts left at index 0 and right at index
      // 1.
      for (size_t i = 0; i < kSides.size(); ++i) {
        passengers[i] =
            ReadInteger(ctx_, p.Optional(kSides[i]), p.PathOf(kSides[i]), {0, kMaxPassengers})
                .value_or(0);
      }
      p.RejectUnknownKeys();
    }
    if (!zone || !side || ctx_.Faults() != faults_before || !at) return;
    StationEvent station;
    station.at_m = *at;
    station.zone_length_m = *zone;
    station.side = *side;
    // Without a length of its own the platform covers exactly the stop zone, as it is centred on
    // it.
    station.platform_length_m = platform.value_or(*zone);
    station.road_blocker = blocker.value_or(true);
    station.blocker_offset_m = offset.value_or(kDefaultBlockerOffset_m);
    station.side_trigger_before_m = before.value_or(kDefaultSideTriggerBefore_m);
    station.passengers_left = passengers[0];
    station.passengers_right = passengers[1];
    const Side far_side = *side == Side::kLeft ? Side::kRight : Side::kLeft;
    // Passengers on the side away from the platform are allowed, as scenery for instance; the
    // warning tells that they do not board.
    if (const int32_t stranded = station.PassengersOn(far_side); stranded > 0) {
      const size_t far = far_side == Side::kLeft ? 0 : 1;
      ctx_.Warning(b.PathOf("passengers") + "/" + std::string(kSides[far]),
                   Count(stranded, "passenger") + (stranded == 1 ? " waits" : " wait") +
                       " on the " + std::string(kSides[far]) +
                       ", but the platform and the doors are on the " +
                       std::string(kSides[1 - far]) + "; they never board");
    }
    level_.stations.push_back(station);
    sources_.stations.push_back(event);
  }

  void ReadObstacle(ObjectReader& b, const std::string& event, std::optional<float> at) {
    const auto kind = ReadChoice(ctx_, b.Required("kind"), b.PathOf("kind"), kObstacleKinds);
    const int faults_before = ctx_.Faults();
    const json* size_value = b.Optional("size_m");
    const auto size = ReadVec3(ctx_, size_value, b.PathOf("size_m"), {0.0, kMaxObjectSize_m, true});
    const auto offset = ReadFloat(ctx_, b.Optional("offset_m"), b.PathOf("offset_m"),
                                  {-kMaxObjectSize_m, kMaxObjectSize_m});
    // After this test an empty size or offset can only mean that the key was left out, so the
    // defaults below are right.
    if (!kind || ctx_.Faults() != faults_before || !at) return;
    level_.obstacles.push_back({*at, static_cast<ObstacleKind>(*kind),
                                size.value_or(kDefaultObstacleSize_m[*kind]),
                                offset.value_or(0.0f)});
    sources_.obstacles.push_back(event);
  }

  void ReadCameraZone(ObjectReader& b, const std::string& event, std::optional<float> at) {
    const auto length =
        ReadFloat(ctx_, b.Required("length_m"), b.PathOf("length_m"), {0.0, kMaxLength_m, true});
    // Three outcomes: a mode fit for zones is taken, a camera mode that exists but is not fit for
    // them is named as such, and any other text gets a spelling suggestion.
    std::optional<e_CAMERA_MODE> mode;
    if (const auto name = ReadString(ctx_, b.Required("mode"), b.PathOf("mode"))) {
      if (std::find(kZoneModes.begin(), kZoneModes.end(), *name) != kZoneModes.end()) {
        mode = game::EnumFromName<e_CAMERA_MODE>(*name);
      } else if (game::EnumFromName<e_CAMERA_MODE>(*name)) {
        ctx_.Error(b.PathOf("mode"),
                   Quoted(*name) + " is not a camera-zone mode; expected " + OneOf(kZoneModes));
      } else {
        ctx_.Error(b.PathOf("mode"),
                   "unknown camera mode " + Quoted(*name) + "; " + Expected(*name, kZoneModes));
      }
    }
    const json* view_value = b.Optional("viewpoint");
    const auto view =
        view_value ? ReadViewpoint(ctx_, *view_value, b.PathOf("viewpoint")) : std::nullopt;
    // A viewpoint that was written but failed drops the zone; one that was left out does not.
    if (!length || !mode || (view_value && !view) || !at) return;
    CameraZoneEvent zone{*at, *length, *mode, std::nullopt};
    if (view)
      zone.viewpoint = CameraViewpoint{view->position, view->look_at.value_or(view->position)};
    if (view && !IsBridgeView(*mode)) {
      ctx_.Warning(b.PathOf("viewpoint"),
                   Quoted(game::EnumName(*mode)) + " zones do not use a viewpoint; it is ignored");
      // Keeps the rule that only bridge views carry a viewpoint.
      zone.viewpoint.reset();
    }
    level_.camera_zones.push_back(zone);
    sources_.camera_zones.push_back(event);
    // Appended for each zone, with or without a viewpoint, to stay in step with camera_zones.
    sources_.zone_look_at_given.push_back(view && view->look_at);
  }

  void ReadTutorial(ObjectReader& b, const std::string& event, std::optional<float> at) {
    const auto hint = ReadChoice(ctx_, b.Required("hint"), b.PathOf("hint"), kTutorialHints);
    if (!hint || !at) return;
    // The cast relies on kTutorialHints following the order of the enum.
    level_.tutorials.push_back({*at, static_cast<game::e_INSTRUCTION_TRIGGER>(*hint)});
    sources_.tutorials.push_back(event);
  }

  void ReadHornZone(ObjectReader& b, const std::string& event, std::optional<float> at) {
    const auto length =
        ReadFloat(ctx_, b.Required("length_m"), b.PathOf("length_m"), {0.0, kMaxLength_m, true});
    if (!length || !at) return;
    // The empty crossing index marks a zone that stands on its own.
    level_.horn_zones.push_back({*at, *length, std::nullopt});
    sources_.horn_zones.push_back(event);
  }

  void ReadCrossing(ObjectReader& b, const std::string& event, std::optional<float> at) {
    // Counts from the first key on, since each value of a crossing except the traffic's car list
    // is optional and an empty result may mean absent or wrong. It is compared twice: before the
    // values are derived and after they are checked.
    const int faults_before = ctx_.Faults();
    const Range length_range{0.0, kMaxLength_m, true};
    const auto width = ReadFloat(ctx_, b.Optional("road_width_m"), b.PathOf("road_width_m"),
                                 {0.0, kMaxRoadWidth_m, true});
    const auto angle = ReadFloat(ctx_, b.Optional("angle_deg"), b.PathOf("angle_deg"),
                                 {kMinCrossingAngle_deg, 180.0 - kMinCrossingAngle_deg});
    const auto road = ReadFloat(ctx_, b.Optional("road_length_m"), b.PathOf("road_length_m"),
                                {0.0, kMaxRoadLength_m, true});
    const auto arm = ReadFloat(ctx_, b.Optional("barrier_arm_m"), b.PathOf("barrier_arm_m"),
                               {0.0, kMaxRoadWidth_m, true});
    const auto clearance =
        ReadFloat(ctx_, b.Optional("barrier_clearance_m"), b.PathOf("barrier_clearance_m"),
                  {kMinBarrierClearance_m, kMaxRoadLength_m / 2});
    const auto gate = ReadFloat(ctx_, b.Optional("gate_close_before_m"),
                                b.PathOf("gate_close_before_m"), length_range);
    const json* horn_value = b.Optional("horn_zone");
    const auto horn = ReadBool(ctx_, horn_value, b.PathOf("horn_zone"));
    // The raw values of this key and the next length are kept, so that a setting that has no
    // effect can be pointed out below.
    const json* before_value = b.Optional("horn_zone_before_m");
    const auto before = ReadFloat(ctx_, before_value, b.PathOf("horn_zone_before_m"), length_range);
    const json* horn_length_value = b.Optional("horn_zone_length_m");
    const auto horn_length =
        ReadFloat(ctx_, horn_length_value, b.PathOf("horn_zone_length_m"), length_range);
    std::optional<RoadTraffic> traffic;
    if (const json* value = b.Optional("road_traffic");
        value && ctx_.Admits("road_traffic", b.PathOf("road_traffic"))) {
      traffic = ReadRoadTraffic(*value, b.PathOf("road_traffic"));
    }
    // Nothing is derived from values that failed; otherwise a default put in place of a bad number
    // could cause follow-up errors.
    if (ctx_.Faults() != faults_before || !at) return;

    LevelCrossingEvent crossing;
    crossing.at_m = *at;
    crossing.road_width_m = width.value_or(kDefaultRoadWidth_m);
    crossing.angle_deg = angle.value_or(kDefaultCrossingAngle_deg);
    crossing.barrier_arm_m = arm.value_or(crossing.road_width_m);
    crossing.barrier_clearance_m = clearance.value_or(kDefaultBarrierClearance_m);
    // Has to come after width, angle and clearance, which BarrierDistance_m reads. At 60 degrees
    // and the default width and clearance the barriers stand (4 + 3.5 * 0.5) / 0.866, about 6.6 m
    // out, and the road becomes about 63.3 m long.
    crossing.road_length_m =
        road.value_or(2.0f * (crossing.BarrierDistance_m() + kRoadBeyondBarrier_m));
    crossing.gate_close_before_m = gate.value_or(0.0f);  // placed once the limits are known
    crossing.road_traffic = traffic;
    if (crossing.barrier_arm_m > crossing.road_width_m) {
      ctx_.Error(b.PathOf("barrier_arm_m"), "an arm of " + Number(crossing.barrier_arm_m) +
                                                " m reaches past the edge of a road " +
                                                Number(crossing.road_width_m) + " m wide");
    }
    // Written lengths can fail this; a computed one has 25 m of road beyond each barrier.
    if (crossing.BarrierDistance_m() >= crossing.road_length_m / 2) {
      ctx_.Error(b.PathOf("road_length_m"),
                 "the barriers stand " +
                     Number(std::round(crossing.BarrierDistance_m() * 10) / 10) +
                     " m from the track along the road, but the road reaches only " +
                     Number(crossing.road_length_m / 2) + " m each way");
    }
    // Needs the final road length, so it follows the defaults.
    if (traffic) CheckQueues(crossing, b.PathOf("road_traffic") + "/cars");
    std::optional<HornZoneEvent> horn_zone;
    // A crossing gets its own horn zone unless the file says false.
    if (horn.value_or(true)) {
      const float zone_before = before.value_or(kDefaultHornZoneBefore_m);
      const float zone_length = horn_length.value_or(zone_before);
      // With both left out they are equal and the zone ends right at the crossing. A length of 200
      // m starting 150 m before it would run 50 m past and is refused.
      if (zone_length > zone_before) {
        ctx_.Error(b.PathOf("horn_zone_length_m"),
                   "the horn zone starts " + Number(zone_before) +
                       " m before the crossing and is " + Number(zone_length) +
                       " m long, so it runs past the crossing; it must end at the crossing or "
                       "before");
      }
      // The index this crossing will have once it is appended below; both are stored or neither,
      // so the link cannot dangle.
      horn_zone = HornZoneEvent{*at - zone_before, zone_length, level_.crossings.size()};
    } else if (before_value || horn_length_value) {
      // Points at the distance if that was written, otherwise at the length.
      ctx_.Warning(b.PathOf(before_value ? "horn_zone_before_m" : "horn_zone_length_m"),
                   "the crossing has no horn zone of its own (\"horn_zone\": false); this is "
                   "ignored");
    }
    // Catches the errors found since the values were derived, such as an arm wider than the road.
    if (ctx_.Faults() != faults_before) return;
    // Appended in event order, not by its start: the zone begins before the crossing and perhaps
    // before zones already listed. PlaceCrossings sorts the list and sets the crossing's index to
    // it.
    if (horn_zone) {
      level_.horn_zones.push_back(*horn_zone);
      sources_.horn_zones.push_back(event);
    }
    level_.crossings.push_back(crossing);
    sources_.crossings.push_back(event);
    sources_.gate_given.push_back(gate.has_value());
  }

  // The cars from one end queue from that end towards the track; the first must stand clear of
  // the barrier.
  void CheckQueues(const LevelCrossingEvent& crossing, const std::string& pointer) {
    for (size_t side = 0; side < kSides.size(); ++side) {
      const size_t n = crossing.road_traffic->CountFrom(side == 0 ? Side::kLeft : Side::kRight);
      // A side without cars has nothing to check, and with n at 0 the unsigned n - 1 below would
      // wrap around.
      if (n == 0) continue;
      // Distance of the first car from the track. On a 58 m road four cars give 29 - 21 - 2.25 =
      // 5.75 m, clear of a barrier at 4 m; five give -1.25 m and are reported, printed as 0.
      const double first_m =
          0.5 * crossing.road_length_m - (n - 1) * RoadCar::kSpacing_m - 0.5 * RoadCar::kLength_m;
      if (first_m >= crossing.BarrierDistance_m()) continue;
      ctx_.Error(pointer, Count(static_cast<int64_t>(n), "car") + " queue from the " +
                              std::string(kSides[side]) + " end of a road " +
                              Number(crossing.road_length_m) +
                              " m long, so the first would stand inside the barrier, " +
                              Number(std::round(std::max(first_m, 0.0) * 10) / 10) +
                              " m from the track; lengthen road_length_m");
    }
  }

  // Empty when the list of cars is missing or has the wrong size. A bad value inside a car leaves
  // a default in its place, but the fault it records makes ReadCrossing drop the crossing.
  std::optional<RoadTraffic> ReadRoadTraffic(const json& value, const std::string& pointer) {
    ObjectReader t(ctx_, value, pointer);
    RoadTraffic traffic;
    traffic.start_before_m = ReadFloat(ctx_, t.Optional("start_before_m"),
                                       t.PathOf("start_before_m"), {0.0, kMaxLength_m, true})
                                 .value_or(kDefaultTrafficStartBefore_m);
    const std::string cars_path = t.PathOf("cars");
    const json* cars = ReadArray(ctx_, t.Required("cars"), cars_path, "cars");
    t.RejectUnknownKeys();
    if (!cars) return std::nullopt;
    // ReadArray lets an empty list and up to kMaxListLength entries through, so the tighter range
    // is checked here.
    if (cars->empty() || cars->size() > kMaxCrossingCars) {
      ctx_.Error(cars_path, "a crossing's traffic has 1 to " + std::to_string(kMaxCrossingCars) +
                                " cars, got " + std::to_string(cars->size()));
      return std::nullopt;
    }
    for (size_t i = 0; i < cars->size(); ++i) {
      ObjectReader c(ctx_, (*cars)[i], cars_path + "/" + std::to_string(i));
      RoadCar car;
      // The fallback only keeps the code simple: a missing or wrong "from" has been counted as a
      // fault, so the value does not reach a level.
      car.from = ReadSide(ctx_, c.Required("from"), c.PathOf("from")).value_or(Side::kLeft);
      car.delay_s = ReadFloat(ctx_, c.Optional("delay_s"), c.PathOf("delay_s"), {0.0, kMaxWait_s})
                        .value_or(0.0f);
      car.speed_mps = ReadFloat(ctx_, c.Optional("speed_mps"), c.PathOf("speed_mps"),
                                {0.0, kMaxCarSpeed_mps, true})
                          .value_or(kDefaultCarSpeed_mps);
      if (const auto loop = ReadChoice(ctx_, c.Optional("loop"), c.PathOf("loop"), kLoopTypes))
        car.loop = static_cast<TrafficLoop>(*loop);
      c.RejectUnknownKeys();
      traffic.cars.push_back(car);
    }
    return traffic;
  }

  void ReadJunction(ObjectReader& b, const std::string& event, std::optional<float> at) {
    const int faults_before = ctx_.Faults();
    JunctionEvent junction;
    // "side" and "switch" are required, so their fallbacks are used only after a fault has been
    // recorded, and the junction is then dropped at the end.
    junction.side = ReadSide(ctx_, b.Required("side"), b.PathOf("side")).value_or(Side::kLeft);
    junction.must_switch = ReadBool(ctx_, b.Required("switch"), b.PathOf("switch")).value_or(true);
    // A temporary route for ReadTrack to fill. Only its pieces are kept, as the line is laid from
    // the route's pose at the junction.
    Route line;
    if (const json* track = b.Required("track"))
      ReadTrack(*track, b.PathOf("track"), "junction's track", line, false);
    junction.track = std::move(line.pieces);
    if (const json* fake = b.Optional("fake_direction"))
      junction.fake_direction = ReadSide(ctx_, fake, b.PathOf("fake_direction"));
    junction.arm_before_m = ReadFloat(ctx_, b.Optional("arm_before_m"), b.PathOf("arm_before_m"),
                                      {0.0, kMaxLength_m, true})
                                .value_or(kDefaultArmBefore_m);
    if (ctx_.Faults() != faults_before || !at) return;
    junction.at_m = *at;
    level_.junctions.push_back(std::move(junction));
    sources_.junctions.push_back(event);
  }

  void ReadSignal(ObjectReader& b, const std::string& event, std::optional<float> at) {
    const int faults_before = ctx_.Faults();
    SignalEvent signal;
    signal.alert_before_m = ReadFloat(ctx_, b.Optional("alert_before_m"),
                                      b.PathOf("alert_before_m"), {0.0, kMaxLength_m, true})
                                .value_or(kDefaultAlertBefore_m);
    // A wait of 0 is allowed, unlike a distance of 0 for the alert.
    signal.wait_s = ReadFloat(ctx_, b.Optional("wait_s"), b.PathOf("wait_s"), {0.0, kMaxWait_s})
                        .value_or(kDefaultSignalWait_s);
    if (const json* side = b.Optional("side"))
      signal.side = ReadSide(ctx_, side, b.PathOf("side")).value_or(Side::kRight);
    if (ctx_.Faults() != faults_before || !at) return;
    signal.at_m = *at;
    level_.signals.push_back(signal);
    sources_.signals.push_back(event);
  }

  void ReadAiTrain(ObjectReader& b, const std::string& event, std::optional<float> at) {
    const int faults_before = ctx_.Faults();
    AiTrainEvent train;
    if (const auto mover = ReadChoice(ctx_, b.Optional("mover"), b.PathOf("mover"), kAiMovers))
      train.mover = static_cast<AiTrainMover>(*mover);
    // Here the optional "start" is accepted, because the track is laid in world space
    // independently of the route.
    if (const json* track = b.Required("track"))
      ReadTrack(*track, b.PathOf("track"), "AI train's track", train.track);
    train.look =
        ReadInteger(ctx_, b.Optional("look"), b.PathOf("look"), {0, kTrainLooks - 1}).value_or(0);
    train.cars = ReadInteger(ctx_, b.Optional("cars"), b.PathOf("cars"), {1, kMaxAiCars})
                     .value_or(kDefaultAiCars);
    train.speed_mps = ReadFloat(ctx_, b.Optional("speed_mps"), b.PathOf("speed_mps"),
                                {0.0, kMaxAiSpeed_mps, true})
                          .value_or(kDefaultAiSpeed_mps);
    const json* torque_value = b.Optional("torque_nm");
    train.torque_nm = ReadInteger(ctx_, torque_value, b.PathOf("torque_nm"), {1, kInt32Max})
                          .value_or(kDefaultAiTorque_nm);
    if (ctx_.Faults() != faults_before || !at) return;
    // The torque was checked like any other value and is stored, but the other movers are not
    // driven by it, hence a warning and no error.
    if (train.mover != AiTrainMover::kPhysics && torque_value) {
      ctx_.Warning(b.PathOf("torque_nm"),
                   "only a physics train is driven by a torque; this is ignored");
    }
    train.at_m = *at;
    // The default of three cars needs 54 m of track, ten cars need 180 m.
    const double train_m = kAiCarLength_m * train.cars;
    if (const float track_m = RouteGeometry(train.track).Length_m(); track_m < train_m) {
      ctx_.Error(b.PathOf("track"), "the track is " + Number(std::round(track_m * 10) / 10) +
                                        " m long, too short for a train of " +
                                        Count(train.cars, "car") + " (" + Number(train_m) +
                                        " m) to stand on");
      return;
    }
    level_.ai_trains.push_back(std::move(train));
    sources_.ai_trains.push_back(event);
  }

  void ReadTour(const json& value) {
    ObjectReader r(ctx_, value, "/tour");
    for (size_t i = 0; i < tour_.views.size(); ++i) {
      const std::string key = "Pos" + std::to_string(i + 1);
      // Each of Pos1 to Pos3 may be left out on its own; FillViewpoints supplies the missing ones.
      if (const json* view = r.Optional(key))
        tour_.views[i] = ReadViewpoint(ctx_, *view, r.PathOf(key));
    }
    r.RejectUnknownKeys();
  }

  void CheckWithinRoute(const std::string& pointer, std::string_view what, float at_m,
                        float route_m) {
    // Something exactly at the route end is still accepted.
    if (at_m > route_m) {
      ctx_.Error(pointer, std::string(what) + " at " + Number(at_m) +
                              " m lies beyond the route end at " + Number(route_m) + " m");
    }
  }

  void CheckEvents(const RouteGeometry& geometry) {
    const float route_m = geometry.Length_m();
    // The limits are in route order, so looking at the first one is enough. Both cases are errors,
    // because the train would creep along at the start limit.
    if (level_.speed_limits.empty()) {
      ctx_.Error("/events",
                 "no speed limit: the train keeps the start limit of 10 until it meets "
                 "one, so place one within the first " +
                     Number(kFirstSpeedLimitWithin_m) + " m");
    } else if (level_.speed_limits.front().at_m > kFirstSpeedLimitWithin_m) {
      ctx_.Error(sources_.speed_limits.front() + "/at_m",
                 "the first speed limit is at " + Number(level_.speed_limits.front().at_m) +
                     " m; the train keeps its start limit of 10 until it meets one, so it "
                     "must be within the first " +
                     Number(kFirstSpeedLimitWithin_m) + " m");
    }
    for (size_t i = 0; i < level_.speed_limits.size(); ++i)
      CheckWithinRoute(sources_.speed_limits[i] + "/at_m", "the speed limit",
                       level_.speed_limits[i].at_m, route_m);

    if (level_.stations.empty()) ctx_.Error("/events", "a level needs at least one station");
    for (size_t i = 0; i < level_.stations.size(); ++i) {
      const StationEvent& s = level_.stations[i];
      const std::string at = sources_.stations[i] + "/at_m";
      // A station at 20 m with the default trigger distance would put the trigger at -10 m.
      if (s.SideTriggerAt_m() < 0.0f) {
        ctx_.Error(at, "its platform-side trigger, " + Number(s.side_trigger_before_m) +
                           " m before the zone, would be at " + Number(s.SideTriggerAt_m()) +
                           " m, before the route start; move the station on or lower "
                           "side_trigger_before_m");
      }
      CheckWithinRoute(at, "the stop zone's end", s.ZoneEnd_m(), route_m);
      // The blocker stands at or beyond the zone end, so when the zone itself does not fit, one
      // message is enough.
      if (s.road_blocker && s.ZoneEnd_m() <= route_m)
        CheckWithinRoute(at, "the road blocker", s.BlockerAt_m(), route_m);
      // A station reaches from its side trigger to its blocker, or to the zone end without one. A
      // 100 m zone at 400 m has its default blocker at 530 m, so a following station with the
      // default trigger has to start beyond 560 m.
      if (i > 0 && s.SideTriggerAt_m() <= level_.stations[i - 1].End_m()) {
        const StationEvent& p = level_.stations[i - 1];
        ctx_.Error(at, "overlaps the station at " + sources_.stations[i - 1] +
                           ": that one reaches to " + Number(p.End_m()) +
                           " m, this one starts at " + Number(s.SideTriggerAt_m()) +
                           " m with its platform-side trigger");
      }
    }

    for (size_t i = 0; i < level_.camera_zones.size(); ++i) {
      const CameraZoneEvent& z = level_.camera_zones[i];
      const std::string at = sources_.camera_zones[i] + "/at_m";
      CheckWithinRoute(at, "the camera zone's end", z.at_m + z.length_m, route_m);
      if (i > 0) {
        const CameraZoneEvent& p = level_.camera_zones[i - 1];
        // Comparing neighbours finds each overlap at least once: in route order, a zone that
        // reaches past a later one also covers the start of the one right after it. A zone may
        // start exactly where the previous one ends.
        if (z.at_m < p.at_m + p.length_m) {
          ctx_.Error(at, "overlaps the camera zone at " + sources_.camera_zones[i - 1] +
                             ", which ends at " + Number(p.at_m + p.length_m) + " m");
        }
      }
      // The camera finds each bridge anchor by its name, so a level has one of each.
      for (size_t j = 0; j < i; ++j) {
        if (IsBridgeView(z.mode) && level_.camera_zones[j].mode == z.mode) {
          ctx_.Error(sources_.camera_zones[i] + "/camera_zone/mode",
                     "a level has one " + Quoted(game::EnumName(z.mode)) +
                         " viewpoint, already used by the zone at " + sources_.camera_zones[j]);
          // One message per zone is enough, even when the mode is used several times.
          break;
        }
      }
    }

    // The stations that count for completing the level. The smaller number is taken because asking
    // for too many stops has been reported but does not end the checks, and the index below must
    // stay in range.
    const size_t served = std::min<size_t>(level_.stations.size(),
                                           static_cast<size_t>(level_.level_data.mi_NoOfStops));
    for (size_t i = 0; i < level_.tutorials.size(); ++i) {
      CheckWithinRoute(sources_.tutorials[i] + "/at_m", "the tutorial volume",
                       level_.tutorials[i].at_m, route_m);
    }
    for (size_t i = 0; i < level_.obstacles.size(); ++i) {
      const ObstacleEvent& o = level_.obstacles[i];
      CheckWithinRoute(sources_.obstacles[i] + "/at_m", "the obstacle", o.at_m, route_m);
      // In the way if its near edge comes within the train's half width of the centre line. A box
      // 2 m wide is on the track while its offset is less than 1 + 1.6 = 2.6 m to either side.
      const bool on_track = std::abs(o.offset_m) < o.size_m.x / 2 + kTrainHalfWidth_m;
      if (on_track && served > 0 && o.at_m < level_.stations[served - 1].ZoneEnd_m()) {
        // A level no one can finish is still a fair level file (a crash course, a test).
        ctx_.Warning(sources_.obstacles[i] + "/obstacle",
                     "stands on the track at " + Number(o.at_m) +
                         " m, before the last station, so the level cannot be completed; "
                         "move it beside the track with offset_m or past the last station");
      }
    }
  }

  // The gate-close volumes left to the loader, and the horn zones in route order.
  void PlaceCrossings() {
    // Built from the finished list of limits, which is why the gate distances could not be set
    // while the events were being read.
    const LimitSpeeds speeds(level_.speed_limits);
    for (size_t i = 0; i < level_.crossings.size(); ++i) {
      LevelCrossingEvent& crossing = level_.crossings[i];
      if (sources_.gate_given[i]) continue;
      // Under a limit of 80 the train covers 20 m/s, so the volume is placed 100 m ahead if that
      // limit already applies there. Close to the route start the distance is cut to at_m.
      crossing.gate_close_before_m =
          static_cast<float>(speeds.DistanceBefore(crossing.at_m, kBarrierLead_s));
    }
    // Sorts indices rather than the zones, so that the zones and their sources can be put into the
    // same new order.
    std::vector<size_t> order(level_.horn_zones.size());
    for (size_t i = 0; i < order.size(); ++i)
      order[i] = i;
    // Stable, so zones with the same start keep the order of their events.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
      return level_.horn_zones[a].at_m < level_.horn_zones[b].at_m;
    });
    std::vector<HornZoneEvent> zones;
    std::vector<std::string> sources;
    for (size_t i : order) {
      const HornZoneEvent& zone = level_.horn_zones[i];
      // Links the crossing to the zone's final position. The opposite index, from zone to
      // crossing, stays valid because the crossings are not moved.
      if (zone.crossing) level_.crossings[*zone.crossing].horn_zone = zones.size();
      zones.push_back(zone);
      sources.push_back(sources_.horn_zones[i]);
    }
    level_.horn_zones = std::move(zones);
    sources_.horn_zones = std::move(sources);
  }

  // Where a message about a horn zone points, and how it names the zone.
  std::string HornZonePointer(size_t i) const {
    // A crossing's own zone is moved by horn_zone_before_m, so the message points there even if
    // the key was left to its default.
    return sources_.horn_zones[i] +
           (level_.horn_zones[i].crossing ? "/level_crossing/horn_zone_before_m" : "/at_m");
  }
  std::string HornZoneName(size_t i) const {
    return (level_.horn_zones[i].crossing ? "the horn zone of the crossing at "
                                          : "the horn zone at ") +
           sources_.horn_zones[i];
  }

  void CheckCrossings(float route_m) {
    const std::vector<HornZoneEvent>& zones = level_.horn_zones;
    size_t furthest = 0;  // of the zones before, the one that reaches furthest
    for (size_t i = 0; i < zones.size(); ++i) {
      const HornZoneEvent& z = zones[i];
      if (z.at_m < 0.0f) {
        ctx_.Error(HornZonePointer(i), HornZoneName(i) + " would start at " + Number(z.at_m) +
                                           " m, before the route start");
      }
      CheckWithinRoute(HornZonePointer(i), "the horn zone's end", z.End_m(), route_m);
      if (i == 0) continue;
      // Compared with the zone that reaches furthest, not the one just before. After zones from 0
      // to 500 m and from 100 to 150 m, one starting at 300 m is clear of the second but still
      // inside the first.
      const HornZoneEvent& p = zones[furthest];
      if (z.at_m < p.End_m()) {
        // A horn_zone event in front of a crossing is meant to be that crossing's zone.
        const bool one_own = z.crossing.has_value() != p.crossing.has_value();
        ctx_.Error(HornZonePointer(i),
                   HornZoneName(i) + " overlaps " + HornZoneName(furthest) + ", which runs from " +
                       Number(p.at_m) + " to " + Number(p.End_m()) + " m" +
                       (one_own ? "; to let the horn_zone event serve the crossing, give the "
                                  "crossing \"horn_zone\": false"
                                : ""));
      } else if (z.at_m < p.End_m() + kLongestEngine_m) {
        // The zones do not overlap, but the gap is shorter than the longest engine, which would
        // then stand in both at once.
        ctx_.Error(HornZonePointer(i), HornZoneName(i) + " starts " + Number(z.at_m - p.End_m()) +
                                           " m after " + HornZoneName(furthest) +
                                           " ends; the engine must have left one horn zone "
                                           "before it enters the next, so leave at least " +
                                           Number(kLongestEngine_m) + " m between them");
      }
      // Keeps the earlier zone when two end at the same place.
      if (z.End_m() > p.End_m()) furthest = i;
    }

    const LimitSpeeds speeds(level_.speed_limits);
    for (size_t i = 0; i < level_.crossings.size(); ++i) {
      const LevelCrossingEvent& c = level_.crossings[i];
      const std::string& event = sources_.crossings[i];
      const std::string at = event + "/at_m";
      if (c.RoadStart_m() < 0.0f) {
        ctx_.Error(at, "the road, " + Number(std::round(2 * c.RoadHalfSpan_m() * 10) / 10) +
                           " m across along the track, reaches before the route start");
      }
      CheckWithinRoute(at, "the road's far edge", c.RoadEnd_m(), route_m);
      // Without traffic TrafficStartAt_m() is at_m itself, which is not negative, so the test
      // needs no separate case.
      if (c.TrafficStartAt_m() < 0.0f) {
        ctx_.Error(event + "/level_crossing/road_traffic/start_before_m",
                   "the AICarStart volume would be at " + Number(c.TrafficStartAt_m()) +
                       " m, before the route start");
      }
      if (c.GateCloseAt_m() < 0.0f) {
        ctx_.Error(event + "/level_crossing/gate_close_before_m",
                   "the gate-close volume would be at " + Number(c.GateCloseAt_m()) +
                       " m, before the route start");
      }
      // The roads may touch but not overlap.
      if (i > 0 && c.RoadStart_m() < level_.crossings[i - 1].RoadEnd_m()) {
        ctx_.Error(at,
                   "the road overlaps the road of the crossing at " + sources_.crossings[i - 1]);
      }
      for (size_t s = 0; s < level_.stations.size(); ++s) {
        const StationEvent& station = level_.stations[s];
        // The platform may be longer or shorter than the zone it is centred on, so the wider
        // extent counts: a 100 m zone at 400 m with a 140 m platform blocks 380 to 520 m.
        const float from = std::min(station.at_m, station.PlatformStart_m());
        const float to = std::max(station.ZoneEnd_m(), station.PlatformEnd_m());
        if (c.RoadStart_m() < to && c.RoadEnd_m() > from) {
          ctx_.Error(at, "the road crosses the station at " + sources_.stations[s] +
                             ", whose stop zone and platform run from " + Number(from) + " to " +
                             Number(to) + " m");
        }
      }
      const double gate_s = speeds.Seconds(c.GateCloseAt_m(), c.at_m);
      // Judges distances from the file alone. A computed one aims at kBarrierLead_s, and near the
      // route start it already uses all the way there is.
      if (sources_.gate_given[i] && gate_s < kBarrierClose_s) {
        ctx_.Warning(event + "/level_crossing/gate_close_before_m",
                     "the barriers take " + Number(kBarrierClose_s) +
                         " s to come down, but at the speed limits the train reaches the "
                         "crossing " +
                         Number(std::round(gate_s * 100) / 100) + " s after the gate-close volume");
      }
      // Any zone counts, the crossing's own or a separate one, provided it starts before the
      // crossing and ends no more than 200 m short of it.
      const bool horn_zone_ahead =
          std::any_of(zones.begin(), zones.end(), [&](const HornZoneEvent& z) {
            return z.at_m < c.at_m && z.End_m() >= c.at_m - kHornZoneReach_m;
          });
      if (!horn_zone_ahead) {
        ctx_.Warning(event + "/level_crossing",
                     "no horn zone in front of the crossing, so the driver is never asked to "
                     "sound the horn; give it one or place a horn_zone up to " +
                         Number(kHornZoneReach_m) + " m before it");
      }
    }
  }

  void CheckJunctions(const RouteGeometry& geometry) {
    const float route_m = geometry.Length_m();
    for (size_t i = 0; i < level_.junctions.size(); ++i) {
      const JunctionEvent& j = level_.junctions[i];
      const std::string& event = sources_.junctions[i];
      // Taken anew for each junction, so the geometric comparison at the end is skipped only for
      // the one that has errors.
      const int faults_before = ctx_.Faults();
      // The split segments need this much route, and a junction closer to the end would leave too
      // little to switch.
      if (j.at_m + kJunctionSplit_m > route_m) {
        ctx_.Error(event + "/at_m", "a junction needs " + Number(kJunctionSplit_m) +
                                        " m of route after it; the route ends " +
                                        Number(route_m - j.at_m) + " m after this one");
      }
      const RoutePose pose = geometry.PoseAt(j.at_m);
      // The vertical part of the route's direction; the tolerance of 0.001 absorbs rounding on
      // level track.
      if (std::abs(pose.tangent.y) > 1e-3f) {
        ctx_.Error(event + "/at_m", "stands on a slope (a grade of " +
                                        Number(std::round(pose.tangent.y * 1000) / 10) +
                                        "%); a junction needs level track");
      }
      if (j.ArmAt_m() < 0.0f) {
        ctx_.Error(event + "/junction/arm_before_m",
                   "the DirectionChangeEnable volume would be at " + Number(j.ArmAt_m()) +
                       " m, before the route start");
      }
      // Lays the junction's pieces from the route's pose at the junction, so both lines start at
      // the same point in the same direction.
      const RouteGeometry line(RouteFrom(pose, j.track));
      if (line.Length_m() < kJunctionSplit_m) {
        ctx_.Error(event + "/junction/track", "the junction's track is " + Number(line.Length_m()) +
                                                  " m long; it must be at least " +
                                                  Number(kJunctionSplit_m) + " m");
      }
      // The route after a junction begins with its split segments, and the next junction must not
      // stand among them.
      if (i > 0 && j.at_m < level_.junctions[i - 1].at_m + kJunctionSplit_m) {
        ctx_.Error(event + "/at_m", "stands " + Number(j.at_m - level_.junctions[i - 1].at_m) +
                                        " m after the junction at " + sources_.junctions[i - 1] +
                                        "; junctions stand at least " + Number(kJunctionSplit_m) +
                                        " m apart");
      } else if (i > 0 && j.ArmAt_m() <= level_.junctions[i - 1].DisarmAt_m()) {
        // A junction at 500 m is disarmed at 502 m. The next one, with the default arming distance
        // of 150 m, therefore has to stand beyond 652 m.
        ctx_.Error(event + "/junction/arm_before_m",
                   "arms at " + Number(j.ArmAt_m()) + " m, before the junction at " +
                       sources_.junctions[i - 1] + " is disarmed at " +
                       Number(level_.junctions[i - 1].DisarmAt_m()) +
                       " m; the driver switches one junction at a time");
      }
      // The comparison below needs both lines to be long enough and the junction to be placed
      // properly.
      if (ctx_.Faults() != faults_before) continue;
      // The lamp shows `side`, so the lines had better part that way.
      const double along =
          std::min({kJunctionPartingCheck_m, double{line.Length_m()}, double{route_m - j.at_m}});
      // From the point on the junction's track to the point on the route, both taken the same
      // distance past the junction: 100 m, or less if one of the lines ends sooner.
      const Vec3 apart = geometry.PoseAt(j.at_m + static_cast<float>(along)).position -
                         line.PoseAt(static_cast<float>(along)).position;
      // How far the route (must_switch) or the branch lies to `side` of the other line.
      const double parted = glm::dot(apart, pose.right) * (j.must_switch ? 1.0 : -1.0) *
                            (j.side == Side::kRight ? 1.0 : -1.0);
      // `parted` is positive when the line that should turn off lies to `side`. With must_switch
      // and a left junction, a route 5 m to the left gives -5 * 1 * -1 = 5 and passes; for a
      // branch the first sign flips, as `apart` points from the branch to the route.
      if (parted < kJunctionParted_m) {
        const std::string side(kSides[j.side == Side::kLeft ? 0 : 1]);
        ctx_.Warning(
            event + "/junction/side",
            (j.must_switch ? "the route does not part to the " + side + " of the straight-on track"
                           : "the branch does not leave to the " + side) +
                ": " + Number(std::round(along)) + " m on, it is " +
                Number(std::round(parted * 10) / 10) + " m to that side (at least " +
                Number(kJunctionParted_m) + " m is expected); the lamp shows " + side);
      }
    }
  }

  void CheckSignals(float route_m) {
    const LimitSpeeds speeds(level_.speed_limits);
    const LevelDataFields& data = level_.level_data;
    std::vector<double> waits(level_.stations.size(), 0.0);  // per segment, at its signals
    // The last signal met in each segment, which is the one the warning points at.
    std::vector<std::string> last_signal(level_.stations.size());
    for (size_t i = 0; i < level_.signals.size(); ++i) {
      const SignalEvent& signal = level_.signals[i];
      const std::string& event = sources_.signals[i];
      if (signal.AlertAt_m() < 0.0f) {
        ctx_.Error(event + "/signal/alert_before_m", "the alert volume would be at " +
                                                         Number(signal.AlertAt_m()) +
                                                         " m, before the route start");
      }
      CheckWithinRoute(event + "/at_m", "the signal", signal.at_m, route_m);
      // Red from the alert on: the train waits what is left when it arrives.
      const size_t segment = static_cast<size_t>(
          std::count_if(level_.stations.begin(), level_.stations.end(),
                        [&](const StationEvent& s) { return s.ZoneEnd_m() <= signal.at_m; }));
      // The segment is the number of stations whose zone ends at or before the signal, so 0 is the
      // way to the first station. A signal beyond the last station belongs to no segment and is
      // left out.
      if (segment >= waits.size()) continue;
      // The wait runs while the train is still approaching. With a wait of 100 s and an alert 200
      // m ahead at 20 m/s, 10 s pass on the way and 90 s are left; a wait shorter than the
      // approach costs nothing.
      waits[segment] +=
          std::max(0.0, signal.wait_s - speeds.Seconds(signal.AlertAt_m(), signal.at_m));
      last_signal[segment] = event;
    }
    for (size_t k = 0; k < waits.size(); ++k) {
      // Segments without waiting need no check, and a station beyond the listed times has no limit
      // to compare with.
      if (waits[k] <= 0.0 || k >= data.mf_TimeInSec.size()) continue;
      // Driving time runs from the end of the previous stop zone, or from the route start, to the
      // beginning of this station's zone.
      const double from = k == 0 ? 0.0 : level_.stations[k - 1].ZoneEnd_m();
      const double driving = speeds.Seconds(from, level_.stations[k].at_m);
      if (driving + waits[k] <= data.mf_TimeInSec[k]) continue;
      ctx_.Warning(last_signal[k] + "/signal/wait_s",
                   "at the speed limits the train takes " + Number(std::round(driving)) +
                       " s to the station at " + sources_.stations[k] + " and waits " +
                       Number(std::round(waits[k])) +
                       " s at the signals on the way, more than the segment's time limit of " +
                       std::to_string(data.mf_TimeInSec[k]) + " s");
    }
  }

  void CheckLevelData() {
    LevelDataFields& data = level_.level_data;
    const auto stations = static_cast<int32_t>(level_.stations.size());
    // CheckEvents reports the missing stations; comparing stops and times with none would only add
    // noise.
    if (stations == 0) return;
    // Has to happen before `stops` is read, so that the checks below see the number of stations.
    if (!stops_given_) data.mi_NoOfStops = stations;
    const int32_t stops = data.mi_NoOfStops;
    if (stops > stations) {
      ctx_.Error(
          "/level_data/mi_NoOfStops",
          "asks for " + Count(stops, "stop") + " but the route has " + Count(stations, "station"));
    } else if (stops < stations) {
      ctx_.Warning("/level_data/mi_NoOfStops",
                   "the level completes after " + std::to_string(stops) + " of its " +
                       Count(stations, "station") + "; the others are never served");
    }
    const auto times = static_cast<int32_t>(data.mf_TimeInSec.size());
    // Keeps the rule that there is a time for each stop; extra times are harmless and only warned
    // about.
    if (times < stops) {
      ctx_.Error("/level_data/mf_TimeInSec",
                 "has " + Count(times, "segment time") + " for " + Count(stops, "stop") +
                     "; each stop needs the time of the segment that leads to it");
    } else if (times > stops) {
      ctx_.Warning("/level_data/mf_TimeInSec", "has " + Count(times, "segment time") + " for " +
                                                   Count(stops, "stop") +
                                                   "; the extra ones are unused");
    }
  }

  void FillViewpoints(const RouteGeometry& geometry) {
    // The eye height above the route start, the point a tour view looks at when the file gives a
    // position but no target.
    const Vec3 start_eye = geometry.PoseAt(0.0f).position + kUp * kTrainEyeHeight_m;
    // All three are computed in any case; those the file wrote are simply not used.
    const auto automatic = AutoTourViewpoints(geometry, level_);
    for (size_t i = 0; i < level_.tour.size(); ++i) {
      const auto& written = tour_.views[i];
      level_.tour[i] =
          written ? CameraViewpoint{written->position, written->look_at.value_or(start_eye)}
                  : automatic[i];
    }
    for (size_t i = 0; i < level_.camera_zones.size(); ++i) {
      CameraZoneEvent& zone = level_.camera_zones[i];
      if (!IsBridgeView(zone.mode)) continue;
      // Computed even for a written viewpoint, because that may still lack a target.
      const CameraViewpoint placed = AutoZoneViewpoint(geometry, zone);
      if (!zone.viewpoint) {
        zone.viewpoint = placed;
      } else if (!sources_.zone_look_at_given[i]) {
        zone.viewpoint->look_at = placed.look_at;
      }
    }
  }

  // Context and level belong to Parse and are filled through these references.
  Context& ctx_;
  LevelDefinition& level_;
  EventSources sources_;
  // Metres of track so far, over the route and the tracks of junctions and AI trains.
  double track_m_ = 0.0;
  // Points so far over the same lines; a double because it is compared and printed like the
  // lengths.
  double track_points_ = 0.0;
  // Set once a cap is passed; stops all further counting and thus repeated messages.
  bool track_too_large_ = false;
  WrittenTour tour_;
  // Whether the file has the key mi_NoOfStops, set in ReadLevelData and used in CheckLevelData.
  bool stops_given_ = false;
};

// Shared by the check on the file's size and the one on the text. The shift by 20 divides by
// 1,048,576.
std::string TooLarge() {
  return "the file is larger than " + std::to_string(kMaxLevelFileBytes >> 20) + " MiB";
}

// Builds an issue directly from a place in the text, for failures where there is no Context or no
// JSON pointer to name. An empty place is passed when no position is known.
LevelIssue SyntaxIssue(std::string_view source, JsonTextPlace place, std::string message) {
  LevelIssue issue;
  issue.source = std::string(source);
  issue.line = place.line;
  issue.column = place.column;
  issue.message = std::move(message);
  return issue;
}

// The parser's own wording without its exception prefix and position.
std::string ParserMessage(const std::exception& e) {
  std::string what = e.what();
  if (const size_t bracket = what.find("] "); bracket != std::string::npos)
    what.erase(0, bracket + 2);
  // Only a parse error has a position in its text; the messages of other exceptions are kept whole
  // after the prefix.
  if (what.rfind("parse error", 0) == 0) {
    if (const size_t colon = what.find(": "); colon != std::string::npos) what.erase(0, colon + 2);
  }
  return what;
}

// A series of gates from cheap to costly: size, emptiness, nesting depth, syntax, then the
// content. A failure at one of the first four ends the work with a single error, while the content
// check collects as many as it can.
void Parse(std::string_view text, std::string_view source, const ThemeOfLevel& theme_of_level,
           LevelLoadResult& result) {
  // Needed here as well as in LoadLevelFile, since ParseLevel can be given text that did not come
  // from a file.
  if (text.size() > kMaxLevelFileBytes) {
    result.errors.push_back(SyntaxIssue(source, {}, TooLarge()));
    return;
  }
  // The four characters JSON counts as white space. A file with nothing else gets a plain message
  // instead of the parser's complaint about unexpected input.
  if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
    result.errors.push_back(SyntaxIssue(source, {}, "the file is empty"));
    return;
  }
  // Runs before the parser, so text nested too deeply is refused without building a document from
  // it. The same map later supplies the lines for the messages.
  const JsonTextMap map = MapJsonText(text, kMaxLevelFileDepth);
  if (map.too_deep.line > 0) {
    result.errors.push_back(
        SyntaxIssue(source, map.too_deep,
                    "nested deeper than " + std::to_string(kMaxLevelFileDepth) + " levels"));
    return;
  }
  json doc;
  try {
    doc = json::parse(text);
  } catch (const json::parse_error& e) {
    // The exception gives a byte offset into the text, which is turned into line and column.
    result.errors.push_back(SyntaxIssue(source, PlaceOfParseError(text, e.byte), ParserMessage(e)));
    return;
  } catch (const json::out_of_range& e) {
    // A number too large for a double; find it to name its place.
    const std::string message = ParserMessage(e);
    // The parser quotes the number in its message, as in "number overflow parsing '1e999'". The
    // part between the quotes is searched for in the text; without one the issue names only the
    // file.
    const size_t open = message.find('\'');
    const size_t close = message.rfind('\'');
    const JsonTextPlace place = open != std::string::npos && close > open + 1
                                    ? PlaceOfToken(text, message.substr(open + 1, close - open - 1))
                                    : JsonTextPlace{};
    result.errors.push_back(SyntaxIssue(source, place, message));
    return;
  }
  Context ctx(std::string(source), map, result);
  // The parsed document holds one value per key and no longer shows the repetition, so it is
  // reported from the map. These errors count as faults, so the reader still checks single values
  // but skips the rules that relate them.
  for (const auto& [pointer, line] : map.duplicate_keys)
    ctx.Error(pointer, "this key appears twice in the same object");
  LevelDefinition level;
  LevelReader(ctx, level).ReadDocument(doc);
  // Asked only after a clean read, since otherwise the level number or the theme may still be a
  // default. The function itself may be empty, and then the check is left out.
  if (result.errors.empty() && theme_of_level) {
    // The level map opens each level in a fixed theme scene; built in another, it is never seen.
    const int32_t number = level.level_data.mi_Level;
    // No answer for this number means that the level has no fixed theme, and the file's choice
    // stands.
    if (const auto theme = theme_of_level(number); theme && *theme != level.theme) {
      ctx.Error("/theme", "level " + std::to_string(number) + " plays in the theme scene " +
                              Quoted(*theme) + ", not " + Quoted(level.theme));
    }
  }
  // The one place where a level is handed over. Any error, the theme check included, leaves the
  // result without one.
  if (result.errors.empty()) result.level = std::move(level);
}

}  // namespace

// Produces lines such as "a.json:12: warning: /events/3: text". Line and column are left out when
// they are 0, and a column is not shown without a line.
std::string LevelIssue::Text() const {
  std::string out = source;
  if (line > 0) out += ":" + std::to_string(line);
  if (line > 0 && column > 0) out += ":" + std::to_string(column);
  out += ": ";
  if (severity == IssueSeverity::kWarning) out += "warning: ";
  if (!pointer.empty()) out += pointer + ": ";
  return out + message;
}

// Parses text that is already in memory and logs nothing; the caller finds everything in the
// result, warnings also beside a valid level.
LevelLoadResult ParseLevel(std::string_view text, std::string_view source_name,
                           const ThemeOfLevel& theme_of_level) {
  LevelLoadResult result;
  // Turns exceptions, from the JSON library or from failed allocations for example, into an
  // ordinary error, so callers have one way to handle failure.
  try {
    Parse(text, source_name, theme_of_level, result);
  } catch (const std::exception& e) {
    // Makes sure that a level is not returned together with the error added next.
    result.level.reset();
    result.errors.push_back(
        SyntaxIssue(source_name, {}, std::string("could not be read: ") + e.what()));
  }
  return result;
}

LevelLoadResult LoadLevelFile(const std::filesystem::path& path,
                              const ThemeOfLevel& theme_of_level) {
  LevelLoadResult result;
  const std::string source = path.string();
  try {
    std::error_code ec;
    // False for a missing path and for a directory. The overloads with an error code do not throw;
    // they let both cases end in the same "cannot open" message.
    const bool regular = std::filesystem::is_regular_file(path, ec);
    const uintmax_t size = regular ? std::filesystem::file_size(path, ec) : 0;
    std::ifstream in;
    if (regular && !ec) in.open(path, std::ios::binary);
    if (!in.is_open() || !in) {
      result.errors.push_back(SyntaxIssue(source, {}, "cannot open the file"));
    } else if (size > kMaxLevelFileBytes) {
      // The size is checked before memory is set aside for the text.
      result.errors.push_back(SyntaxIssue(source, {}, TooLarge()));
    } else {
      std::string text(static_cast<size_t>(size), '\0');
      in.read(text.data(), static_cast<std::streamsize>(text.size()));
      // The file may have become shorter since its size was taken; only the bytes really read are
      // kept, without the zero padding.
      text.resize(static_cast<size_t>(in.gcount()));
      result = ParseLevel(text, source, theme_of_level);
    }
  } catch (const std::exception& e) {
    result.level.reset();
    result.errors.push_back(SyntaxIssue(source, {}, std::string("could not be read: ") + e.what()));
  }
  // Logs the issues of both sources, failures to open the file and those found by ParseLevel,
  // errors first.
  for (const LevelIssue& issue : result.errors)
    LogError(issue.Text());
  for (const LevelIssue& issue : result.warnings)
    LogWarning(issue.Text());
  return result;
}

}  // namespace sw
