// The frame-rate overlay of the real game: hidden unless asked for, F3 shows and hides it, and
// it stays up across scene changes, reading the frame time.

#include <gtest/gtest.h>

#include "app/game_setup.h"
#include "game/frontend/scene_flow.h"
#include "platform/backend/headless.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/ui/text.h"

namespace app {
namespace {

sw::Text& Overlay(sw::Engine& engine) {
  sw::SceneObject* object = engine.Find("FPSDisplay");
  EXPECT_NE(object, nullptr);
  return *object->GetComponent<sw::Text>();
}

TEST(FpsOverlay, HiddenUnlessAskedForAndF3ShowsAndHidesIt) {
  for (const bool asked : {false, true}) {
    sw::Engine engine;
    GameOptions options{STEELWAY_ASSETS_DIR, std::nullopt, {}};
    options.show_fps = asked;
    SetUpGame(engine, options);
    engine.LoadSceneNow(game::kMenuScene);
    sw::HeadlessBackend backend(engine);
    backend.RunFor(1.0);
    EXPECT_EQ(Overlay(engine).Enabled(), asked);

    engine.GetInput().FeedKey(sw::Key::kF3, true);
    engine.GetInput().FeedKey(sw::Key::kF3, false);
    backend.RunFrames(2);
    EXPECT_EQ(Overlay(engine).Enabled(), !asked);
    if (asked) continue;

    engine.LoadSceneNow(game::kLoadingScene);
    backend.RunFor(1.0);
    EXPECT_TRUE(Overlay(engine).Enabled()) << "kept across the scene change";
    // The headless frame is 1/60 s; the average has long settled on it.
    EXPECT_EQ(Overlay(engine).String(), "16.7 ms (60 fps)");
  }
}

}  // namespace
}  // namespace app
