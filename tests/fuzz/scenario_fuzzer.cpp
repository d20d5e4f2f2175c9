// libFuzzer target: any bytes as a scenario file. Parsing gives a scenario or a ScenarioError
// that names a place (a step, a key, or a line and column) and the fault; nothing else escapes,
// and every number a parsed scenario holds is within its range, so no run it asks for is
// endless.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string_view>

#include "app/scenario.h"

namespace {

[[noreturn]] void Broken(const std::string& what) {
  std::cerr << "scenario fuzzer: " << what << "\n";
  std::abort();
}

void CheckBounded(const app::Scenario& scenario) {
  if (scenario.level && (*scenario.level < app::kFirstLevel || *scenario.level > app::kLastLevel))
    Broken("level out of range");
  if (scenario.train && (*scenario.train < 0 || *scenario.train > app::kLastTrainIndex))
    Broken("train out of range");
  for (const app::Step& step : scenario.steps) {
    if (const auto* wait = std::get_if<app::WaitStep>(&step);
        wait && !(wait->seconds >= 0 && wait->seconds <= app::kMaxStepSeconds))
      Broken("wait out of range");
    if (const auto* frames = std::get_if<app::FramesStep>(&step);
        frames && (frames->count < 0 || frames->count > app::kMaxFrames))
      Broken("frames out of range");
    if (const auto* until = std::get_if<app::UntilStep>(&step);
        until && !(until->timeout_s > 0 && until->timeout_s <= app::kMaxStepSeconds))
      Broken("timeout out of range");
    if (const auto* key = std::get_if<app::KeyStep>(&step);
        key && !(key->hold_s >= 0 && key->hold_s <= app::kMaxStepSeconds))
      Broken("hold out of range");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    CheckBounded(app::ParseScenarioText(text));
  } catch (const app::ScenarioError& error) {
    const std::string_view message = error.what();
    if (message.find(": ") == std::string_view::npos || message.ends_with(": "))
      Broken("a refusal without place or fault: " + std::string(message));
  }
  return 0;
}
