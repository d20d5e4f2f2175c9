// A level played in a window for a few seconds: the frame rate keeps to its cap, the run ends
// by itself after --seconds, and the CPU a frame costs is written out.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>

#include "platform/storage/sqlite_store.h"

namespace {

struct WindowRun {
  int exit_code = -1;
  long frames = 0;
  double seconds = 0.0;
  double cpu_s = 0.0;
  int scene_width = 0;  // the 3D scene's framebuffer in the last frame
  int window_width = 0;
};

double CpuSeconds(const rusage& usage) {
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

const std::filesystem::path kDataDir =
    std::filesystem::temp_directory_path() / ("steelway_window_run-" + std::to_string(getpid()));

WindowRun Play(const std::string& options) {
  rusage before{};
  getrusage(RUSAGE_CHILDREN, &before);
  const std::string data = kDataDir.string();
  const std::string command = std::string(STEELWAY_BINARY) +
                              " --assets " STEELWAY_ASSETS_DIR " --data-dir " + data +
                              " --level 2 --autopilot " + options;
  WindowRun run;
  FILE* out = popen(command.c_str(), "r");
  if (!out) return run;
  char line[512];
  while (fgets(line, sizeof line, out)) {
    std::sscanf(line, "steelway: %ld frames in %lf s", &run.frames, &run.seconds);
    std::sscanf(line, "steelway: the scene drawn at %dx%*d in %dx%*d", &run.scene_width,
                &run.window_width);
  }
  const int status = pclose(out);
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  rusage after{};
  getrusage(RUSAGE_CHILDREN, &after);
  run.cpu_s = CpuSeconds(after) - CpuSeconds(before);
  return run;
}

TEST(WindowRun, KeepsToItsFrameCapAndEndsAfterItsSeconds) {
  for (const int cap : {10, 30}) {
    const WindowRun run = Play("--size 320x180 --seconds 3 --max-fps " + std::to_string(cap));
    ASSERT_EQ(run.exit_code, 0) << cap;
    EXPECT_NEAR(run.seconds, 3.0, 0.3) << cap;
    // A slow machine may draw fewer; never more than the cap, bar the first frame's slack.
    EXPECT_LE(run.frames, cap * 3 + 2) << cap;
    EXPECT_GE(run.frames, cap) << cap;
    std::printf("cap %d: %ld frames, %.1f ms of CPU a frame (start-up included)\n", cap, run.frames,
                1000.0 * run.cpu_s / static_cast<double>(run.frames));
  }
}

// The window opens as it was left: a run with a size keeps it, the next run without one gets it.
TEST(WindowRun, RemembersItsSizeBetweenRuns) {
  std::filesystem::remove_all(kDataDir);
  ASSERT_EQ(Play("--size 400x300 --seconds 0.5").exit_code, 0);
  ASSERT_EQ(Play("--seconds 0.5").exit_code, 0);
  const auto store = sw::SqliteStore::Open(kDataDir, "save.db");
  EXPECT_EQ(store->GetInt("WindowWidth"), 400);
  EXPECT_EQ(store->GetInt("WindowHeight"), 300);
}

// The graphics preset saved by the settings page takes effect from the start: at low the scene
// draws at half the window's size, at high at all of it.
TEST(WindowRun, DrawsTheSceneAtThePresetsScale) {
  for (const auto& [quality, share] : {std::pair{0, 0.5}, std::pair{2, 1.0}}) {
    std::filesystem::remove_all(kDataDir);
    sw::SqliteStore::Open(kDataDir, "save.db")->SetInt("SettingsGraphicsQuality", quality);
    const WindowRun run = Play("--size 320x180 --seconds 1.5");
    ASSERT_EQ(run.exit_code, 0) << quality;
    EXPECT_GT(run.frames, 0) << quality;
    ASSERT_GT(run.window_width, 0) << quality;
    EXPECT_EQ(run.scene_width, static_cast<int>(run.window_width * share)) << quality;
  }
}

// A level file that does not load: the window shows why until the run ends, and the run says
// it was a bad one.
TEST(WindowRun, ShowsWhyTheGameCannotStart) {
  const std::filesystem::path bad =
      std::filesystem::temp_directory_path() / ("steelway_bad_level-" + std::to_string(getpid()));
  std::FILE* file = std::fopen(bad.c_str(), "w");
  ASSERT_NE(file, nullptr);
  std::fputs("{ not a level", file);
  std::fclose(file);
  const WindowRun run = Play("--size 320x180 --seconds 0.5 --level-file " + bad.string());
  std::filesystem::remove(bad);
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_GT(run.frames, 0);
}

}  // namespace
