#pragma once
// The report of a scenario run: snapshots of the game's state and the events it produced.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/log.h"

namespace sw {
class Engine;
}

namespace app {

// Records events from the moment it is made until it is gone.
class RunReport {
 public:
  explicit RunReport(sw::Engine& engine);
  RunReport(const RunReport&) = delete;
  RunReport& operator=(const RunReport&) = delete;
  ~RunReport();

  void AddEvent(nlohmann::json event);  // "time" is filled in
  void AddSnapshot(const std::string& label, const std::vector<std::string>& objects);
  void Fail(const std::string& error) { error_ = error; }

  nlohmann::json ToJson() const;

 private:
  sw::Engine* engine_;
  nlohmann::json snapshots_ = nlohmann::json::array();
  nlohmann::json events_ = nlohmann::json::array();
  std::string error_;
  sw::LogSink log_;
  int audio_observer_ = 0;
};

// The state parts of a snapshot.
nlohmann::json GlobalsJson();
// One global field as GlobalsJson writes it (for "until" conditions); none for an unknown name.
std::optional<nlohmann::json> GlobalJson(std::string_view name);
nlohmann::json PrefsJson(sw::Engine& engine);
nlohmann::json UiJson(sw::Engine& engine);
nlohmann::json TrainJson();  // null without a train
nlohmann::json RunJson();    // null outside gameplay

}  // namespace app
