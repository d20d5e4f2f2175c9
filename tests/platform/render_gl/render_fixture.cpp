/*
 * Builds a fixed scene through the engine's objects and components, then judges a picture of it by
 * its pixels. BuildRenderFixture has to run first on the same engine: LooksLikeFixture takes its
 * sampling points from that scene's camera and UI layout, so they follow the window size. The two
 * also share the colours and positions declared in the header. Screen rects count y from the
 * bottom while image rows count from the top, and Coverage converts between them.
 */
#include "tests/platform/render_gl/render_fixture.h"

#include <cmath>
#include <set>

#include "platform/core/scene_object.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_library.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/mesh_shapes.h"
#include "platform/render/render_environment.h"
#include "platform/render/render_world.h"
#include "platform/render/texture_library.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

namespace sw::test {
namespace {

// One point serves as both anchors and as pivot, so `position` is the offset from that point of
// the parent to the same point of the element, and `size` is its full size. Panel with anchor (0,
// 1) and position (40, -40) has its top left corner 40 right of and 40 below the canvas's.
RectTransform& Element(Engine& engine, const std::string& name, SceneObject& parent, Vec2 anchor,
                       Vec2 position, Vec2 size) {
  auto& rect = engine.CreateObject(name, &parent).AddComponent<RectTransform>();
  rect.SetAnchors(anchor, anchor);
  rect.SetPivot(anchor);
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition(position);
  return rect;
}

MeshRenderer& Piece(Engine& engine, const std::string& name, const std::string& mesh, Vec3 position,
                    Vec3 color, Vec3 scale = Vec3(1.0f), float yaw_deg = 0.0f) {
  SceneObject& o = engine.CreateObject(name);
  o.SetPosition(position);
  o.SetRotation(EulerDegrees({0.0f, yaw_deg, 0.0f}));
  o.SetLocalScale(scale);
  Material material;
  material.color = Vec4(color, 1.0f);
  return o.AddComponent<MeshRenderer>(mesh, material);
}

// Two by two squares of 4 pixels each: pixel (5, 1) gives 1 + 0, odd and white; (5, 6) gives 1 +
// 1, even and black.
RgbaImage Checker() {
  RgbaImage image(8, 8);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x)
      image.Set(x, y, (x / 4 + y / 4) % 2 ? Vec4(1.0f) : Vec4(0.0f, 0.0f, 0.0f, 1.0f));
  }
  return image;
}

// The pixels around where a world point lands on screen.
Rect AroundPoint(Engine& engine, Vec3 world, float half_px) {
  const Vec3 screen =
      engine.Render().MainCamera()->WorldToScreenPoint(world, engine.GetInput().ScreenSize());
  return {Vec2(screen) - half_px, Vec2(screen) + half_px};
}

// Compares channel by channel and ignores alpha.
bool Near(Vec4 a, Vec4 b, float tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

// Ratios rather than a fixed colour, so the box still counts where shading darkens it; the floor
// on red keeps near-black pixels out.
bool Reddish(Vec4 c) {
  return c.r > 0.35f && c.r > 2.0f * c.g && c.r > 2.0f * c.b;
}
// A looser ratio than for red: the ground's green of 0.62 is barely twice its red of 0.30, so a
// factor of 2 would leave no room for tinted light.
bool Greenish(Vec4 c) {
  return c.g > 0.2f && c.g > 1.3f * c.r && c.g > 1.3f * c.b;
}

}  // namespace

void BuildRenderFixture(Engine& engine) {
  MeshLibrary& meshes = MeshLibrary::Shared();
  meshes.Register("fixture_ground", GridMesh({400.0f, 400.0f}, {8, 8}));
  meshes.Register("fixture_box", BoxMesh(Vec3(1.0f)));
  meshes.Register("fixture_pillar", CylinderMesh(0.5f, 1.0f, 16, Shading::kSmooth));

  SceneObject& camera = engine.CreateObject("Main Camera");
  camera.SetTag("MainCamera");
  camera.SetPosition({0.0f, 3.0f, -9.0f});
  camera.LookAt({0.0f, 0.6f, 0.0f});
  // The ground's farthest corner is about 289 units from the camera, well inside this.
  camera.AddComponent<Camera>().SetFarClip(600.0f);

  SceneObject& sun = engine.CreateObject("Sun");
  sun.SetRotation(EulerDegrees({50.0f, 30.0f, 0.0f}));
  sun.AddComponent<Light>(LightKind::kSun).SetIntensity(0.9f);
  SceneObject& lamp = engine.CreateObject("Lamp");
  lamp.SetPosition({0.0f, 1.5f, -3.0f});
  Light& point = lamp.AddComponent<Light>(LightKind::kPoint);
  point.SetColor({1.0f, 0.85f, 0.6f});
  point.SetRange(6.0f);
  engine.CreateObject("Environment").AddComponent<RenderEnvironment>();

  Piece(engine, "Ground", "fixture_ground", Vec3(0.0f), kGroundColor);
  Piece(engine, "RedBox", "fixture_box", {-1.6f, 0.5f, 0.0f}, kRedBoxColor, Vec3(1.2f), 20.0f);
  // The box mesh is one unit in size, so the scale is its size: 2 high and centred at height 1, it
  // stands on the ground.
  Piece(engine, "BlueBox", "fixture_box", {1.8f, 1.0f, 1.5f}, {0.15f, 0.3f, 0.9f},
        {1.0f, 2.0f, 1.0f}, -15.0f);
  Piece(engine, "Pillar", "fixture_pillar", {0.3f, 1.0f, 4.0f}, {0.95f, 0.8f, 0.2f},
        {1.0f, 2.0f, 1.0f});
  TextureLibrary::Shared().Register("fixture_checker", Checker);
  Piece(engine, "Sign", "fixture_box", kSignPosition, Vec3(1.0f), {1.4f, 1.4f, 0.1f})
      .MutableMaterial()
      .texture = "fixture_checker";
  // Black base colour, so the glow is what shows and can be compared with kBeaconGlow directly.
  Piece(engine, "Beacon", "fixture_box", kBeaconPosition, Vec3(0.0f), Vec3(0.5f))
      .MutableMaterial()
      .emissive = kBeaconGlow;

  SceneObject& canvas = engine.CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  RectTransform& panel =
      Element(engine, "Panel", canvas, {0.0f, 1.0f}, {40.0f, -40.0f}, {560.0f, 170.0f});
  panel.Object().AddComponent<Image>("rounded_panel").SetColor(kPanelColor);
  RectTransform& icon =
      Element(engine, "Icon", panel.Object(), {0.0f, 0.5f}, {20.0f, 0.0f}, {130.0f, 130.0f});
  icon.Object().AddComponent<Image>("icon_horn").SetColor(kIconColor);
  // In the panel's 560 units the icon takes 20 to 150 and the label 170 to 540; the 20 between
  // them are the bare strip LooksLikeFixture samples.
  RectTransform& label =
      Element(engine, "Label", panel.Object(), {1.0f, 0.5f}, {-20.0f, 0.0f}, {370.0f, 130.0f});
  Text& text = label.Object().AddComponent<Text>(kFixtureText);
  text.SetFontSize(56.0f);
  text.SetColor(kIconColor);
}

float Coverage(const RgbaImage& image, const Rect& rect, Vec4 color, float tolerance) {
  int hits = 0, total = 0;
  // Bounds are cut to whole pixels and the upper one is left out: 10.7 to 14.7 covers pixels 10 to
  // 13.
  for (int y = static_cast<int>(rect.min.y); y < static_cast<int>(rect.max.y); ++y) {
    for (int x = static_cast<int>(rect.min.x); x < static_cast<int>(rect.max.x); ++x) {
      // Pixels off the image leave the total too, so a rect partly off screen is judged by its
      // visible part.
      if (x < 0 || y < 0 || x >= image.width || y >= image.height) continue;
      ++total;
      // Flips the row: in an image 360 high, screen y 0 reads row 359.
      if (Near(image.At(x, image.height - 1 - y), color, tolerance)) ++hits;
    }
  }
  // A rect with no pixel on the image counts as 0, which fails the minimum checks instead of
  // dividing by zero.
  return total ? static_cast<float>(hits) / static_cast<float>(total) : 0.0f;
}

Rect ElementRect(Engine& engine, const std::string& name) {
  const auto element = engine.Ui().FindTopmost(name);
  return element ? element->screen_rect : Rect{};
}

// Stops at the first failed check, going from the whole picture to details. The image must match
// the engine's current camera and screen size, as nothing here rescales the sampled positions.
testing::AssertionResult LooksLikeFixture(Engine& engine, const RgbaImage& image) {
  if (image.Empty()) return testing::AssertionFailure() << "no picture";
  std::set<uint32_t> colors;
  int red = 0, green_below = 0;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const Vec4 c = image.At(x, y);
      colors.insert(static_cast<uint32_t>(c.r * 255) << 16 | static_cast<uint32_t>(c.g * 255) << 8 |
                    static_cast<uint32_t>(c.b * 255));
      if (Reddish(c)) ++red;
      // Row 0 is the top here, so this counts the lower half only; the minimum below, an eighth of
      // all pixels, is a quarter of that half.
      if (y > image.height / 2 && Greenish(c)) ++green_below;
    }
  }
  const int pixels = image.width * image.height;
  if (colors.size() < 50)
    return testing::AssertionFailure() << "only " << colors.size() << " colours: blank";
  if (green_below < pixels / 8)
    return testing::AssertionFailure() << "little ground: " << green_below << " pixels";
  if (red < pixels / 400) return testing::AssertionFailure() << "no red box: " << red << " pixels";
  const Vec4 top = image.At(image.width / 2, 0);
  if (!(top.b > top.r && top.b > 0.5f))
    return testing::AssertionFailure() << "the sky is not blue at the top";

  // The checker's dark and light squares, and the beacon's glow, which no light makes.
  const float dark =
      Coverage(image, AroundPoint(engine, kSignPosition + Vec3(-0.35f, 0.35f, 0.0f), 2.0f),
               {0.0f, 0.0f, 0.0f, 1.0f}, 0.2f);
  // 0.35 is a quarter of the sign's 1.4 width, which puts each sample in the middle of a checker
  // square, away from the edges.
  const float light = Coverage(
      image, AroundPoint(engine, kSignPosition + Vec3(0.35f, 0.35f, 0.0f), 2.0f), Vec4(1.0f), 0.3f);
  // Each patch is 4 by 4 pixels, so one of the 16 may miss but not two.
  if (dark < 0.9f || light < 0.9f)
    return testing::AssertionFailure() << "no checker on the sign: " << dark << ", " << light;
  const float glow = Coverage(image, AroundPoint(engine, kBeaconPosition, 3.0f), kBeaconGlow, 0.1f);
  if (glow < 0.9f)
    return testing::AssertionFailure() << "the beacon glows on " << glow * 100 << "%";

  const Rect panel = ElementRect(engine, "Panel");
  const Rect icon = ElementRect(engine, "Icon");
  const Rect label = ElementRect(engine, "Label");
  // Inside the panel but clear of its rounded corners, icon and text.
  const Rect panel_strip{{icon.max.x + 4.0f, panel.min.y + 4.0f},
                         {label.min.x - 4.0f, panel.max.y - 4.0f}};
  // The strip gives up 4 screen pixels on each side, so the gap between icon and label has to stay
  // wider than 8 pixels or nothing is sampled and the share is 0.
  const float panel_share = Coverage(image, panel_strip, kPanelColor);
  if (panel_share < 0.95f)
    return testing::AssertionFailure()
           << "panel colour on " << panel_share * 100 << "% of its strip";
  const float icon_share = Coverage(image, icon, kIconColor, 0.1f);
  // The lower bound catches an icon that was not drawn, the upper one a rect filled solid instead
  // of showing a shape.
  if (icon_share < 0.15f || icon_share > 0.8f)
    return testing::AssertionFailure() << "icon covers " << icon_share * 100 << "%";
  const float text_share = Coverage(image, label, kIconColor, 0.1f);
  if (text_share < 0.03f || text_share > 0.6f)
    return testing::AssertionFailure() << "text covers " << text_share * 100 << "%";
  return testing::AssertionSuccess();
}

}  // namespace sw::test
