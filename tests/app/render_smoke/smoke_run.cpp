/*
 * Plays the game binary through the shell and collects its exit code, report and stderr from files
 * named after `stem`; separately decodes PNG screenshots into floats from 0 to 1.
 */
#include "tests/app/render_smoke/smoke_run.h"

#include <stb/stb_image.h>

#include <cstdlib>
#include <fstream>

#include <sys/wait.h>

namespace sw::test {

Played PlayScenario(const std::string& scenario, const std::string& stem,
                    const std::string& options) {
  const std::string command = std::string(STEELWAY_BINARY) + " --scenario " + scenario +
                              " --report " + stem + "_report.json " + options + " 2>" + stem +
                              "_log.txt";
  const int status = std::system(command.c_str());
  Played played;
  // -1 marks a command that did not exit normally, so it matches no real exit code.
  played.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream report(stem + "_report.json");
  // With exceptions off, a missing or malformed report gives a discarded value instead of a throw.
  played.report = nlohmann::json::parse(report, nullptr, false);
  std::ifstream log(stem + "_log.txt");
  played.log.assign(std::istreambuf_iterator<char>(log), {});
  return played;
}

std::optional<Picture> Load(const std::filesystem::path& path) {
  int width = 0, height = 0, channels = 0;
  // The final 3 forces RGB output whatever `channels` reports, hence the stride of 3 below.
  unsigned char* data = stbi_load(path.c_str(), &width, &height, &channels, 3);
  if (!data) return std::nullopt;
  Picture picture{width, height, {}};
  picture.rgb.resize(static_cast<size_t>(width * height));
  for (size_t i = 0; i < picture.rgb.size(); ++i) {
    for (int c = 0; c < 3; ++c)
      picture.rgb[i][c] = data[i * 3 + c] / 255.0f;
  }
  stbi_image_free(data);
  return picture;
}

}  // namespace sw::test
