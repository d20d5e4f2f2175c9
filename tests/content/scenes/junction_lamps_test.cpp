// The junction's lamp board seen from the real cameras of the shipped levels, at the moment the
// junction arms: the driver must read which way the points lie then, in time to swipe, so the
// board must be on the screen and tall enough to read at 1280x720.

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "content/scenes/track_object_meshes.h"
#include "game/gameplay/game_play_manager.h"
#include "game/train/train_collision_handler.h"
#include "game/train/train_movement_script.h"
#include "platform/core/scene_object.h"
#include "platform/input/input.h"
#include "platform/physics/body.h"
#include "platform/physics/rail_consist.h"
#include "platform/render/camera.h"
#include "platform/render/render_world.h"
#include "tests/content/scenes/scenes_fixture.h"

namespace sw::test {
namespace {

constexpr float kRunSpeed_mps = 25.0f;
constexpr int kMaxFrames = 60 * 90;
constexpr float kReadable_px = 40.0f;
constexpr Vec2 kScreen{1280.0f, 720.0f};
constexpr int kFreeHandView = 0;
constexpr int kDriverView = 1;

struct JunctionLampsSeen : ThemeSceneFixture {
  // Runs `level` until its first junction arms, then stops the train there.
  SceneObject* RunToFirstJunction(int level) {
    LoadLevel(level);
    engine.GetInput().SetScreenSize(kScreen);
    backend.RunFor(4.0);  // the opening tour
    game::GamePlayManager& manager = *game::GamePlayManager::Instance;
    const auto* train = game::TrainMovementScript::Instance.Get();
    if (!train || !train->_EngineRigidBody) {
      ADD_FAILURE() << "no train in level " << level;
      return nullptr;
    }
    auto* consist = train->Object().GetComponent<RailConsist>();
    const SceneObject& engine_car = train->_EngineRigidBody->Object();
    float travelled = 0.0f;
    Vec3 last = engine_car.Position();
    const auto* handler = train->_scrEngineColliderScript.Get();
    for (int frame = 0; frame < kMaxFrames && !manager.PathChanger_obj; ++frame) {
      // Stops at the station on the way, as the level asks.
      const bool stop = (handler && handler->mb_IsStationTriggered) ||
                        game::GlobalVariables::mGameState == game::eGAME_STATE::Station;
      consist->SetSpeed(stop ? 0.0f : kRunSpeed_mps);
      backend.RunFrames(1);
      travelled += glm::distance(last, engine_car.Position());
      last = engine_car.Position();
    }
    consist->SetSpeed(0.0f);
    if (!manager.PathChanger_obj)
      ADD_FAILURE() << "no junction armed in level " << level << " after " << travelled << " m";
    return manager.PathChanger_obj.Get();
  }

  // The board's face from its bottom to its top edge, in pixels on the screen, or 0 when either
  // edge is off the screen or behind the camera.
  static float BoardHeight_px(const SceneObject& board) {
    const Camera* camera = board.GetEngine().Render().MainCamera();
    if (!camera) return 0.0f;
    const Vec3 middle = board.Position() + kLampBoardHeight_m * board.Up();
    float low = kScreen.y, high = 0.0f;
    for (float edge : {-0.5f, 0.5f}) {
      const Vec3 at =
          camera->WorldToScreenPoint(middle + edge * kLampBoardFaceHeight_m * board.Up(), kScreen);
      if (at.z <= 0.0f || at.x < 0.0f || at.x > kScreen.x || at.y < 0.0f || at.y > kScreen.y)
        return 0.0f;
      low = std::min(low, at.y);
      high = std::max(high, at.y);
    }
    return high - low;
  }
};

TEST_F(JunctionLampsSeen, TheBoardReadsFromTheFreeHandAndDriversViewsWhenTheJunctionArms) {
  for (int level : {11, 12}) {
    const SceneObject* junction = RunToFirstJunction(level);
    if (!junction) continue;
    const SceneObject* board = junction->FindChild("JunctionLamps");
    ASSERT_NE(board, nullptr) << "level " << level;
    for (int view : {kFreeHandView, kDriverView}) {
      game::GamePlayManager::Instance->SetCameraBasedOnTag(view);
      backend.RunFor(1.0);  // the camera settles behind the standing train
      EXPECT_GE(BoardHeight_px(*board), kReadable_px) << "level " << level << ", view " << view;
    }
  }
}

}  // namespace
}  // namespace sw::test
