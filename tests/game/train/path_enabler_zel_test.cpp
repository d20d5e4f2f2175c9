/*
 * Drives a train through a switching volume and back, checking the path objects after the engine's
 * entry, after the wagon's and after the engine's return.
 */
#include "game/train/path_enabler_zel.h"

#include <gtest/gtest.h>

#include "tests/game/train/train_fixture.h"

namespace game::test {
namespace {

using sw::SceneObject;

constexpr float kCruise_mps = 10.0f;

TEST(PathEnabler, EachEntryOfTheEngineSwitchesThePathsAndOtherCarsDoNothing) {
  TrainScene s;
  s.train.cars[0]->Object().SetName("Engine");
  SceneObject& ahead = s.Make("PathAhead");
  ahead.SetActive(false);
  SceneObject& behind = s.Make("PathBehind");
  SceneObject& both = s.Make("PathInBothLists");
  auto& enabler = s.AddVolume("PathSwitch", 320.0f, eTRIGGER_STATE::None)
                      .object->AddComponent<PathEnabler_zel>();
  enabler.EnablePaths = {&ahead, &both};
  enabler.DisablePaths = {&behind, &both};
  // Puts the two paths in a chosen state between passes, so that a later switch shows as a change.
  const auto set_paths = [&](bool ahead_on, bool behind_on) {
    ahead.SetActive(ahead_on);
    behind.SetActive(behind_on);
  };
  const auto engine_front_z = [&] { return s.FrontZ() - 0.1f; };

  s.train.consist->SetSpeed(kCruise_mps);
  ASSERT_TRUE(s.StepUntil([&] { return engine_front_z() > 320.0f; }));
  s.Steps(1);
  EXPECT_TRUE(ahead.IsActiveSelf());
  EXPECT_FALSE(behind.IsActiveSelf());
  EXPECT_FALSE(both.IsActiveSelf());  // enabled, then disabled

  // This is the reverse of what the engine's entry left. If the wagon also switched the paths,
  // they would flip back and the two checks after it would fail.
  set_paths(false, true);
  ASSERT_TRUE(s.StepUntil([&] { return s.RearZ() > 325.0f; }));  // the wagon goes through
  EXPECT_FALSE(ahead.IsActiveSelf());
  EXPECT_TRUE(behind.IsActiveSelf());

  // The paths still hold the reversed state here, so the flip checked below must come from this
  // second entry.
  s.train.consist->SetSpeed(-kCruise_mps);  // back through: the engine enters again
  ASSERT_TRUE(s.StepUntil([&] { return engine_front_z() < 315.0f; }));
  EXPECT_TRUE(ahead.IsActiveSelf());
  EXPECT_FALSE(behind.IsActiveSelf());
}

}  // namespace
}  // namespace game::test
