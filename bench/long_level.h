#pragma once
// A level many times the size of a shipped one, for measuring how cost grows with level size:
// the shipped file's route laid `copies` times end to end, every event repeated on each copy
// (AI train tracks moved and turned with it) but the camera zones, which the first copy keeps
// (a level has one of each view), the stops and their time limits repeated. It
// replaces the shipped level with its number, through the game's --level-file path.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "content/level/route_geometry.h"
#include "content/scenes/level_library.h"

namespace bench {

// Writes the long level to the temporary directory and returns its path.
inline std::filesystem::path WriteLongLevel(const std::filesystem::path& assets_dir, int level,
                                            int copies) {
  const std::filesystem::path source =
      assets_dir / "levels" / ("level" + std::to_string(level) + ".json");
  std::ifstream in(source);
  const nlohmann::json original = nlohmann::json::parse(in);

  const sw::LevelLibrary shipped = sw::LevelLibrary::Load(assets_dir);
  const sw::Route& route = shipped.Find(level)->route;
  const float copy_m = sw::RouteGeometry(route).Length_m();
  sw::Route long_route = route;
  for (int k = 1; k < copies; ++k)
    long_route.pieces.insert(long_route.pieces.end(), route.pieces.begin(), route.pieces.end());
  const sw::RouteGeometry long_geometry(long_route);

  nlohmann::json out = original;
  nlohmann::json& pieces = out["route"]["pieces"];
  nlohmann::json& events = out["events"];
  nlohmann::json& data = out["level_data"];
  pieces = nlohmann::json::array();
  events = nlohmann::json::array();
  data["mf_TimeInSec"] = nlohmann::json::array();
  data["mi_NoOfStops"] = original["level_data"]["mi_NoOfStops"].get<int>() * copies;

  const sw::Vec3 start = route.start.position;
  const float start_heading = route.start.heading_deg;
  for (int k = 0; k < copies; ++k) {
    const sw::RoutePose pose = long_geometry.PoseAt(copy_m * static_cast<float>(k));
    const float turn = pose.heading_deg - start_heading;
    // Where a point given in the first copy's frame lies in copy k's.
    auto move = [&](nlohmann::json& position) {
      const sw::Vec3 p(position[0].get<float>(), position[1].get<float>(),
                       position[2].get<float>());
      const sw::Vec3 d = p - start;
      const float ahead = glm::dot(d, sw::HeadingDirection(start_heading));
      const float right = glm::dot(d, sw::RightOfHeading(start_heading));
      const sw::Vec3 moved = pose.position + ahead * sw::HeadingDirection(pose.heading_deg) +
                             right * sw::RightOfHeading(pose.heading_deg) +
                             sw::Vec3(0.0f, d.y, 0.0f);
      position = {moved.x, moved.y, moved.z};
    };
    for (const nlohmann::json& piece : original["route"]["pieces"])
      pieces.push_back(piece);
    for (const nlohmann::json& time : original["level_data"]["mf_TimeInSec"])
      data["mf_TimeInSec"].push_back(time);
    for (nlohmann::json event : original["events"]) {
      if (k > 0 && event.contains("camera_zone")) continue;  // a level has one of each view
      event["at_m"] = event["at_m"].get<float>() + copy_m * static_cast<float>(k);
      if (event.contains("ai_train")) {
        nlohmann::json& track_start = event["ai_train"]["track"]["start"];
        move(track_start["position"]);
        track_start["heading_deg"] =
            std::fmod(track_start["heading_deg"].get<float>() + turn + 720.0f, 360.0f);
      }
      events.push_back(std::move(event));
    }
  }
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() /
      ("steelway_level" + std::to_string(level) + "_x" + std::to_string(copies) + ".json");
  std::ofstream(path) << out.dump(1);
  return path;
}

}  // namespace bench
