/*
 * Turns scenario JSON into typed steps. Text passes a size limit, a nesting check and the JSON
 * parser before ParseScenario walks the top-level keys and hands each entry of "steps" to
 * ParseStep, which finds the entry's one verb and builds the matching Step. Small readers either
 * return a checked value or throw through Fail, so the code after them can convert without testing
 * again. The `where` text is extended on the way down, which is how a message names both step and
 * field.
 */
#include "app/scenario.h"

#include <algorithm>
#include <cstdint>
#include <iomanip>
#include <sstream>

#include "content/level/json_text_map.h"

namespace app {
namespace {

using nlohmann::json;

// Joins place and fault, as in "step 3 wait: expected a number from 0 to 3600". Since it never
// returns, callers may use a value right after the check that guards it.
[[noreturn]] void Fail(const std::string& where, const std::string& what) {
  throw ScenarioError(where + ": " + what);
}

// Counts from zero, as the runner does in its own errors, so "step 0" is the first entry in both.
std::string StepPlace(size_t index) {
  return "step " + std::to_string(index);
}

// The result refers into `step` and is valid only as long as that JSON is.
const json& Member(const json& step, const char* key, const std::string& where) {
  const auto it = step.find(key);
  if (it == step.end()) Fail(where, std::string("missing \"") + key + "\"");
  return *it;
}

std::string NameOf(const json& value, const std::string& where) {
  // The type is tested first because get<std::string> throws the JSON library's own exception on a
  // non-string, which would carry no place.
  if (!value.is_string() || value.get<std::string>().empty()) {
    Fail(where, "expected a non-empty name");
  }
  return value.get<std::string>();
}

// Ten significant digits keep the bounds readable: the default of six would print 1000000 as
// 1e+06, and -2147483648 still fits in ten.
std::string RangeText(double lo, double hi) {
  const auto text = [](double v) {
    std::ostringstream out;
    out << std::setprecision(10) << v;
    return out.str();
  };
  return "from " + text(lo) + " to " + text(hi);
}

// A whole number in [lo, hi], compared before it is narrowed: JSON integers may be as large
// as 64 bits (unsigned), and a wrapped one would run, say, 0 frames.
int64_t WholeIn(const json& value, const std::string& where, int64_t lo, int64_t hi) {
  const std::string range = RangeText(static_cast<double>(lo), static_cast<double>(hi));
  // A number written with a fraction is refused even when it is whole: 5.0 is stored as floating
  // point, not as an integer.
  if (!value.is_number_integer()) Fail(where, "expected a whole number " + range);
  const bool fits =
      !value.is_number_unsigned() || value.get<uint64_t>() <= static_cast<uint64_t>(INT64_MAX);
  // 18446744073709551615 would convert to -1 here. INT64_MAX only stands in for such a value;
  // `fits` is what rejects it.
  const int64_t n = fits ? value.get<int64_t>() : INT64_MAX;
  if (!fits || n < lo || n > hi)
    Fail(where, value.dump() + " is out of range; expected a whole number " + range);
  return n;
}

double NumberIn(const json& value, const std::string& where, double lo, double hi) {
  if (!value.is_number()) Fail(where, "expected a number " + RangeText(lo, hi));
  const double n = value.get<double>();
  // Written as a negated test so that NaN, which fails both comparisons, is refused as well.
  if (!(n >= lo && n <= hi))
    Fail(where, value.dump() + " is out of range; expected " + RangeText(lo, hi));
  return n;
}

// The range is checked as a double before narrowing to float. Negative values pass, so a touch may
// lie outside the screen.
float ScreenCoordinate(const json& value, const std::string& where) {
  return static_cast<float>(
      NumberIn(value, where, -kMaxScreenCoordinate_px, kMaxScreenCoordinate_px));
}

// Zero is accepted; a step that needs a positive time has to test for it itself, as "until" does.
double Seconds(const json& value, const std::string& where) {
  return NumberIn(value, where, 0.0, kMaxStepSeconds);
}

// Gives one pair per provider named. A single unknown name or fill rejects the whole step, so no
// partly filled list gets out.
AdsStep ParseAdsStep(const json& value, const std::string& where) {
  if (!value.is_object() || value.empty())
    Fail(where, "expected an object of provider names and fills");
  AdsStep step;
  for (const auto& item : value.items()) {
    // Named copies, not a structured binding: lambdas cannot capture those before C++20's fix.
    const std::string& name = item.key();
    const json& fill = item.value();
    const auto network =
        std::find_if(sw::kAdNetworks.begin(), sw::kAdNetworks.end(),
                     [&](sw::AdNetwork n) { return sw::AdNetworkName(n) == name; });
    if (network == sw::kAdNetworks.end())
      Fail(where,
           "\"" + name + "\" is no provider; expected display, audience, mediation or video");
    static const std::vector<std::pair<std::string, sw::AdFill>> kFills{
        {"ready", sw::AdFill::kReady},
        {"loads", sw::AdFill::kLoads},
        {"fails", sw::AdFill::kFails}};
    const auto named =
        std::find_if(kFills.begin(), kFills.end(), [&](const auto& f) { return fill == f.first; });
    // A fill that is not a string, such as 3 or true, equals none of the table's names and ends
    // here too.
    if (named == kFills.end())
      Fail(where + " " + name,
           fill.dump() + " is no fill; expected \"ready\", \"loads\" or \"fails\"");
    step.fills.emplace_back(*network, named->second);
  }
  return step;
}

// Works in two passes over the keys: the first collects verbs, the second, in `allow_only`,
// refuses what the verb does not take. In {"slider": "volume", "value": 0.5} the only verb is
// "slider", and "value" passes as its extra key.
Step ParseStep(const json& step, size_t index) {
  const std::string where = StepPlace(index);
  if (!step.is_object()) Fail(where, "expected an object");
  static const std::vector<std::string> kVerbs{
      "wait",    "frames", "tap",      "press",     "release",    "slider", "touch", "key",
      "command", "until",  "snapshot", "autopilot", "screenshot", "drag",   "ads"};
  std::vector<std::string> verbs;
  for (const auto& [key, value] : step.items()) {
    if (std::find(kVerbs.begin(), kVerbs.end(), key) != kVerbs.end()) verbs.push_back(key);
  }
  if (verbs.empty()) {
    std::string listed;
    for (const std::string& verb : kVerbs)
      listed += (listed.empty() ? "" : ", ") + verb;
    // The empty object is dealt with first because the next message reads the first key, which an
    // empty object does not have.
    if (step.empty()) Fail(where, "expected exactly one verb, one of " + listed);
    Fail(where, "expected exactly one verb; \"" + step.begin().key() + "\" is none of " + listed);
  }
  if (verbs.size() > 1) {
    Fail(where,
         "expected exactly one verb; \"" + verbs[0] + "\" and \"" + verbs[1] + "\" are given");
  }
  const std::string& verb = verbs.front();
  const json& value = step.at(verb);
  // Each branch calls this before reading its extras, so a misspelt "vaule" beside "slider" is
  // reported as an unknown key rather than as a missing "value".
  auto allow_only = [&](std::initializer_list<const char*> extra) {
    for (const auto& item : step.items()) {
      const std::string& key = item.key();
      if (key == verb) continue;
      if (std::none_of(extra.begin(), extra.end(), [&](const char* k) { return key == k; })) {
        Fail(where, "unknown key \"" + key + "\" in a \"" + verb + "\" step");
      }
    }
  };

  if (verb == "wait") {
    allow_only({});
    return WaitStep{Seconds(value, where + " wait")};
  }
  if (verb == "frames") {
    allow_only({});
    // Narrowing to int is lossless because the range ends at kMaxFrames. A count of 0 is valid and
    // runs nothing.
    return FramesStep{static_cast<int>(WholeIn(value, where + " frames", 0, kMaxFrames))};
  }
  if (verb == "tap") {
    allow_only({});
    return TapStep{NameOf(value, where + " tap")};
  }
  if (verb == "press") {
    allow_only({});
    return PressStep{NameOf(value, where + " press")};
  }
  if (verb == "release") {
    allow_only({});
    return ReleaseStep{NameOf(value, where + " release")};
  }
  if (verb == "slider") {
    allow_only({"value"});
    // The bound is a general one; the range of the slider itself plays no part in parsing.
    return SliderStep{NameOf(value, where + " slider"),
                      static_cast<float>(NumberIn(Member(step, "value", where), where + " value",
                                                  -kMaxSliderValue, kMaxSliderValue))};
  }
  if (verb == "touch") {
    allow_only({});
    if (!value.is_object()) Fail(where, "touch must be an object with phase, x and y");
    const json& phase = Member(value, "phase", where + " touch");
    static const std::vector<std::string> kPhases{"began", "moved", "stationary", "ended"};
    // The phase stays text, and the runner treats whatever is not one of the first three as
    // "ended", so this list must stay in step with RawTouch.
    if (!phase.is_string() ||
        std::find(kPhases.begin(), kPhases.end(), phase.get<std::string>()) == kPhases.end()) {
      Fail(where, "touch phase must be began, moved, stationary or ended");
    }
    return TouchStep{phase.get<std::string>(),
                     ScreenCoordinate(Member(value, "x", where), where + " touch x"),
                     ScreenCoordinate(Member(value, "y", where), where + " touch y")};
  }
  if (verb == "drag") {
    allow_only({"seconds"});
    if (!value.is_object()) Fail(where, "drag must be an object with from and to");
    auto point = [&](const char* key) {
      const json& p = Member(value, key, where + " drag");
      if (!p.is_array() || p.size() != 2)
        Fail(where, std::string("drag ") + key + " must be [x, y]");
      return sw::Vec2(ScreenCoordinate(p[0], where + " drag " + key),
                      ScreenCoordinate(p[1], where + " drag " + key));
    };
    // "seconds" stands beside "drag", not inside it: {"drag": {"from": [0, 0], "to": [100, 0]},
    // "seconds": 1}.
    return DragStep{point("from"), point("to"),
                    Seconds(Member(step, "seconds", where), where + " seconds")};
  }
  if (verb == "key") {
    allow_only({"hold"});
    if (!value.is_string()) Fail(where, "key must be a key name or \"back\"");
    const std::string name = value.get<std::string>();
    const auto hold = step.find("hold");
    // Tested before the key lookup because the back key is carried as an empty optional, not as a
    // sw::Key. Even a "hold" of 0 is refused with it.
    if (name == "back") {
      if (hold != step.end()) Fail(where, "the back key is pressed, not held");
      return KeyStep{std::nullopt, 0.0};
    }
    const std::optional<sw::Key> key = sw::KeyNamed(name);
    if (!key) Fail(where, "no key named \"" + name + "\"");
    return KeyStep{key, hold == step.end() ? 0.0 : Seconds(*hold, where + " hold")};
  }
  if (verb == "command") {
    allow_only({});
    return CommandStep{NameOf(value, where + " command")};
  }
  if (verb == "until") {
    allow_only({"timeout"});
    if (!value.is_object() || value.empty()) Fail(where, "until needs an object of conditions");
    const double timeout = Seconds(Member(step, "timeout", where), where + " timeout");
    // Seconds lets 0 through, so the positive rule needs its own test.
    if (timeout <= 0) Fail(where, "timeout must be positive");
    // Only the shape has been checked: condition names are looked up when the step runs, so an
    // unknown field fails then and not here.
    return UntilStep{value, timeout};
  }
  if (verb == "snapshot") {
    allow_only({"objects"});
    SnapshotStep snapshot{NameOf(value, where + " snapshot"), {}};
    // Without "objects" the list stays empty, which is a valid snapshot.
    if (const auto objects = step.find("objects"); objects != step.end()) {
      if (!objects->is_array()) Fail(where, "objects must be a list of names");
      for (const json& name : *objects)
        snapshot.objects.push_back(NameOf(name, where + " objects"));
    }
    return snapshot;
  }
  if (verb == "ads") {
    allow_only({});
    return ParseAdsStep(value, where + " ads");
  }
  if (verb == "screenshot") {
    allow_only({});
    return ScreenshotStep{NameOf(value, where + " screenshot")};
  }
  // Reached by elimination, with no test of the verb: "autopilot" is the one entry of kVerbs
  // without a branch above. A verb added to that list without its own branch would be read as
  // autopilot.
  allow_only({});
  // Only the two strings match; a JSON true or false is refused.
  if (value != "on" && value != "off") Fail(where, "autopilot must be \"on\" or \"off\"");
  return AutopilotStep{value == "on"};
}

}  // namespace

// Absent keys keep the defaults of Scenario, so {} is valid and has no steps. The JSON library
// iterates objects in key order, so of several faults the one reported first need not be the first
// in the text.
Scenario ParseScenario(const json& document) {
  if (!document.is_object()) Fail("scenario", "expected a JSON object");
  Scenario scenario;
  for (const auto& [key, value] : document.items()) {
    if (key == "prefs" || key == "globals") {
      if (!value.is_object()) Fail(key, "expected an object");
      for (const auto& [name, v] : value.items()) {
        // Entries of "globals" are taken over unchecked here. For "prefs", strings pass as they
        // are and other values must be integers.
        if (key != "prefs" || v.is_string()) continue;
        if (!v.is_number_integer()) Fail("prefs." + name, "expected an integer or a string");
        // Called for its check alone: 2147483648 is refused, being one above INT32_MAX. The value
        // itself is copied below with the whole object.
        WholeIn(v, "prefs." + name, INT32_MIN, INT32_MAX);
      }
      (key == "prefs" ? scenario.prefs : scenario.globals) = value;
    } else if (key == "scene") {
      scenario.scene = NameOf(value, "scene");
    } else if (key == "level") {
      scenario.level = static_cast<int>(WholeIn(value, key, kFirstLevel, kLastLevel));
    } else if (key == "train") {
      scenario.train = static_cast<int>(WholeIn(value, key, 0, kLastTrainIndex));
    } else if (key == "steps") {
      if (!value.is_array()) Fail("steps", "expected a list");
      for (size_t i = 0; i < value.size(); ++i)
        scenario.steps.push_back(ParseStep(value[i], i));
    } else {
      Fail(key, "unknown key");
    }
  }
  return scenario;
}

Scenario ParseScenarioText(std::string_view text) {
  // The cheapest check comes first, so an oversized text is neither scanned nor parsed. The shift
  // by 20 turns bytes into MiB, here 4.
  if (text.size() > kMaxScenarioBytes) {
    Fail("scenario", "larger than " + std::to_string(kMaxScenarioBytes >> 20) + " MiB");
  }
  // A line above zero means a place was found. This runs before parsing, so no deeply nested tree
  // is ever built.
  if (const sw::JsonTextPlace deep = sw::MapJsonText(text, kMaxScenarioDepth).too_deep;
      deep.line > 0) {
    Fail("line " + std::to_string(deep.line) + ", column " + std::to_string(deep.column),
         "nested deeper than " + std::to_string(kMaxScenarioDepth) + " levels");
  }
  json document;
  try {
    document = json::parse(text);
  } catch (const json::parse_error& error) {
    const sw::JsonTextPlace place = sw::PlaceOfParseError(text, error.byte);
    std::string what = error.what();
    // The parser's own position is in bytes; the line and column replace it.
    if (const size_t colon = what.find(": "); colon != std::string::npos) what.erase(0, colon + 2);
    Fail("line " + std::to_string(place.line) + ", column " + std::to_string(place.column),
         "not valid JSON: " + what);
  } catch (const json::out_of_range& error) {
    // A number too large for a double: the parser names it, not where it is.
    std::string what = error.what();
    // Cuts the library's bracketed prefix. What remains reads like "number overflow parsing
    // '1e999'", and the quoted token is then searched for in the text.
    what.erase(0, what.find("] ") + 2);
    const size_t open = what.find('\'');
    const size_t close = what.rfind('\'');
    // Without a quoted token both searches give npos, the comparison is false and the default
    // place is used; a lone quote gives equal positions and the same result.
    const sw::JsonTextPlace place =
        open < close ? sw::PlaceOfToken(text, what.substr(open + 1, close - open - 1))
                     : sw::JsonTextPlace{};
    Fail("line " + std::to_string(place.line) + ", column " + std::to_string(place.column),
         "not valid JSON: " + what);
  }
  return ParseScenario(document);
}

}  // namespace app
