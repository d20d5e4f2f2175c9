// The fixture scene drawn by the renderer built against the GLES 3 headers, in an OpenGL ES 3
// context, at full size and scaled up from a smaller framebuffer: the proof that the renderer
// stays in the common subset of GL 3.3 and ES 3.0.

#include <gtest/gtest.h>

#include "platform/backend/desktop.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/mesh_library.h"
#include "platform/services/services.h"
#include "tests/platform/render_gl/render_fixture.h"

namespace sw::test {
namespace {

TEST(GlesRender, DrawsTheFixtureSceneInAnEsContext) {
  ASSERT_TRUE(GlRenderer::BuiltForGles());
  MeshLibrary::Shared().Clear();
  Engine engine;
  WindowOptions options;
  options.size_px = {640, 360};
  options.vsync = false;
  options.font_path = STEELWAY_ASSETS_DIR "/fonts/DejaVuSans.ttf";
  auto backend = DesktopBackend::Open(engine, options);
  ASSERT_TRUE(backend) << "no window: is there a display (xvfb-run)?";
  BuildRenderFixture(engine);
  backend->RunFixedFrames(2);

  const RgbaImage image = backend->Screenshot();
  EXPECT_TRUE(backend->Renderer().IsEs());
  EXPECT_EQ(backend->Renderer().GlVersion().rfind("OpenGL ES 3", 0), 0u)
      << backend->Renderer().GlVersion();
  EXPECT_EQ(backend->Renderer().Stats().gl_errors, 0);
  EXPECT_TRUE(LooksLikeFixture(engine, image));
  EXPECT_TRUE(backend->SaveScreenshot(STEELWAY_TEST_OUTPUT_DIR "/render_fixture_gles.png"));

  // The scene scaled up from a framebuffer of its own, as the low preset draws it on a phone.
  engine.Platform().SetRenderOptions({.resolution_scale = 0.5f, .point_lights = false});
  backend->RunFixedFrames(1);
  const RgbaImage scaled = backend->Screenshot();
  EXPECT_EQ(backend->Renderer().Stats().scene_px, backend->DrawableSize() / 2);
  EXPECT_EQ(backend->Renderer().Stats().gl_errors, 0);
  EXPECT_TRUE(LooksLikeFixture(engine, scaled));
}

}  // namespace
}  // namespace sw::test
