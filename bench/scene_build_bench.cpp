// Building the heaviest theme scene from the shipped level files and train table, as loading it
// for a level does: every level's objects, the played level's meshes, the trains and the HUD.
// And building the menu, the first scene a player sees, with its diorama's meshes made afresh,
// and the level map, its board meshes made afresh as at its first load.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "content/frontend/frontend_scenes.h"
#include "content/level/route_geometry.h"
#include "content/scenes/level_library.h"
#include "content/scenes/theme_scenes.h"
#include "content/trains/train_table.h"
#include "game/core/global_variables.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/engine/engine.h"
#include "platform/render/mesh_library.h"
#include "platform/render/mesh_renderer.h"

namespace {

const std::filesystem::path kAssetsDir = STEELWAY_ASSETS_DIR;

// The theme with the most track over all its levels, built for its longest level (the one
// that gets meshes).
struct Content {
  sw::LevelLibrary levels = sw::LevelLibrary::Load(kAssetsDir);
  sw::TrainTable trains = sw::LoadTrainTable(kAssetsDir / "trains.json");
  std::string heaviest;
  int level = 1;

  Content() {
    float most_m = -1.0f;
    for (std::string_view theme : sw::kThemeScenes) {
      float total_m = 0.0f, longest_m = -1.0f;
      int longest = 1;
      for (const sw::LevelDefinition* level : levels.LevelsOfTheme(theme)) {
        const float length_m = sw::RouteGeometry(level->route).Length_m();
        total_m += length_m;
        if (length_m > longest_m) {
          longest_m = length_m;
          longest = level->level_data.mi_Level;
        }
      }
      if (longest_m > 0.0f && total_m > most_m) {
        most_m = total_m;
        heaviest = theme;
        level = longest;
      }
    }
  }
};

// Objects and mesh vertices of the largest level of the scene.
std::pair<size_t, size_t> LargestLevel(const sw::Scene& scene) {
  const sw::MeshLibrary& meshes = sw::MeshLibrary::Shared();
  std::pair<size_t, size_t> most{0, 0};
  for (const sw::SceneObject* root : scene.Roots()) {
    if (!root->Name().starts_with("Level")) continue;
    std::pair<size_t, size_t> count{0, 0};
    std::function<void(const sw::SceneObject&)> walk = [&](const sw::SceneObject& object) {
      ++count.first;
      if (const auto* renderer = object.GetComponent<sw::MeshRenderer>()) {
        if (const sw::MeshId mesh = renderer->ResolveMesh(meshes); mesh != sw::kNoMesh)
          count.second += meshes.Packed(mesh).VertexCount();
      }
      for (const sw::SceneObject* child : object.Children())
        walk(*child);
    };
    walk(*root);
    most = std::max(most, count);
  }
  return most;
}

void BM_BuildHeaviestThemeScene(benchmark::State& state) {
  sw::SetStderrLevel(sw::LogLevel::kError);
  static const Content content;
  game::GlobalVariables::iCurrentLevel = content.level;
  size_t objects = 0;
  std::pair<size_t, size_t> level{0, 0};
  for (auto _ : state) {
    state.PauseTiming();
    sw::MeshLibrary::Shared().Clear();
    auto engine = std::make_unique<sw::Engine>();
    sw::RegisterThemeScenes(*engine, content.levels, content.trains.models);
    state.ResumeTiming();
    engine->LoadSceneNow(content.heaviest);
    state.PauseTiming();
    objects = engine->ActiveScene().ObjectCount();
    level = LargestLevel(engine->ActiveScene());
    engine.reset();
    state.ResumeTiming();
  }
  state.counters["objects"] = static_cast<double>(objects);
  state.counters["level_objects"] = static_cast<double>(level.first);
  state.counters["level_vertices"] = static_cast<double>(level.second);
  state.SetLabel(content.heaviest);
}

BENCHMARK(BM_BuildHeaviestThemeScene)->Unit(benchmark::kMillisecond);

void BM_BuildMenuScene(benchmark::State& state) {
  sw::SetStderrLevel(sw::LogLevel::kError);
  static const Content content;
  size_t objects = 0;
  for (auto _ : state) {
    state.PauseTiming();
    sw::MeshLibrary::Shared().Clear();
    auto engine = std::make_unique<sw::Engine>();
    sw::RegisterFrontEndScenes(*engine, nullptr, content.trains.models);
    state.ResumeTiming();
    engine->LoadSceneNow("MenuScene");
    state.PauseTiming();
    objects = engine->ActiveScene().ObjectCount();
    engine.reset();
    state.ResumeTiming();
  }
  state.counters["objects"] = static_cast<double>(objects);
}

BENCHMARK(BM_BuildMenuScene)->Unit(benchmark::kMillisecond);

void BM_BuildLevelMapScene(benchmark::State& state) {
  sw::SetStderrLevel(sw::LogLevel::kError);
  static const Content content;
  const auto levels = std::make_shared<const sw::LevelLibrary>(content.levels);
  size_t objects = 0;
  for (auto _ : state) {
    state.PauseTiming();
    sw::MeshLibrary::Shared().Clear();
    auto engine = std::make_unique<sw::Engine>();
    sw::RegisterFrontEndScenes(*engine, levels, content.trains.models);
    state.ResumeTiming();
    engine->LoadSceneNow("LevelSelection");
    state.PauseTiming();
    objects = engine->ActiveScene().ObjectCount();
    engine.reset();
    state.ResumeTiming();
  }
  state.counters["objects"] = static_cast<double>(objects);
}

BENCHMARK(BM_BuildLevelMapScene)->Unit(benchmark::kMillisecond);

}  // namespace
