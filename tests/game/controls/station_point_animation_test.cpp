#include <gtest/gtest.h>

#include <functional>

#include "game/effects/station_point_animation.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/image.h"
#include "tests/platform/core/fixture.h"

namespace game {
namespace {

constexpr sw::Vec4 kFrom{1.0f, 0.0f, 0.0f, 1.0f};
constexpr sw::Vec4 kTo{0.0f, 0.0f, 1.0f, 0.5f};

struct StationPointAnimationTest : ::testing::Test, sw::test::EngineFixture {
  // A marker set up before its creation hook runs, as a scene builds it.
  template <class Target>
  Target& MakeMarker() {
    sw::SceneObject& marker = Make("StationPoint");
    marker.SetActive(false);
    auto& target = marker.AddComponent<Target>();
    target.SetColor(kFrom);
    auto& pulse = marker.AddComponent<StationPointAnimation>();
    pulse._ToColor = kTo;
    pulse._Time = 1.0f;
    marker.SetActive(true);
    return target;
  }

  // Colours at the quarter, the end of the first leg, back at the start, and the second leg's
  // end.
  void ExpectPingPong(const std::function<sw::Vec4()>& colour) {
    const struct {
      double run_s;
      sw::Vec4 expected;
    } checks[] = {{0.5, glm::mix(kFrom, kTo, 0.5f)}, {0.5, kTo}, {1.0, kFrom}, {1.0, kTo}};
    for (const auto& check : checks) {
      backend.RunFor(check.run_s);
      const sw::Vec4 c = colour();
      for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(c[i], check.expected[i], 0.03f) << "channel " << i;
    }
  }
};

TEST_F(StationPointAnimationTest, MeshMarkerPingPongs) {
  auto& renderer = MakeMarker<sw::MeshRenderer>();
  ExpectPingPong([&] { return renderer.Color(); });
}

TEST_F(StationPointAnimationTest, UiMarkerPingPongs) {
  auto& image = MakeMarker<sw::Image>();
  ExpectPingPong([&] { return image.Color(); });
}

}  // namespace
}  // namespace game
