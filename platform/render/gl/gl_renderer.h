#pragma once
// The OpenGL renderer: one code path for OpenGL 3.3 core and OpenGL ES 3.0. Each Draw renders
// the engine's current state (its render world and UI, through its SceneContext) into the
// default framebuffer:
//   1. every enabled MeshRenderer of an active object, seen by the main camera and not culled,
//      lit per vertex by the sun, the environment's ambient light and the nearest point lights,
//      fogged; opaque meshes as one instanced draw per mesh and texture;
//   2. the sky gradient, behind everything drawn;
//   3. blended meshes, far to near;
//   4. the UI canvases in sort order on top (shapes, icons and text, see ui_batch.h).
// Without a camera the frame is cleared to black and only the UI is drawn.
// RenderOptions may draw steps 1-3 into a smaller framebuffer of the window's shape, scaled up
// into the window before the UI, and may leave point lights out. A multisampled window cannot
// take the scaled-up scene, so it draws at full size (logged once).
//
// GL objects are made lazily in the first Draw, on the context that is current then; programs
// when a frame first draws with them, or ahead of that, one a frame after the first
// (gl_program_set.h). After ContextLost (a phone app sent to the background loses its context)
// every one of them is made again, in the next Draw, on the new context. Main thread only, like
// the engine.

#include <functional>
#include <memory>
#include <string>

#include "platform/core/math.h"
#include "platform/render/gl/scene_list.h"
#include "platform/render/mesh_library.h"
#include "platform/render/render_options.h"
#include "platform/render/rgba_image.h"
#include "platform/render/texture_library.h"

namespace sw {

class SceneContext;
class Font;
class GlProgram;
class GlyphAtlas;

struct RenderStats {
  SceneStats scene;
  int draw_calls = 0;
  size_t ui_quads = 0;
  int gl_errors = 0;       // GL errors raised during the frame (the first one is logged)
  glm::ivec2 scene_px{0};  // the size the 3D scene was drawn at; zero without a camera
  int point_lights = 0;    // that lit the scene
  int programs_built = 0;  // during the frame: a stall each on a cold shader cache
};

class GlRenderer {
 public:
  // `font` draws the UI's texts; without one they are not drawn.
  explicit GlRenderer(std::unique_ptr<Font> font, const MeshLibrary& meshes = MeshLibrary::Shared(),
                      TextureLibrary& textures = TextureLibrary::Shared());
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;
  // Deletes its GL objects: the context must still be current, unless it was lost.
  ~GlRenderer();

  // One frame into the default framebuffer, `framebuffer_px` in size. A zero size (a minimised
  // window) draws nothing.
  void Draw(const SceneContext& context, glm::ivec2 framebuffer_px);
  // The context is gone: forget every GL object without deleting it.
  void ContextLost();
  // The framebuffer's pixels as last drawn (before the buffers are swapped), top row first.
  RgbaImage ReadPixels(glm::ivec2 size_px) const;

  // Taken from the next Draw on.
  void SetOptions(const RenderOptions& options) { options_ = options; }

  const RenderStats& Stats() const { return stats_; }
  // The context's GL_VERSION, and whether it is OpenGL ES; known after the first Draw.
  const std::string& GlVersion() const { return gl_version_; }
  bool IsEs() const { return es_; }
  // True for the build against the GLES 3 headers, which needs an ES context.
  static bool BuiltForGles();

 private:
  struct Gpu;
  void EnsureGpu();
  // The scene's framebuffer, `size_px` in size, bound; false (logged once) when the scene must
  // draw into the window.
  bool BindSceneTarget(glm::ivec2 size_px);
  void DrawScene();
  void DrawMeshes(bool blended);
  // The point lights of DrawBatch::lights into the uniforms of `program` (in use).
  void SetPointLights(GlProgram& program, uint8_t lights);
  void DrawSky();
  void DrawUi(const SceneContext& context, glm::ivec2 size_px);
  // After the first frame on a context, at most once a frame: builds the program of `slot` and
  // runs `draw` with it under an empty scissor, so that the driver compiles its code for the
  // state of its pass while no pixel changes.
  void WarmUp(int slot, const std::function<void()>& draw);
  void CountErrors();

  std::unique_ptr<Font> font_;
  std::unique_ptr<GlyphAtlas> atlas_;  // the font's glyphs, kept across a lost context
  std::unique_ptr<Gpu> gpu_;
  std::string gl_version_;
  bool es_ = false;
  // Mesa's software renderer: it starts on queued work only at a flush. (Tiling GPUs would
  // store and reload their tiles at a flush, so only it gets them mid-frame.) Measured in
  // level_render_bench: a flush every 8,000 triangles left the frame about a tenth slower, and
  // below 1,500 nothing more is gained.
  bool software_ = false;
  static constexpr size_t kSoftwareFlushTriangles = 2000;
  bool scaling_refused_ = false;  // the window is multisampled, or the framebuffer incomplete
  RenderOptions options_;
  bool error_logged_ = false;
  RenderStats stats_;
};

}  // namespace sw
