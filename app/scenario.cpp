#include "app/scenario.h"

namespace app {
namespace {

using nlohmann::json;

[[noreturn]] void Fail(const std::string& where, const std::string& what) {
  throw ScenarioError(where + ": " + what);
}

std::string StepPlace(size_t index) {
  return "step " + std::to_string(index);
}

const json& Member(const json& step, const char* key, const std::string& where) {
  const auto it = step.find(key);
  if (it == step.end()) Fail(where, std::string("missing \"") + key + "\"");
  return *it;
}

std::string NameOf(const json& value, const std::string& where) {
  if (!value.is_string() || value.get<std::string>().empty()) {
    Fail(where, "expected a non-empty name");
  }
  return value.get<std::string>();
}

double NumberOf(const json& value, const std::string& where) {
  if (!value.is_number()) Fail(where, "expected a number");
  return value.get<double>();
}

Step ParseStep(const json& step, size_t index) {
  const std::string where = StepPlace(index);
  if (!step.is_object()) Fail(where, "expected an object");
  static const std::vector<std::string> kVerbs{
      "wait", "frames",  "tap",   "press",    "release",   "slider",     "touch",
      "key",  "command", "until", "snapshot", "autopilot", "screenshot", "drag"};
  std::vector<std::string> verbs;
  for (const auto& [key, value] : step.items()) {
    if (std::find(kVerbs.begin(), kVerbs.end(), key) != kVerbs.end()) verbs.push_back(key);
  }
  if (verbs.size() != 1)
    Fail(where, "expected exactly one verb (" + std::to_string(verbs.size()) + " given)");
  const std::string& verb = verbs.front();
  const json& value = step.at(verb);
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
    const double s = NumberOf(value, where + " wait");
    if (s < 0) Fail(where, "wait must not be negative");
    return WaitStep{s};
  }
  if (verb == "frames") {
    allow_only({});
    if (!value.is_number_integer() || value.get<long long>() < 0) {
      Fail(where, "frames must be a whole number >= 0");
    }
    return FramesStep{value.get<int>()};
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
    return SliderStep{NameOf(value, where + " slider"),
                      static_cast<float>(NumberOf(Member(step, "value", where), where + " value"))};
  }
  if (verb == "touch") {
    allow_only({});
    if (!value.is_object()) Fail(where, "touch must be an object with phase, x and y");
    const json& phase = Member(value, "phase", where + " touch");
    static const std::vector<std::string> kPhases{"began", "moved", "stationary", "ended"};
    if (!phase.is_string() ||
        std::find(kPhases.begin(), kPhases.end(), phase.get<std::string>()) == kPhases.end()) {
      Fail(where, "touch phase must be began, moved, stationary or ended");
    }
    return TouchStep{phase.get<std::string>(),
                     static_cast<float>(NumberOf(Member(value, "x", where), where + " touch x")),
                     static_cast<float>(NumberOf(Member(value, "y", where), where + " touch y"))};
  }
  if (verb == "drag") {
    allow_only({"seconds"});
    if (!value.is_object()) Fail(where, "drag must be an object with from and to");
    auto point = [&](const char* key) {
      const json& p = Member(value, key, where + " drag");
      if (!p.is_array() || p.size() != 2)
        Fail(where, std::string("drag ") + key + " must be [x, y]");
      return sw::Vec2(static_cast<float>(NumberOf(p[0], where + " drag " + key)),
                      static_cast<float>(NumberOf(p[1], where + " drag " + key)));
    };
    const double seconds = NumberOf(Member(step, "seconds", where), where + " seconds");
    if (seconds < 0) Fail(where, "seconds must not be negative");
    return DragStep{point("from"), point("to"), seconds};
  }
  if (verb == "key") {
    allow_only({"hold"});
    if (!value.is_string()) Fail(where, "key must be a key name or \"back\"");
    const std::string name = value.get<std::string>();
    const auto hold = step.find("hold");
    if (name == "back") {
      if (hold != step.end()) Fail(where, "the back key is pressed, not held");
      return KeyStep{std::nullopt, 0.0};
    }
    const std::optional<sw::Key> key = sw::KeyNamed(name);
    if (!key) Fail(where, "no key named \"" + name + "\"");
    const double hold_s = hold == step.end() ? 0.0 : NumberOf(*hold, where + " hold");
    if (hold_s < 0) Fail(where, "hold must not be negative");
    return KeyStep{key, hold_s};
  }
  if (verb == "command") {
    allow_only({});
    return CommandStep{NameOf(value, where + " command")};
  }
  if (verb == "until") {
    allow_only({"timeout"});
    if (!value.is_object() || value.empty()) Fail(where, "until needs an object of conditions");
    const double timeout = NumberOf(Member(step, "timeout", where), where + " timeout");
    if (timeout <= 0) Fail(where, "timeout must be positive");
    return UntilStep{value, timeout};
  }
  if (verb == "snapshot") {
    allow_only({"objects"});
    SnapshotStep snapshot{NameOf(value, where + " snapshot"), {}};
    if (const auto objects = step.find("objects"); objects != step.end()) {
      if (!objects->is_array()) Fail(where, "objects must be a list of names");
      for (const json& name : *objects)
        snapshot.objects.push_back(NameOf(name, where + " objects"));
    }
    return snapshot;
  }
  if (verb == "screenshot") {
    allow_only({});
    return ScreenshotStep{NameOf(value, where + " screenshot")};
  }
  allow_only({});
  if (value != "on" && value != "off") Fail(where, "autopilot must be \"on\" or \"off\"");
  return AutopilotStep{value == "on"};
}

}  // namespace

Scenario ParseScenario(const json& document) {
  if (!document.is_object()) Fail("scenario", "expected a JSON object");
  Scenario scenario;
  for (const auto& [key, value] : document.items()) {
    if (key == "prefs" || key == "globals") {
      if (!value.is_object()) Fail(key, "expected an object");
      for (const auto& [name, v] : value.items()) {
        if (key == "prefs" && !v.is_number_integer() && !v.is_string()) {
          Fail("prefs." + name, "expected an integer or a string");
        }
      }
      (key == "prefs" ? scenario.prefs : scenario.globals) = value;
    } else if (key == "scene") {
      scenario.scene = NameOf(value, "scene");
    } else if (key == "level" || key == "train") {
      if (!value.is_number_integer()) Fail(key, "expected a whole number");
      (key == "level" ? scenario.level : scenario.train) = value.get<int>();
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

}  // namespace app
