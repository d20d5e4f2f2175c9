// libFuzzer target: any bytes as a level file. The loader answers with a level or with errors
// that each name the file and a fault; a level it accepts is laid as track, so a file that
// loads but would take forever to build shows up as a hang here.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string_view>

#include "content/level/level_loader.h"
#include "content/level/route_geometry.h"
#include "content/scenes/track_builder.h"
#include "game/frontend/level_selection_handler.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/physics/track_segment.h"

namespace {

constexpr std::string_view kSource = "fuzz.json";
constexpr std::string_view kEmptyFile = "the file is empty";

[[noreturn]] void Broken(const std::string& what) {
  std::cerr << "level loader fuzzer: " << what << "\n";
  std::abort();
}

// The track's points are what its meshes are made from (their vertex count follows), so laying
// them is enough to show a level that would take too long to build; the meshes themselves would
// cut the runs a second to a handful.
void Lay(const sw::LevelDefinition& level) {
  sw::Engine engine;
  const sw::LaidTrack laid = sw::LayTrack(engine.CreateObject("Track"), level.route,
                                          sw::RouteGeometry(level.route), nullptr);
  for (const sw::TrackSegment* segment : laid.route) {
    if (segment->Points().size() < 2) Broken("a laid segment without two points");
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  sw::SetStderrLevel(sw::LogLevel::kError);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const sw::LevelLoadResult result =
      sw::ParseLevel(text, kSource, game::LevelSelectionHandler::ThemeSceneOfLevel);
  if (result.level.has_value() != result.errors.empty()) Broken("a level with errors");
  for (const sw::LevelIssue& issue : result.errors) {
    if (issue.message.empty() || !issue.Text().starts_with(kSource)) Broken(issue.Text());
    // Only a fault of the whole file (empty, say) may go without a line or a pointer.
    if (issue.line == 0 && issue.pointer.empty() && issue.message != kEmptyFile)
      Broken("no place: " + issue.Text());
  }
  if (result.level) Lay(*result.level);
  return 0;
}
