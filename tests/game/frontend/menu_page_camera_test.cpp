// The intro camera: its cull distances, the linear glide to the resting pose, then the train and
// the menu page half a second later.

#include <cmath>

#include "game/frontend/menu_train_movement.h"
#include "menu_fixture.h"

namespace game::test {
namespace {

TEST_F(MenuTest, TheCameraGlidesToItsRestThenStartsTheTrainAndThePage) {
  StartMenu();
  sw::SceneObject& camera = *engine.Find("MainCamera");
  auto& intro = *camera.GetComponent<MenuPageCamera>();
  auto& train = camera.AddComponent<MenuTrainMovement>();
  // Disabled by hand, so a later true from Enabled() shows that the intro switched it on.
  train.SetEnabled(false);
  intro._scr = &train;

  const auto& cull = camera.GetComponent<sw::Camera>()->LayerCullDistances();
  for (int layer = 0; layer < sw::Camera::kLayerCount; ++layer) {
    EXPECT_EQ(cull[layer], layer >= 8 && layer <= 11 ? 200.0f : 0.0f) << layer;
  }

  RunUntil(1.5);
  // The midpoint is (0, 35, -70). The path is about 67 units long and takes 3 s, so the tolerance
  // of 0.5 is roughly 0.02 s of travel.
  const sw::Vec3 halfway = 0.5f * (kIntroFrom + kRestAt);
  EXPECT_LT(glm::length(camera.Position() - halfway), 0.5f);
  RunUntil(3.1);
  EXPECT_LT(glm::length(camera.Position() - kRestAt), 1e-3f);
  const sw::Quat rest = engine.Find("MenuCameraPos")->Rotation();
  // A quaternion and its negative are the same rotation, hence the absolute value. 0.9999 allows
  // less than two degrees of difference.
  EXPECT_GT(std::abs(glm::dot(camera.Rotation(), rest)), 0.9999f);

  // The glide ends at 3 s and the wait adds 0.5 s, so 3.4 and 3.6 lie on either side of the start.
  RunUntil(3.4);
  EXPECT_FALSE(train.Enabled());
  EXPECT_FALSE(intro.isStartMovement);
  EXPECT_EQ(GlobalVariables::mMenuState, eMENU_STATE::InititalAniamtion);
  RunUntil(3.6);
  EXPECT_TRUE(train.Enabled());
  EXPECT_TRUE(intro.isStartMovement);
  RunUntil(5.2);
  EXPECT_EQ(GlobalVariables::mMenuState, eMENU_STATE::InititalAniamtion);
  RunUntil(5.3);
  EXPECT_EQ(GlobalVariables::mMenuState, eMENU_STATE::Menu);
}

}  // namespace
}  // namespace game::test
