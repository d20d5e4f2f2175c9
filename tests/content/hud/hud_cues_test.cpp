// The HUD's cues for what to do next, on the HUD a gameplay scene builds: each moves as well as
// changes colour, and only while there is something to do.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/core/enums.h"
#include "game/core/global_variables.h"
#include "game/gameplay/game_play_manager.h"
#include "game/train/train_movement_script.h"
#include "platform/core/scene.h"
#include "platform/ui/image.h"
#include "tests/content/hud/hud_fixture.h"

namespace sw::test {
namespace {

using game::eDIRECTION_TO_CHANGE;
using game::GamePlayManager;
using game::GlobalVariables;

struct CueFixture : HudFixture {
  CueFixture()
      : HudFixture([](Scene& scene) {
          scene.CreateObject("GamePlayManager").AddComponent<GamePlayManager>();
          scene.CreateObject("Train").AddComponent<game::TrainMovementScript>();
          scene.CreateObject("Junction");
        }) {
    GlobalVariables::mGameState = game::eGAME_STATE::GamePlay;
    backend.RunFrames(1);
  }

  GamePlayManager& gm() { return *GamePlayManager::Instance; }

  // How far the object's scale swings over the next second, and its colour at the end.
  struct Seen {
    float swing = 0.0f;
    Vec4 color{0.0f};
  };
  Seen Watch(const std::string& name) {
    SceneObject& object = *engine.Find(name);
    float low = 10.0f;
    float high = 0.0f;
    for (int frame = 0; frame < 60; ++frame) {
      backend.RunFrames(1);
      low = std::min(low, object.LocalScale().x);
      high = std::max(high, object.LocalScale().x);
    }
    return {high - low, object.GetComponent<Image>()->Color()};
  }
};

constexpr float kMoves = 0.15f;

TEST(HudCues, TheHornIconPulsesOnlyWhileAHornZoneWaitsForTheHorn) {
  CueFixture f;
  const CueFixture::Seen before = f.Watch("HornIcon");
  EXPECT_LT(before.swing, 1e-4f);

  f.gm().OnResetHornBool(true);
  const CueFixture::Seen waiting = f.Watch("HornIcon");
  EXPECT_GT(waiting.swing, kMoves);
  EXPECT_NE(waiting.color, before.color);

  // Sounded: the zone has had its horn.
  f.gm().OnHornClick();
  const CueFixture::Seen used = f.Watch("HornIcon");
  EXPECT_LT(used.swing, 1e-4f);
  EXPECT_FLOAT_EQ(f.engine.Find("HornIcon")->LocalScale().x, 1.0f);
  EXPECT_EQ(used.color, before.color);
}

TEST(HudCues, TheArrowToSwipePulsesOnlyWhileItsJunctionIsArmed) {
  struct Case {
    const char* name;
    eDIRECTION_TO_CHANGE expected;
    bool junction;
    const char* lit;  // nullptr: neither arrow
  };
  for (const Case& c : {Case{"right", eDIRECTION_TO_CHANGE::Right, true, "DirectionArrowRight"},
                        Case{"left", eDIRECTION_TO_CHANGE::Left, true, "DirectionArrowLeft"},
                        // A disable volume met in reverse sets a direction but no junction.
                        Case{"no junction", eDIRECTION_TO_CHANGE::Right, false, nullptr},
                        Case{"nothing armed", eDIRECTION_TO_CHANGE::None, true, nullptr}}) {
    SCOPED_TRACE(c.name);
    CueFixture f;
    const Vec4 rest = f.engine.Find("DirectionArrowLeft")->GetComponent<Image>()->Color();
    const Vec4 handle_rest =
        f.engine.Find("DirectionChangeSliderHandle")->GetComponent<Image>()->Color();
    f.gm().mDirectionToChange = c.expected;
    if (c.junction) f.gm().PathChanger_obj = f.engine.Find("Junction");
    for (const char* arrow : {"DirectionArrowLeft", "DirectionArrowRight"}) {
      const bool lit = c.lit && std::string(arrow) == c.lit;
      const CueFixture::Seen seen = f.Watch(arrow);
      EXPECT_EQ(seen.swing > kMoves, lit) << arrow;
      EXPECT_EQ(seen.color != rest, lit) << arrow;
    }
    const Vec4 handle =
        f.engine.Find("DirectionChangeSliderHandle")->GetComponent<Image>()->Color();
    EXPECT_EQ(handle != handle_rest, c.lit != nullptr);

    // Past the disable volume both arrows rest again.
    f.gm().PathChanger_obj = nullptr;
    f.gm().mDirectionToChange = eDIRECTION_TO_CHANGE::None;
    for (const char* arrow : {"DirectionArrowLeft", "DirectionArrowRight"}) {
      const CueFixture::Seen seen = f.Watch(arrow);
      EXPECT_LT(seen.swing, 1e-4f) << arrow;
      EXPECT_EQ(seen.color, rest) << arrow;
    }
  }
}

}  // namespace
}  // namespace sw::test
