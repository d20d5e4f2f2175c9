// Scrolling textures over real frames: the offset drifts on the axes switched on, holds while the
// game's time is stopped, and an object with nothing to scroll says so and stops.

#include <gtest/gtest.h>

#include "game/effects/uv_mapping.h"
#include "platform/core/clock.h"
#include "platform/render/mesh_renderer.h"
#include "tests/platform/core/fixture.h"

namespace game {
namespace {

struct UvFixture : sw::test::EngineFixture {
  UvFixture() {
    engine.RegisterScene("Water", [](sw::Scene& scene) {
      sw::SceneObject& water = scene.CreateObject("Water");
      sw::Material material{sw::Vec4(1.0f), "ripples"};
      material.texture_offset = {0.1f, 0.2f};
      water.AddComponent<sw::MeshRenderer>("quad", material);
      scene.CreateObject("Bare");
    });
    engine.LoadSceneNow("Water");
  }
  sw::MeshRenderer& Renderer() { return *engine.Find("Water")->GetComponent<sw::MeshRenderer>(); }
};

TEST(UVMapping, DriftsFromTheMaterialsOwnOffsetOnTheAxesSwitchedOn) {
  UvFixture f;
  auto& scroll = f.engine.Find("Water")->AddComponent<UVMapping>();
  scroll.mf_XSpeed = 0.3f;
  scroll.mf_YSpeed = 5.0f;
  scroll.mb_IsXMovement = true;  // y stays put although it has a speed
  f.backend.RunFrames(1);
  const sw::Vec2 start = f.Renderer().GetMaterial().texture_offset;
  f.backend.RunFor(1.0);
  const sw::Vec2 after = f.Renderer().GetMaterial().texture_offset;
  EXPECT_NEAR(after.x - start.x, 0.3f, 0.01f);
  EXPECT_FLOAT_EQ(after.y, 0.2f);

  f.engine.Time().SetTimeScale(0.0f);
  f.backend.RunFor(0.5);
  EXPECT_EQ(f.Renderer().GetMaterial().texture_offset, after) << "stopped time, still water";
}

TEST(UVMapping, ScrollsAnotherObjectsMaterialAndWrapsWholeTurns) {
  UvFixture f;
  auto& scroll = f.engine.Find("Bare")->AddComponent<UVMapping>();
  scroll._Material = &f.Renderer();
  scroll.mf_YSpeed = -0.5f;
  scroll.mb_IsYMovement = true;
  f.backend.RunFor(1.0);
  const sw::Vec2 offset = f.Renderer().GetMaterial().texture_offset;
  EXPECT_NEAR(offset.y, 0.7f, 0.01f) << "0.2 - 0.5 wraps to 0.7";
  EXPECT_GE(offset.y, 0.0f);
  EXPECT_LT(offset.y, 1.0f);
}

TEST(UVMapping, WithNothingToScrollItStops) {
  UvFixture f;
  auto& scroll = f.engine.Find("Bare")->AddComponent<UVMapping>();
  scroll.mb_IsXMovement = true;
  f.backend.RunFrames(2);
  EXPECT_FALSE(scroll.Enabled());
}

}  // namespace
}  // namespace game
