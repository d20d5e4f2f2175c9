#include "game/train/trigger_texture_changes.h"

#include <gtest/gtest.h>

#include "game/train/trigger_properties_for_train.h"
#include "tests/platform/core/fixture.h"

namespace game::test {
namespace {

struct FaceCase {
  const char* name;
  eTRIGGER_STATE kind;
  int limit;
  bool data_on_another_object;
  const char* face;
};

class SignFaceTest : public testing::TestWithParam<FaceCase> {};

TEST_P(SignFaceTest, TheLimitPicksTheFaceAndOtherLimitsKeepTheScenesFace) {
  const FaceCase& c = GetParam();
  sw::test::EngineFixture f;
  f.scene().BeginBatch();
  sw::SceneObject& sign = f.Make("Sign");
  sw::MeshRenderer& renderer =
      sign.AddComponent<sw::MeshRenderer>("sign_board", sw::Material{.texture = "blank"});
  sw::SceneObject& data = c.data_on_another_object ? f.Make("SignVolume") : sign;
  TriggerPropertiesForTrain& trigger = data.AddComponent<TriggerPropertiesForTrain>();
  trigger.mTriggerState = c.kind;
  trigger.SpeedLimit = c.limit;
  TriggerTextureChanges& faces = sign.AddComponent<TriggerTextureChanges>();
  constexpr int kLimits[] = {25, 30, 50, 60, 80, 100, 130, 150, 180};
  for (size_t i = 0; i < faces._textueres.size(); ++i) {
    faces._textueres[i].texture = "sign_limit_" + std::to_string(kLimits[i]);
  }
  faces._tex.texture = "sign_scene_face";
  if (c.data_on_another_object) faces._scr = &trigger;
  f.scene().EndBatch();

  EXPECT_EQ(renderer.GetMaterial().texture, c.face);
  EXPECT_EQ(renderer.Mesh(), "sign_board");
}

INSTANTIATE_TEST_SUITE_P(
    Signs, SignFaceTest,
    testing::Values(
        FaceCase{"First", eTRIGGER_STATE::SpeedLimiter, 25, false, "sign_limit_25"},
        FaceCase{"Middle", eTRIGGER_STATE::SpeedLimiter, 80, false, "sign_limit_80"},
        FaceCase{"Last", eTRIGGER_STATE::SpeedLimiter, 180, false, "sign_limit_180"},
        FaceCase{"FortyKeepsTheScenesFace", eTRIGGER_STATE::SpeedLimiter, 40, false,
                 "sign_scene_face"},
        FaceCase{"DataOnAnotherObject", eTRIGGER_STATE::SpeedLimiter, 130, true, "sign_limit_130"},
        FaceCase{"NotASpeedLimitLeavesTheSign", eTRIGGER_STATE::Horn, 30, false, "blank"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game::test
