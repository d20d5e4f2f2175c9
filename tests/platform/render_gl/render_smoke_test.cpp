// The fixture scene drawn in a real window with a GL context (under Xvfb with Mesa's software
// renderer when there is no display), read back and checked by its pixels; and the desktop
// backend's frame loop and input translation on that window.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend/desktop.h"
#include "platform/input/input.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/mesh_library.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/mesh_shapes.h"
#include "platform/services/services.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "tests/platform/render_gl/render_fixture.h"

namespace sw::test {
namespace {

constexpr glm::ivec2 kWindow{640, 360};

class DesktopRender : public testing::Test {
 protected:
  void SetUp() override {
    MeshLibrary::Shared().Clear();
    WindowOptions options;
    options.size_px = kWindow;
    options.vsync = false;
    options.fixed_frame_s = 0.02f;
    options.font_path = STEELWAY_ASSETS_DIR "/fonts/DejaVuSans.ttf";
    backend = DesktopBackend::Open(engine, options);
    ASSERT_TRUE(backend) << "no window: is there a display (xvfb-run)?";
    BuildRenderFixture(engine);
  }

  void Push(SDL_Event event) {
    SDL_PushEvent(&event);
    backend->RunFixedFrames(1);
  }

  Engine engine;
  std::unique_ptr<DesktopBackend> backend;
};

TEST_F(DesktopRender, DrawsTheFixtureScene) {
  backend->RunFixedFrames(3);
  EXPECT_DOUBLE_EQ(engine.Time().UnscaledTime(), 3 * 0.02f);  // fixed frames, not the wall clock

  const RgbaImage image = backend->Screenshot();
  ASSERT_EQ(glm::ivec2(image.width, image.height), backend->DrawableSize());
  EXPECT_TRUE(LooksLikeFixture(engine, image));
  const RenderStats& stats = backend->Renderer().Stats();
  EXPECT_EQ(stats.gl_errors, 0);
  EXPECT_EQ(stats.scene.drawn, 6);
  // Ground, the untextured boxes (one instanced draw for three), the textured sign, the pillar,
  // the sky; the UI's panel, icon and text in one draw while their own programs are not built.
  EXPECT_EQ(stats.draw_calls, 6);
  EXPECT_EQ(stats.ui_quads, 11u);  // the panel, the icon and nine glyphs (a space has none)

  const std::string path = STEELWAY_TEST_OUTPUT_DIR "/render_fixture.png";
  ASSERT_TRUE(backend->SaveScreenshot(path));
  std::FILE* file = std::fopen(path.c_str(), "rb");
  ASSERT_NE(file, nullptr);
  unsigned char signature[8] = {};
  EXPECT_EQ(std::fread(signature, 1, 8, file), 8u);
  std::fclose(file);
  EXPECT_EQ(signature[1], 'P');
  EXPECT_EQ(signature[2], 'N');
}

const std::vector<std::string> kSprites = {
    "rounded_panel",    "rounded_button", "rounded_outline", "circle",          "slider_track",
    "slider_handle",    "icon_camera",    "icon_horn",       "icon_light",      "icon_pause",
    "icon_play",        "icon_sound_on",  "icon_sound_off",  "icon_brake",      "icon_reverse",
    "icon_star",        "icon_coin",      "icon_lock",       "icon_arrow_left", "icon_arrow_right",
    "icon_close",       "icon_check",     "icon_home",       "icon_retry",      "icon_more_games",
    "icon_level_failed"};
constexpr Vec4 kSpriteColor{1.0f, 0.85f, 0.3f, 1.0f};

// Every sprite on its own tile, on a canvas above the fixture's: every UI program draws.
SceneObject& AddSpriteGallery(Engine& engine) {
  SceneObject& gallery = engine.CreateObject("Gallery");
  gallery.AddComponent<Canvas>().SetSortOrder(1);
  Image& backdrop = gallery.AddComponent<Image>();
  backdrop.SetColor({0.1f, 0.1f, 0.12f, 1.0f});
  for (size_t i = 0; i < kSprites.size(); ++i) {
    auto& rect = engine.CreateObject(kSprites[i], &gallery).AddComponent<RectTransform>();
    rect.SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    rect.SetPivot({0.0f, 1.0f});
    rect.SetSizeDelta({i < 6 ? 170.0f : 130.0f, 130.0f});
    rect.SetAnchoredPosition(
        {20.0f + 180.0f * static_cast<float>(i % 7), -20.0f - 170.0f * static_cast<float>(i / 7)});
    rect.Object().AddComponent<Image>(kSprites[i]).SetColor(kSpriteColor);
  }
  return gallery;
}

// Each sprite must draw a shape (neither nothing nor its whole rect). The picture is kept for a
// look at the icons.
TEST_F(DesktopRender, EverySpriteDrawsItsShape) {
  engine.Find("Canvas")->SetActive(false);
  AddSpriteGallery(engine);
  backend->RunFixedFrames(1);
  const RgbaImage image = backend->Screenshot();
  for (const std::string& sprite : kSprites) {
    const float share = Coverage(image, ElementRect(engine, sprite), kSpriteColor, 0.1f);
    EXPECT_GT(share, 0.05f) << sprite;
    EXPECT_LT(share, sprite == "rounded_panel" || sprite == "rounded_button" ? 0.999f : 0.9f)
        << sprite;
  }
  EXPECT_TRUE(WritePng(STEELWAY_TEST_OUTPUT_DIR "/sprite_gallery.png", image));
}

// A first frame builds one program for its meshes, the sky's, and one for its UI shapes; the
// programs of their own are built in the frames after, one a frame, each with a draw that covers
// no pixel. Every shape and mesh draws the same with either, and a program built ahead draws as
// one built for its first use. (A screenshot draws a frame and reads it back.) The pictures are
// kept to compare with another build's.
TEST_F(DesktopRender, ProgramsBuiltAheadOfUseDrawTheSame) {
  SceneObject& far_box = engine.CreateObject("FarBox");  // beyond the lamp's reach
  far_box.SetPosition({-4.0f, 0.5f, 8.0f});
  far_box.AddComponent<MeshRenderer>("fixture_box", Material{});
  // Blended, a plain one in the lamp's light and a textured one beyond it.
  SceneObject& glass = engine.CreateObject("Glass");
  glass.SetPosition({0.8f, 0.8f, -1.5f});
  glass.AddComponent<MeshRenderer>("fixture_box").MutableMaterial().color = {0.3f, 0.6f, 0.9f,
                                                                             0.5f};
  SceneObject& tinted_sign = engine.CreateObject("TintedSign");
  tinted_sign.SetPosition({-3.0f, 1.0f, 7.0f});
  Material& tinted = tinted_sign.AddComponent<MeshRenderer>("fixture_box").MutableMaterial();
  tinted.color = {1.0f, 1.0f, 1.0f, 0.6f};
  tinted.texture = "fixture_checker";
  SceneObject& gallery = AddSpriteGallery(engine);
  gallery.GetComponent<Image>()->SetColor({0.1f, 0.1f, 0.12f, 0.6f});  // the meshes show through
  const RgbaImage first_frame = backend->Screenshot();
  EXPECT_EQ(backend->Renderer().Stats().programs_built, 3);

  ASSERT_TRUE(backend->RecreateContext());
  gallery.SetActive(false);
  const RgbaImage fixture = backend->Screenshot();
  EXPECT_EQ(backend->Renderer().Stats().programs_built, 3);
  int built_ahead = 0;
  for (int frame = 0; frame < 30; ++frame) {
    const RgbaImage image = backend->Screenshot();
    const int built = backend->Renderer().Stats().programs_built;
    EXPECT_LE(built, 1) << "frame " << frame;
    built_ahead += built;
    ASSERT_EQ(image.pixels, fixture.pixels) << "frame " << frame;
  }
  // Every program of its own but the sky's: the four mesh variants, the panels', the glyphs' and
  // the 22 icons'.
  EXPECT_EQ(built_ahead, 28);

  gallery.SetActive(true);
  const RgbaImage built_ahead_image = backend->Screenshot();
  EXPECT_EQ(backend->Renderer().Stats().programs_built, 0);
  EXPECT_EQ(backend->Renderer().Stats().gl_errors, 0);
  EXPECT_EQ(built_ahead_image.pixels, first_frame.pixels);
  EXPECT_TRUE(WritePng(STEELWAY_TEST_OUTPUT_DIR "/every_program_first_frame.png", first_frame));
  EXPECT_TRUE(
      WritePng(STEELWAY_TEST_OUTPUT_DIR "/every_program_built_ahead.png", built_ahead_image));
}

// Shapes a later frame shows whose programs are not built yet (a pop-up's icons) draw with one
// program made for them: one build, not one each, drawing what their own programs draw once built.
TEST_F(DesktopRender, APopUpBuildsOneProgramForItsNewShapes) {
  SceneObject& gallery = AddSpriteGallery(engine);
  gallery.SetActive(false);
  backend->RunFixedFrames(1);
  gallery.SetActive(true);
  const RgbaImage pop_up = backend->Screenshot();
  EXPECT_EQ(backend->Renderer().Stats().programs_built, 2);  // its shapes', one mesh's ahead
  backend->RunFixedFrames(30);
  const RgbaImage own_programs = backend->Screenshot();
  EXPECT_EQ(backend->Renderer().Stats().programs_built, 0);
  EXPECT_EQ(own_programs.pixels, pop_up.pixels);
}

TEST_F(DesktopRender, RebuildsEverythingAfterTheContextIsLost) {
  backend->RunFixedFrames(1);
  const RgbaImage before = backend->Screenshot();
  ASSERT_TRUE(backend->RecreateContext());
  backend->RunFixedFrames(1);
  const RgbaImage after = backend->Screenshot();
  EXPECT_TRUE(LooksLikeFixture(engine, after));
  EXPECT_EQ(backend->Renderer().Stats().gl_errors, 0);
  EXPECT_EQ(before.pixels, after.pixels);
}

// A mesh of more vertices than 16-bit indices reach, without uvs and of one colour (a ground, in
// the game) covers what a coarser one does, and draws the same once uploaded again from what
// the library kept of it.
TEST_F(DesktopRender, AWideMeshDrawsWholeAndTheSameAfterTheContextIsLost) {
  constexpr Vec4 kPatchColor{0.1f, 0.2f, 0.95f, 1.0f};
  const auto patch = [](int cells) {
    MeshData mesh = GridMesh({2.0f, 2.0f}, {cells, cells});
    mesh.uvs.clear();
    return mesh;
  };
  MeshLibrary::Shared().Register("patch", patch(20));
  SceneObject& object = engine.CreateObject("Patch");
  object.SetPosition({0.0f, 0.05f, -5.0f});
  object.AddComponent<MeshRenderer>("patch").SetColor(kPatchColor);
  const RgbaImage coarse = backend->Screenshot();
  const Rect screen{Vec2(0.0f), Vec2(coarse.width, coarse.height)};
  const float covered = Coverage(coarse, screen, kPatchColor, 0.3f);
  ASSERT_GT(covered, 0.01f);

  const MeshData wide = patch(300);
  ASSERT_GT(wide.VertexCount(), 65536u);
  MeshLibrary::Shared().Register("patch", wide);
  const RgbaImage before = backend->Screenshot();
  EXPECT_NEAR(Coverage(before, screen, kPatchColor, 0.3f), covered, 0.05f * covered);

  ASSERT_TRUE(backend->RecreateContext());
  const RgbaImage after = backend->Screenshot();
  EXPECT_EQ(backend->Renderer().Stats().gl_errors, 0);
  EXPECT_EQ(before.pixels, after.pixels);
}

// The game's render options reach the renderer through the platform: the scene drawn at a share
// of the window and scaled up into it, the lamp left out, the UI still at the window's size; the
// smaller framebuffer is made again after a lost context, and full options restore the frame.
TEST_F(DesktopRender, RenderOptionsScaleTheSceneAndLeaveOutPointLights) {
  const glm::ivec2 window = backend->DrawableSize();
  const RenderStats& stats = backend->Renderer().Stats();
  backend->RunFixedFrames(1);
  EXPECT_EQ(stats.scene_px, window);
  EXPECT_EQ(stats.point_lights, 1);
  const RgbaImage full = backend->Screenshot();

  engine.Platform().SetRenderOptions({.resolution_scale = 0.5f, .point_lights = false});
  backend->RunFixedFrames(1);
  EXPECT_EQ(stats.scene_px, window / 2);
  EXPECT_EQ(stats.point_lights, 0);
  RgbaImage image = backend->Screenshot();
  ASSERT_EQ(glm::ivec2(image.width, image.height), window);
  EXPECT_TRUE(LooksLikeFixture(engine, image));
  EXPECT_NE(image.pixels, full.pixels);
  EXPECT_EQ(stats.gl_errors, 0);

  ASSERT_TRUE(backend->RecreateContext());
  backend->RunFixedFrames(1);
  image = backend->Screenshot();
  EXPECT_EQ(stats.scene_px, window / 2);
  EXPECT_TRUE(LooksLikeFixture(engine, image));
  EXPECT_EQ(stats.gl_errors, 0);

  // Out of range: never below the least share, nothing at all means the full size.
  engine.Platform().SetRenderOptions({.resolution_scale = 0.01f});
  backend->RunFixedFrames(1);
  EXPECT_EQ(stats.scene_px,
            glm::ivec2(glm::round(Vec2(window) * RenderOptions::kMinResolutionScale)));
  engine.Platform().SetRenderOptions({.resolution_scale = 0.0f});
  backend->RunFixedFrames(1);
  EXPECT_EQ(stats.scene_px, window);
  EXPECT_EQ(stats.point_lights, 1);
  EXPECT_EQ(backend->Screenshot().pixels, full.pixels);
}

// The set-up handed to Open runs on a thread of its own while the window opens, with the
// engine's services and the asked-for screen size in place; its scene draws in the first frame,
// and what it throws comes out of Open.
TEST(DesktopOpen, SetsTheGameUpBesideTheWindowAndPassesOnWhatItThrows) {
  MeshLibrary::Shared().Clear();
  WindowOptions options;
  options.size_px = kWindow;
  options.vsync = false;
  options.audio = false;
  options.fixed_frame_s = 0.02f;
  options.font_path = STEELWAY_ASSETS_DIR "/fonts/DejaVuSans.ttf";
  Engine engine;
  std::thread::id set_up_thread;
  Vec2 screen_seen{0.0f};
  std::unique_ptr<DesktopBackend> backend = DesktopBackend::Open(engine, options, [&] {
    set_up_thread = std::this_thread::get_id();
    screen_seen = engine.GetInput().ScreenSize();
    BuildRenderFixture(engine);
  });
  ASSERT_TRUE(backend);
  EXPECT_NE(set_up_thread, std::thread::id());
  EXPECT_NE(set_up_thread, std::this_thread::get_id());
  EXPECT_EQ(screen_seen, Vec2(kWindow));
  EXPECT_TRUE(LooksLikeFixture(engine, backend->Screenshot()));
  backend.reset();

  Engine failing;
  EXPECT_THROW(
      DesktopBackend::Open(failing, options, [] { throw std::invalid_argument("no level 99"); }),
      std::invalid_argument);
}

TEST_F(DesktopRender, F11TogglesFullScreen) {
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_F11;
  Push(key);
  EXPECT_TRUE(backend->Fullscreen());
  Push(key);
  EXPECT_FALSE(backend->Fullscreen());
}

TEST_F(DesktopRender, AResizedWindowDrawsAtItsNewSize) {
  const glm::ivec2 resized{800, 600};
  SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), resized.x, resized.y);
  // The window system answers with a resize event; a few frames give it time.
  for (int i = 0; i < 50 && engine.GetInput().ScreenSize() != Vec2(resized); ++i)
    backend->RunFixedFrames(1);
  ASSERT_EQ(engine.GetInput().ScreenSize(), Vec2(resized));
  backend->RunFixedFrames(1);
  const RgbaImage image = backend->Screenshot();
  EXPECT_EQ(glm::ivec2(image.width, image.height), resized);
  EXPECT_TRUE(LooksLikeFixture(engine, image));
}

TEST_F(DesktopRender, MouseFingersAndKeysReachTheInput) {
  const Input& input = engine.GetInput();
  const Vec2 screen = input.ScreenSize();

  SDL_Event made_up{};  // a mouse press SDL made from a touch: ignored
  made_up.type = SDL_MOUSEBUTTONDOWN;
  made_up.button.which = SDL_TOUCH_MOUSEID;
  made_up.button.button = SDL_BUTTON_LEFT;
  Push(made_up);
  EXPECT_EQ(input.TouchCount(), 0u);

  SDL_Event press{};
  press.type = SDL_MOUSEBUTTONDOWN;
  press.button.button = SDL_BUTTON_LEFT;
  press.button.x = 10;
  press.button.y = 20;
  Push(press);
  ASSERT_NE(input.FindTouch(0), nullptr);
  EXPECT_EQ(input.FindTouch(0)->phase, TouchPhase::kBegan);
  EXPECT_EQ(input.FindTouch(0)->position, Vec2(10.5f, screen.y - 20.5f));  // origin bottom left

  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  finger.tfinger.touchId = 7;
  finger.tfinger.fingerId = 1234;
  finger.tfinger.x = 0.25f;
  finger.tfinger.y = 0.75f;
  Push(finger);
  ASSERT_NE(input.FindTouch(1), nullptr);
  EXPECT_EQ(input.FindTouch(1)->position, Vec2(0.25f * screen.x, 0.25f * screen.y));

  SDL_Event escape{};
  escape.type = SDL_KEYDOWN;
  escape.key.keysym.sym = SDLK_ESCAPE;
  Push(escape);
  EXPECT_TRUE(input.KeyPressed(Key::kEscape));
  EXPECT_TRUE(input.BackPressed());

  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  Push(focus);
  EXPECT_EQ(input.FindTouch(0)->phase, TouchPhase::kCancelled);
  EXPECT_EQ(input.FindTouch(1)->phase, TouchPhase::kCancelled);
}

TEST_F(DesktopRender, RunStopsWhenAskedOrWhenTheGameQuits) {
  int frames = 0;
  backend->Run([&](Engine&) { return ++frames == 3; });
  EXPECT_EQ(frames, 3);
  EXPECT_DOUBLE_EQ(engine.Time().UnscaledTime(), 3 * 0.02f);

  backend->Run([&](Engine& e) {
    if (++frames == 5) e.Platform().Quit();
    return frames == 100;
  });
  EXPECT_EQ(frames, 5);
}

}  // namespace
}  // namespace sw::test
