#pragma once
// What the render tests share: the game played by a scenario in a process of its own, and its
// screenshots read back.

#include <array>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace sw::test {

struct Played {
  int exit_code = -1;
  nlohmann::json report;
  std::string log;
};

// Plays `scenario` with the extra command-line `options`; its report and its stderr go to
// `stem`_report.json and `stem`_log.txt.
Played PlayScenario(const std::string& scenario, const std::string& stem,
                    const std::string& options);

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::array<float, 3>> rgb;  // rows from the top

  const std::array<float, 3>& At(int x, int y) const {
    return rgb[static_cast<size_t>(y * width + x)];
  }
};

std::optional<Picture> Load(const std::filesystem::path& path);

}  // namespace sw::test
