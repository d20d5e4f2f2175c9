#pragma once
// The game's own start-up scene (GameConfigs and its overlays) on an engine whose four ad
// providers are scripted, all failing until a test says otherwise, with the real menu. Ads
// shown and reloads requested are recorded.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/game_scenes.h"
#include "game/frontend/scene_flow.h"
#include "game/services/game_configs.h"
#include "platform/backend/headless.h"
#include "platform/core/scene.h"
#include "platform/engine/engine.h"
#include "platform/services/scripted_ad_provider.h"
#include "platform/services/services.h"
#include "platform/ui/canvas.h"

namespace game::test {

class ServicesTest : public ::testing::Test {
 protected:
  struct Reload {
    std::string provider;
    float delay_s;
    bool operator<(const Reload& other) const {
      return std::pair(provider, delay_s) < std::pair(other.provider, other.delay_s);
    }
    bool operator==(const Reload&) const = default;
  };

  ServicesTest() {
    sw::RegisterGameScenes(engine, STEELWAY_ASSETS_DIR, {});
    for (sw::AdNetwork network : sw::kAdNetworks) {
      auto provider = std::make_unique<sw::ScriptedAdProvider>(
          std::string(sw::AdNetworkName(network)), sw::AdFill::kFails);
      scripted[static_cast<size_t>(network)] = provider.get();
      engine.Platform().SetAdProvider(network, std::move(provider));
    }
  }

  void SetUp() override {
    GameConfigs::OnAdShown = [this](std::string_view provider, std::string_view placement) {
      shown.emplace_back(provider, placement);
    };
    GameConfigs::OnReloadRequested = [this](std::string_view provider, float delay_s) {
      reloads.push_back({std::string(provider), delay_s});
    };
  }
  void TearDown() override {
    GameConfigs::OnAdShown = nullptr;
    GameConfigs::OnReloadRequested = nullptr;
  }

  // Launches the start-up scene and runs until the menu is in, with what the launch asked of
  // the providers forgotten.
  GameConfigs& Launch() {
    engine.LoadSceneNow(kStartUpScene);
    backend.RunFor(1.1);
    EXPECT_EQ(engine.ActiveScene().Name(), kMenuScene);
    shown.clear();
    reloads.clear();
    return *GameConfigs::mee;
  }

  sw::ScriptedAdProvider& Scripted(sw::AdNetwork network) {
    return *scripted[static_cast<size_t>(network)];
  }
  bool CardShows() {
    const GameConfigs* configs = GameConfigs::mee.Get();
    return configs && configs->_AdCard && configs->_AdCard->Enabled();
  }

  sw::Engine engine;
  sw::HeadlessBackend backend{engine};
  std::array<sw::ScriptedAdProvider*, 4> scripted{};
  std::vector<std::pair<std::string, std::string>> shown;  // provider, placement
  std::vector<Reload> reloads;
};

}  // namespace game::test
