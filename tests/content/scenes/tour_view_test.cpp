// The opening tour of every shipped level in its built scene: each viewpoint looks at the track
// over open air, not from inside a building, through a hill or from under the ground, the levels
// of one world each open on sights of their own, and every tour shows its world's own sight.

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "content/level/route_geometry.h"
#include "game/train/train_movement_script.h"
#include "platform/core/scene_object.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_library.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_world.h"
#include "tests/content/scenes/scenes_fixture.h"

namespace sw::test {
namespace {

// The look-at point stands over the rails; what stands this close to it (the train, the platform
// edge, the passengers waiting there) is the picture, not in its way.
constexpr float kNearTheSight_m = 4.0f;
constexpr float kEyeOverRails_m = 1.5f;

// Waiting passengers stand in the picture of the platform on purpose.
constexpr std::string_view kPassengerMeshPrefix = "passenger";

struct Sightline {
  Vec3 from, to;
};

// Where along `from` + t * `span` the line meets the triangle, from either face.
std::optional<float> Hit(Vec3 from, Vec3 span, Vec3 a, Vec3 b, Vec3 c) {
  const Vec3 e1 = b - a, e2 = c - a;
  const Vec3 p = glm::cross(span, e2);
  const float det = glm::dot(e1, p);
  if (std::abs(det) < 1e-12f) return std::nullopt;
  const Vec3 s = from - a;
  const float u = glm::dot(s, p) / det;
  if (u < 0.0f || u > 1.0f) return std::nullopt;
  const Vec3 q = glm::cross(s, e1);
  const float v = glm::dot(span, q) / det;
  if (v < 0.0f || u + v > 1.0f) return std::nullopt;
  return glm::dot(e2, q) / det;
}

// For each sightline, the drawn mesh in its way short of kNearTheSight_m from its end, or empty.
// Everything opaque that is drawn counts (ground, terrain, buildings, trees) but the train. The
// lines go into each mesh's own space, where a point keeps its share of the line.
std::vector<std::string> InTheWay(const RenderWorld& world,
                                  const std::vector<Sightline>& sightlines) {
  std::vector<std::string> blockers(sightlines.size());
  const MeshLibrary& library = MeshLibrary::Shared();
  std::map<MeshId, Bounds> bounds;
  for (const Ref<MeshRenderer>& ref : world.Renderers()) {
    const MeshRenderer* renderer = ref.Get();
    if (!renderer || renderer->Color().a < 1.0f ||
        renderer->Mesh().starts_with(kPassengerMeshPrefix))
      continue;
    if (renderer->Object().GetComponentInParent<game::TrainMovementScript>()) continue;
    const MeshId id = renderer->ResolveMesh(library);
    if (id == kNoMesh) continue;
    const MeshData& mesh = library.Data(id);
    const Bounds& box = bounds.try_emplace(id, mesh.ComputeBounds()).first->second;
    const Mat4 to_local = glm::inverse(renderer->Object().WorldMatrix());
    for (size_t k = 0; k < sightlines.size(); ++k) {
      const Vec3 from(to_local * Vec4(sightlines[k].from, 1.0f));
      const Vec3 to(to_local * Vec4(sightlines[k].to, 1.0f));
      if (glm::any(glm::lessThan(box.max, glm::min(from, to))) ||
          glm::any(glm::greaterThan(box.min, glm::max(from, to))))
        continue;
      const float clear_end =
          1.0f - kNearTheSight_m / glm::distance(sightlines[k].from, sightlines[k].to);
      const auto& at = mesh.positions;
      for (size_t i = 0; i + 2 < mesh.indices.size() && blockers[k].empty(); i += 3) {
        const std::optional<float> t = Hit(from, to - from, at[mesh.indices[i]],
                                           at[mesh.indices[i + 1]], at[mesh.indices[i + 2]]);
        if (t && *t >= 0.0f && *t < clear_end) blockers[k] = renderer->Mesh();
      }
    }
  }
  return blockers;
}

RoutePose NearestInPlan(const RouteGeometry& route, Vec3 p) {
  RoutePose best;
  float best_m = std::numeric_limits<float>::max();
  for (const RoutePose& pose : route.Sample(1.0f)) {
    const float d = glm::length(Vec2(pose.position.x - p.x, pose.position.z - p.z));
    if (d < best_m) {
      best_m = d;
      best = pose;
    }
  }
  return best;
}

using TourViews = ThemeSceneFixture;

// The share of a 16:9 picture from `view` (the tour camera's 60 degrees) that meshes of the
// objects named in `sights` (or of their children; a name ending in '_' is a prefix) cover,
// whatever stands in front of them: a grid of points over the screen, each inside the picture
// of a face wholly before the camera.
float ShareShowing(Engine& engine, const CameraViewpoint& view,
                   const std::vector<std::string_view>& sights) {
  auto is_sight = [&](const SceneObject* object) {
    for (; object; object = object->Parent()) {
      for (std::string_view sight : sights) {
        const bool prefix = sight.ends_with('_');
        if (prefix ? object->Name().starts_with(sight) : object->Name() == sight) return true;
      }
    }
    return false;
  };
  SceneObject& eye = engine.ActiveScene().CreateObject("SightEye");
  eye.SetPosition(view.position);
  eye.LookAt(view.look_at);
  const Camera& camera = eye.AddComponent<Camera>();
  constexpr Vec2 kScreen{1280.0f, 720.0f};
  constexpr int kColumns = 64, kRows = 36;
  const Vec2 cell(kScreen.x / kColumns, kScreen.y / kRows);
  std::vector<bool> covered(kColumns * kRows, false);
  const MeshLibrary& library = MeshLibrary::Shared();
  for (const Ref<MeshRenderer>& ref : engine.Render().Renderers()) {
    const MeshRenderer* renderer = ref.Get();
    if (!renderer || !is_sight(&renderer->Object())) continue;
    const MeshId id = renderer->ResolveMesh(library);
    if (id == kNoMesh) continue;
    const MeshData& mesh = library.Data(id);
    const Mat4 world = renderer->Object().WorldMatrix();
    std::vector<Vec3> on_screen;
    for (const Vec3& p : mesh.positions)
      on_screen.push_back(camera.WorldToScreenPoint(Vec3(world * Vec4(p, 1.0f)), kScreen));
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
      const Vec3 a = on_screen[mesh.indices[i]], b = on_screen[mesh.indices[i + 1]],
                 c = on_screen[mesh.indices[i + 2]];
      if (a.z <= 0.0f || b.z <= 0.0f || c.z <= 0.0f) continue;
      const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
      if (std::abs(area) < 1e-6f) continue;
      const int i0 = std::max(0, static_cast<int>(std::min({a.x, b.x, c.x}) / cell.x));
      const int i1 = std::min(kColumns - 1, static_cast<int>(std::max({a.x, b.x, c.x}) / cell.x));
      const int j0 = std::max(0, static_cast<int>(std::min({a.y, b.y, c.y}) / cell.y));
      const int j1 = std::min(kRows - 1, static_cast<int>(std::max({a.y, b.y, c.y}) / cell.y));
      for (int ci = i0; ci <= i1; ++ci) {
        for (int cj = j0; cj <= j1; ++cj) {
          const Vec2 p((ci + 0.5f) * cell.x, (cj + 0.5f) * cell.y);
          const auto edge = [&](Vec3 u, Vec3 v) {
            return ((v.x - u.x) * (p.y - u.y) - (v.y - u.y) * (p.x - u.x)) * area >= 0.0f;
          };
          if (edge(a, b) && edge(b, c) && edge(c, a)) covered[cj * kColumns + ci] = true;
        }
      }
    }
  }
  eye.Destroy();
  return static_cast<float>(std::count(covered.begin(), covered.end(), true)) /
         static_cast<float>(covered.size());
}

TEST_F(TourViews, EveryViewpointOfEveryLevelSeesTheTrackOverOpenAir) {
  for (int number : ShippedLevelNumbers()) {
    SCOPED_TRACE("level " + std::to_string(number));
    const LevelDefinition& level = *ShippedLevels().Find(number);
    LoadLevel(number);
    const RouteGeometry route(level.route);
    std::vector<Sightline> sightlines;
    for (const CameraViewpoint& view : level.tour)
      sightlines.push_back({view.position, view.look_at});
    const std::vector<std::string> blockers = InTheWay(engine.Render(), sightlines);
    for (size_t i = 0; i < level.tour.size(); ++i) {
      const CameraViewpoint& view = level.tour[i];
      const std::string name = "Pos" + std::to_string(i + 1);
      const SceneObject* anchor = engine.Find(name);
      ASSERT_NE(anchor, nullptr) << name;
      EXPECT_LT(glm::distance(anchor->Position(), view.position), 1e-3f) << name;
      // It looks at the track: the train's eye height over a point of the route.
      const RoutePose under = NearestInPlan(route, view.look_at);
      EXPECT_LT(
          glm::length(Vec2(under.position.x - view.look_at.x, under.position.z - view.look_at.z)),
          1.0f)
          << name << " looks away from the track";
      EXPECT_NEAR(view.look_at.y - under.position.y, kEyeOverRails_m, 1.0f) << name;
      EXPECT_EQ(blockers[i], "") << name << " at (" << view.position.x << ", " << view.position.y
                                 << ", " << view.position.z << ") sees it in the way of the track";
    }
  }
}

// Each world's own sight, and the tour viewpoint that shows it: the bridges that stand under the
// bridge views (over snow-fed water, the village river, a dry gully), the island's harbour, the
// city's walled cutting, a desert halt among the dunes. Snow levels with no bridge show their
// station.
struct WorldSight {
  std::string_view theme;
  std::vector<std::string_view> sights;
};
const std::vector<WorldSight> kWorldSights{
    {"GreenIland_theme", {"Harbour"}},         {"City theme", {"Walls"}},
    {"DesertTheme2_New", {"StationBuilding"}}, {"snow_theme_new", {"Bridge_", "StationBuilding"}},
    {"Daytheme", {"Bridge_", "Water"}},
};

TEST_F(TourViews, EveryTourShowsItsWorldsOwnSight) {
  for (int number : ShippedLevelNumbers()) {
    SCOPED_TRACE("level " + std::to_string(number));
    const LevelDefinition& level = *ShippedLevels().Find(number);
    const auto world = std::find_if(kWorldSights.begin(), kWorldSights.end(),
                                    [&](const WorldSight& w) { return w.theme == level.theme; });
    ASSERT_NE(world, kWorldSights.end()) << level.theme;
    LoadLevel(number);
    float best = 0.0f;
    for (const CameraViewpoint& view : level.tour)
      best = std::max(best, ShareShowing(engine, view, world->sights));
    // About a hundredth of the picture: a harbour or a halt a good way off, but there.
    EXPECT_GT(best, 0.008f) << level.theme << ": no tour view shows " << world->sights.front();
  }
}

// Within one world each level opens (Pos1) on a sight of its own, seen from the level's own
// start: one formula for every level would open them all on the same picture.
TEST(TourViewsOfAWorld, EachLevelOpensOnASightOfItsOwn) {
  std::map<std::string, std::vector<std::pair<int, Vec3>>> openings;
  for (int number : ShippedLevelNumbers()) {
    const LevelDefinition& level = *ShippedLevels().Find(number);
    const RoutePose start = RouteGeometry(level.route).PoseAt(0.0f);
    // In the start's own frame: along the line, across it, up.
    const Vec3 off = level.tour[0].look_at - start.position;
    openings[level.theme].emplace_back(
        number, Vec3(glm::dot(off, HeadingDirection(start.heading_deg)), glm::dot(off, start.right),
                     off.y));
  }
  EXPECT_EQ(openings.size(), kThemeScenes.size());
  for (const auto& [theme, levels] : openings) {
    for (size_t i = 0; i < levels.size(); ++i) {
      for (size_t j = i + 1; j < levels.size(); ++j) {
        EXPECT_GT(glm::distance(levels[i].second, levels[j].second), 5.0f)
            << theme << ": levels " << levels[i].first << " and " << levels[j].first
            << " open on the same sight";
      }
    }
  }
}

}  // namespace
}  // namespace sw::test
