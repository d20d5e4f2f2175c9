// A shipped train driven into an obstacle: smoke and sparks appear where it hit, drawn with
// registered meshes; the sparks fly out and die within a second, the smoke keeps rising.

#include <gtest/gtest.h>

#include <vector>

#include "game/effects/crash_effect.h"
#include "game/train/train_collision_handler.h"
#include "platform/physics/collider.h"
#include "platform/physics/rail_consist.h"
#include "platform/render/mesh_library.h"
#include "platform/render/mesh_renderer.h"
#include "tests/content/trains/train_fixture.h"

namespace sw::test {
namespace {

// Looks at direct children only, not deeper, and keeps their order. A matching child without a
// MeshRenderer would add a null, which the loops in the test dereference.
std::vector<MeshRenderer*> Pieces(SceneObject& effect, const std::string& name) {
  std::vector<MeshRenderer*> found;
  for (SceneObject* child : effect.Children()) {
    if (child->Name() == name) found.push_back(child->GetComponent<MeshRenderer>());
  }
  return found;
}

TEST(CrashEffect, AHitLeavesSparksThatDieAndSmokeThatRises) {
  TrainFixture f(ShippedTrains().front());
  SceneObject& rock = f.Make("Rock");
  rock.SetTag("Obstacle");
  // Half of the 3 m height puts the box's underside at y = 0. Its 1 m depth spans z 119.5 to
  // 120.5, so the train meets the face at 119.5.
  rock.SetPosition({0.0f, 1.5f, 120.0f});
  rock.AddComponent<Collider>(Vec3(4.0f, 3.0f, 1.0f));
  f.backend.RunFor(0.1);
  f.train->GetComponent<RailConsist>()->SetSpeed(15.0f);
  // Stepping a single frame at a time stops the run on the frame the level fails, so the effect's
  // age is known when the timed checks below begin.
  for (int i = 0; i < 600 && game::GlobalVariables::mGameState != game::eGAME_STATE::LevelFailed;
       ++i)
    f.backend.RunFrames(1);
  ASSERT_EQ(game::GlobalVariables::mGameState, game::eGAME_STATE::LevelFailed);

  std::vector<SceneObject*> effects;
  for (auto* handler : f.train->GetComponentsInChildren<game::TrainCollisionHandler>(true)) {
    for (SceneObject* child : handler->Object().Children()) {
      // An effect that is present but inactive does not count as shown.
      if (child->GetComponent<game::CrashEffect>() && child->IsActiveInHierarchy())
        effects.push_back(child);
    }
  }
  ASSERT_FALSE(effects.empty()) << "no effect where the train hit";
  SceneObject& effect = *effects.front();
  EXPECT_NEAR(effect.Position().z, 120.0f - 0.5f, 1.0f) << "at the contact, on the rock's face";

  // Sparks must be looked at in mid-flight: by now they have travelled over 1 m but are not yet
  // faded out.
  f.backend.RunFor(0.4);
  const std::vector<MeshRenderer*> sparks = Pieces(effect, "Spark");
  const std::vector<MeshRenderer*> smoke = Pieces(effect, "Smoke");
  ASSERT_FALSE(sparks.empty());
  ASSERT_FALSE(smoke.empty());
  for (MeshRenderer* piece : sparks) {
    EXPECT_NE(MeshLibrary::Shared().Find(piece->Mesh()), kNoMesh) << piece->Mesh();
    EXPECT_GT(glm::distance(piece->Object().Position(), effect.Position()), 1.0f) << "flew out";
    EXPECT_GT(piece->Color().a, 0.0f);
  }
  // One puff more than 1 m up is enough; the others may still be low.
  float highest = 0.0f;
  for (MeshRenderer* puff : smoke) {
    EXPECT_NE(MeshLibrary::Shared().Find(puff->Mesh()), kNoMesh) << puff->Mesh();
    highest = std::max(highest, puff->Object().Position().y - effect.Position().y);
  }
  EXPECT_GT(highest, 1.0f);

  // About 1.4 s after the hit. The pointers gathered earlier are read again, so spent sparks have
  // to be disabled rather than destroyed.
  f.backend.RunFor(1.0);
  for (MeshRenderer* piece : sparks)
    EXPECT_FALSE(piece->Component::Enabled()) << "a spark outlived its flight";
  // Opacity is summed over the puffs, so several faint ones pass together: five at 0.12 give 0.6.
  float seen = 0.0f;
  for (MeshRenderer* puff : smoke)
    seen += puff->Color().a;
  EXPECT_GT(seen, 0.5f) << "the wreck still smokes";
}

}  // namespace
}  // namespace sw::test
