/*
 * Checks which of a junction's three lamps is lit and how the lit one blinks. The scene builds the
 * volume, its trigger settings and the lamps in one batch, so the indicator is created with all of
 * its values in place. The tests then read the faces, positions and colours it gave the lamps, at
 * once for the choice of lamp and after counted frames for the blinking.
 */
#include "game/train/track_changer_indicator.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "game/train/trigger_properties_for_train.h"
#include "tests/platform/core/fixture.h"

namespace game::test {
namespace {

using sw::MeshRenderer;
using sw::SceneObject;
using sw::Vec3;
using sw::Vec4;

constexpr Vec4 kBlinkA{0.0f, 0.4f, 0.0f, 1.0f};
constexpr Vec4 kBlinkB{0.6f, 1.0f, 0.6f, 1.0f};

// A junction volume with its three lamps side by side, each with a renderer showing no face yet;
// the red faces are named "red<i>" and the green ones "green<i>".
struct LampScene : sw::test::EngineFixture {
  TrackChangerIndicator* indicator = nullptr;
  std::array<SceneObject*, 3> lamps{};

  LampScene(eTRIGGER_STATE kind, eDIRECTION_TO_CHANGE direction, bool fake = false) {
    // A fixed 0.02 s frame lets the blink test turn frame counts into times: 20 frames are 0.4 s.
    backend.SetFrameLength(0.02f);
    scene().BeginBatch();  // the indicator reads its scene values when created
    SceneObject& volume = Make("Enable");
    auto& trigger = volume.AddComponent<TriggerPropertiesForTrain>();
    trigger.mTriggerState = kind;
    trigger.mDirection = direction;
    trigger.mb_IsFakeDirectionAvalaiable = fake;
    // A fake volume always gets Right here, so a case with mDirection set to Left shows which of
    // the two fields picks the lamp.
    trigger.mFakeDirection = fake ? eDIRECTION_TO_CHANGE::Right : eDIRECTION_TO_CHANGE::None;
    indicator = &volume.AddComponent<TrackChangerIndicator>();
    for (size_t i = 0; i < lamps.size(); ++i) {
      lamps[i] = &Make("Lamp" + std::to_string(i), &volume);
      lamps[i]->SetLocalPosition({0.5f, 2.0f + static_cast<float>(i), 0.3f});
      lamps[i]->AddComponent<MeshRenderer>("lamp");
      indicator->_PathIndicator[i] = lamps[i];
      // The index in each texture name exposes a lamp that was given another lamp's face.
      indicator->_RedMaterial[i] = {.color = {1, 0, 0, 1}, .texture = "red" + std::to_string(i)};
      indicator->_GreenMaterial[i] = {.color = {0, 1, 0, 1},
                                      .texture = "green" + std::to_string(i)};
    }
    indicator->_color1 = kBlinkA;
    indicator->_color2 = kBlinkB;
    scene().EndBatch();
  }

  MeshRenderer& Face(size_t lamp) const { return *lamps[lamp]->GetComponent<MeshRenderer>(); }
};

struct LampCase {
  const char* name;
  eTRIGGER_STATE kind;
  eDIRECTION_TO_CHANGE direction;
  bool fake;
  int lit;  // -1: none
};

class LampTest : public testing::TestWithParam<LampCase> {};

TEST_P(LampTest, TheLampOfTheVolumesDirectionIsGreenAndMovedOutTheOthersRed) {
  const LampCase& c = GetParam();
  LampScene s(c.kind, c.direction, c.fake);
  for (int i = 0; i < 3; ++i) {
    const bool lit = i == c.lit;
    EXPECT_EQ(s.Face(i).GetMaterial().texture, (lit ? "green" : "red") + std::to_string(i));
    // Only x changes for the lit lamp, from 0.5 to -0.2; its height and z stay as they were set.
    const Vec3 expected{lit ? -0.2f : 0.5f, 2.0f + static_cast<float>(i), 0.3f};
    EXPECT_EQ(s.lamps[i]->LocalPosition(), expected) << i;
  }
  EXPECT_EQ(s.indicator->_MaterialForEnabled.Get(), c.lit < 0 ? nullptr : &s.Face(c.lit));
}

// None lights lamp 0, Left lamp 1 and Right lamp 2. The fake case has mDirection Left and
// mFakeDirection Right and expects lamp 1, so mDirection decides.
INSTANTIATE_TEST_SUITE_P(
    JunctionLamps, LampTest,
    testing::Values(LampCase{"Right", eTRIGGER_STATE::DirectionChangeEnable,
                             eDIRECTION_TO_CHANGE::Right, false, 2},
                    LampCase{"StraightOn", eTRIGGER_STATE::DirectionChangeEnable,
                             eDIRECTION_TO_CHANGE::None, false, 0},
                    LampCase{"FakeJunctionShowsItsDirectionNotTheExpectedOne",
                             eTRIGGER_STATE::DirectionChangeEnable, eDIRECTION_TO_CHANGE::Left,
                             true, 1},
                    LampCase{"NotAnEnableVolume", eTRIGGER_STATE::DirectionChangeDisable,
                             eDIRECTION_TO_CHANGE::Right, false, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JunctionLamps, TheLitLampBlinksBetweenItsColoursSecondColourFirst) {
  LampScene s(eTRIGGER_STATE::DirectionChangeEnable, eDIRECTION_TO_CHANGE::Left, true);
  MeshRenderer& lit = s.Face(1);
  const Vec4 green{0.0f, 1.0f, 0.0f, 1.0f};
  // The checkpoints fall at 0.4, 0.6, 0.9, 1.2 and 1.8 s. A change every half second fits them:
  // the material's own green until 0.5, then _color2, _color1 from 1.0 and _color2 again from 1.5.
  const struct {
    int frames;  // 0.02 s each, from the start
    Vec4 color;
  } checkpoints[] = {{20, green}, {30, kBlinkB}, {45, kBlinkB}, {60, kBlinkA}, {90, kBlinkB}};
  int run = 0;
  for (const auto& checkpoint : checkpoints) {
    // Checkpoints count frames from the start, so only the difference is run, such as 30 - 20 = 10
    // for the second.
    s.backend.RunFrames(checkpoint.frames - run);
    run = checkpoint.frames;
    EXPECT_EQ(lit.Color(), checkpoint.color) << "after " << run << " frames";
  }
  // The unlit lamps keep their red throughout; the blinking must touch the lit one alone.
  EXPECT_EQ(s.Face(0).Color(), Vec4(1, 0, 0, 1));
  EXPECT_EQ(s.Face(2).Color(), Vec4(1, 0, 0, 1));
}

}  // namespace
}  // namespace game::test
