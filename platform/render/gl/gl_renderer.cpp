#include "platform/render/gl/gl_renderer.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/scene_context.h"
#include "platform/render/font.h"
#include "platform/render/gl/gl.h"
#include "platform/render/gl/gl_assets.h"
#include "platform/render/gl/gl_program.h"
#include "platform/render/gl/gl_shaders.h"
#include "platform/render/gl/ui_batch.h"
#include "platform/render/glyph_atlas.h"
#include "platform/render/mesh_shapes.h"

namespace sw {
namespace {

static_assert(SceneList::kMaxPointLights == shaders::kMeshMaxPointLights);
static_assert(sizeof(InstanceData) == 88);

enum UiAttribute : GLuint { kUiPosition, kUiLocal, kUiColor, kUiParams };

const void* Offset(size_t bytes) {
  return reinterpret_cast<const void*>(bytes);
}

void SetVec3(GLint location, Vec3 v) {
  glUniform3f(location, v.x, v.y, v.z);
}

std::string Hex(GLenum value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%04X", value);
  return text;
}

}  // namespace

struct GlRenderer::Gpu {
  Gpu(const MeshLibrary& meshes, TextureLibrary& textures, GlyphAtlas* atlas)
      : assets(meshes, textures), collector(meshes, textures), ui_builder(atlas) {}

  // Names of the GL objects owned here; all zero until built.
  struct Objects {
    GLuint instance_buffer = 0;
    GLuint sky_vertex_array = 0;
    GLuint sky_vertex_buffer = 0;
    GLuint sky_index_buffer = 0;
    GLsizei sky_index_count = 0;
    GLuint ui_vertex_array = 0;
    GLuint ui_vertex_buffer = 0;
    GLuint ui_index_buffer = 0;
    GLuint atlas_texture = 0;
    uint64_t atlas_revision = 0;  // of the atlas pixels last uploaded
    // The scene drawn below the window's size: colour and depth, remade when the size changes.
    GLuint scene_framebuffer = 0;
    GLuint scene_color = 0;
    GLuint scene_depth = 0;
    glm::ivec2 scene_size{0};
  };

  void Delete() {
    for (GlProgram& program : mesh)
      program.Delete();
    sky.Delete();
    for (GlProgram& program : ui)
      program.Delete();
    assets.Delete();
    glDeleteBuffers(1, &gl.instance_buffer);
    glDeleteVertexArrays(1, &gl.sky_vertex_array);
    glDeleteBuffers(1, &gl.sky_vertex_buffer);
    glDeleteBuffers(1, &gl.sky_index_buffer);
    glDeleteVertexArrays(1, &gl.ui_vertex_array);
    glDeleteBuffers(1, &gl.ui_vertex_buffer);
    glDeleteBuffers(1, &gl.ui_index_buffer);
    glDeleteTextures(1, &gl.atlas_texture);
    DeleteSceneTarget();
    Forget();
  }

  void DeleteSceneTarget() {
    glDeleteFramebuffers(1, &gl.scene_framebuffer);
    glDeleteRenderbuffers(1, &gl.scene_color);
    glDeleteRenderbuffers(1, &gl.scene_depth);
    gl.scene_framebuffer = gl.scene_color = gl.scene_depth = 0;
    gl.scene_size = glm::ivec2(0);
  }

  void Forget() {
    for (GlProgram& program : mesh)
      program.Forget();
    sky.Forget();
    for (GlProgram& program : ui)
      program.Forget();
    ui_failed = {};
    assets.Forget();
    gl = {};
    built = false;
  }

  // Directions on a unit sphere; 24 rings keep the gradient smooth when coloured per vertex.
  // Below the horizon the sky fades to the fog colour within a few degrees; the triangles wholly
  // below that are left out (the frame is cleared to the fog colour), which spares the software
  // rasteriser the lower half of the screen.
  void MakeSkyDome() {
    MeshData dome = SphereMesh(1.0f, 32, 24);
    std::vector<uint32_t> kept;
    for (size_t i = 0; i < dome.indices.size(); i += 3) {
      const float top =
          std::max({dome.positions[dome.indices[i]].y, dome.positions[dome.indices[i + 1]].y,
                    dome.positions[dome.indices[i + 2]].y});
      if (top > -shaders::kSkyFadeBelowHorizon)
        kept.insert(kept.end(), &dome.indices[i], &dome.indices[i] + 3);
    }
    dome.indices = std::move(kept);
    glGenVertexArrays(1, &gl.sky_vertex_array);
    glGenBuffers(1, &gl.sky_vertex_buffer);
    glGenBuffers(1, &gl.sky_index_buffer);
    glBindVertexArray(gl.sky_vertex_array);
    glBindBuffer(GL_ARRAY_BUFFER, gl.sky_vertex_buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(dome.positions.size() * sizeof(Vec3)),
                 dome.positions.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gl.sky_index_buffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(dome.indices.size() * sizeof(uint32_t)),
                 dome.indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vec3), nullptr);
    glBindVertexArray(0);
    gl.sky_index_count = static_cast<GLsizei>(dome.indices.size());
  }

  // The UI's buffers (refilled every frame) and the glyph atlas's texture.
  void MakeUiArrays() {
    glGenVertexArrays(1, &gl.ui_vertex_array);
    glGenBuffers(1, &gl.ui_vertex_buffer);
    glGenBuffers(1, &gl.ui_index_buffer);
    glBindVertexArray(gl.ui_vertex_array);
    glBindBuffer(GL_ARRAY_BUFFER, gl.ui_vertex_buffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gl.ui_index_buffer);
    const auto attribute = [](GLuint location, GLint size, GLenum type, size_t offset) {
      glEnableVertexAttribArray(location);
      glVertexAttribPointer(location, size, type, type == GL_UNSIGNED_BYTE ? GL_TRUE : GL_FALSE,
                            sizeof(UiVertex), Offset(offset));
    };
    attribute(kUiPosition, 2, GL_FLOAT, offsetof(UiVertex, position));
    attribute(kUiLocal, 2, GL_FLOAT, offsetof(UiVertex, local));
    attribute(kUiColor, 4, GL_UNSIGNED_BYTE, offsetof(UiVertex, color));
    attribute(kUiParams, 4, GL_FLOAT, offsetof(UiVertex, params));
    glBindVertexArray(0);

    glGenTextures(1, &gl.atlas_texture);
    glBindTexture(GL_TEXTURE_2D, gl.atlas_texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }

  std::array<GlProgram, shaders::kMeshVariantCount> mesh;  // by shaders::MeshVariant::Index()
  GlProgram sky;
  // Built when first drawn: most frames use a handful (shaders::UiProgramOf).
  std::array<GlProgram, shaders::kUiProgramCount> ui;
  std::array<bool, shaders::kUiProgramCount> ui_failed{};
  GlAssets assets;
  Objects gl;
  bool built = false;

  // CPU side, kept across frames (and across a lost context).
  SceneCollector collector;
  SceneList scene;
  UiBatchBuilder ui_builder;
  UiBatch ui_batch;
};

GlRenderer::GlRenderer(std::unique_ptr<Font> font, const MeshLibrary& meshes,
                       TextureLibrary& textures)
    : font_(std::move(font)) {
  if (font_) atlas_ = std::make_unique<GlyphAtlas>(*font_);
  gpu_ = std::make_unique<Gpu>(meshes, textures, atlas_.get());
}

GlRenderer::~GlRenderer() {
  if (gpu_->built) gpu_->Delete();
}

bool GlRenderer::BuiltForGles() {
#if defined(STEELWAY_GLES)
  return true;
#else
  return false;
#endif
}

void GlRenderer::ContextLost() {
  gpu_->Forget();
  broken_ = false;
  scaling_refused_ = false;
}

bool GlRenderer::EnsureGpu() {
  if (gpu_->built) return true;
  if (broken_) return false;
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  gl_version_ = version ? version : "";
  es_ = BuiltForGles() || gl_version_.rfind("OpenGL ES", 0) == 0;
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const std::string renderer_name = renderer ? renderer : "";
  software_ = renderer_name.find("llvmpipe") != std::string::npos ||
              renderer_name.find("softpipe") != std::string::npos;
  Gpu& g = *gpu_;
  bool ok = true;
  for (const bool textured : {false, true}) {
    for (const bool point_lights : {false, true}) {
      const shaders::MeshVariant variant{textured, point_lights};
      ok = ok && g.mesh[variant.Index()].Build(
                     "mesh " + std::to_string(variant.Index()), es_, shaders::MeshVertex(variant),
                     shaders::MeshFragment(textured),
                     {"a_position", "a_normal", "a_color", "a_uv", "a_model0", "a_model1",
                      "a_model2", "a_tint", "a_emissive", "a_uv_offset"});
    }
  }
  ok = ok && g.sky.Build("sky", es_, shaders::SkyVertex(), shaders::kSkyFragment, {"a_position"});
  if (!ok) {
    LogError("GlRenderer: the shaders do not build on " + gl_version_ +
             "; frames are only cleared");
    g.Delete();
    broken_ = true;
    return false;
  }
  for (const bool point_lights : {false, true}) {
    GlProgram& textured = g.mesh[shaders::MeshVariant{true, point_lights}.Index()];
    textured.Use();
    glUniform1i(textured.Uniform("u_texture"), 0);
  }

  GLint samples = 0;
  glGetIntegerv(GL_SAMPLES, &samples);
  if (samples > 0) {
    scaling_refused_ = true;
    LogInfo("GlRenderer: a multisampled window; the scene always draws at full size");
  }

  glGenBuffers(1, &g.gl.instance_buffer);
  g.MakeSkyDome();
  g.MakeUiArrays();
  g.built = true;
  return true;
}

void GlRenderer::Draw(const SceneContext& context, glm::ivec2 framebuffer_px) {
  stats_ = {};
  if (framebuffer_px.x <= 0 || framebuffer_px.y <= 0) return;
  const bool ready = EnsureGpu();
  Gpu& g = *gpu_;
  const float scale = options_.ClampedScale();
  glm::ivec2 scene_px = framebuffer_px;
  if (scale < 1.0f && !scaling_refused_) {
    scene_px = glm::max(glm::ivec2(1), glm::ivec2(glm::round(Vec2(framebuffer_px) * scale)));
  }
  const bool offscreen = ready && scene_px != framebuffer_px && BindSceneTarget(scene_px);
  if (!offscreen) scene_px = framebuffer_px;
  g.collector.Collect(context.Render(), scene_px, g.scene);
  if (!options_.point_lights) {
    g.scene.point_lights.clear();
    for (DrawBatch& batch : g.scene.batches)
      batch.lights = 0;
  }

  glViewport(0, 0, scene_px.x, scene_px.y);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  // With a camera, what neither the scene nor the sky dome covers is below the horizon, where
  // the sky has faded to the fog colour.
  const Vec3 clear = g.scene.has_camera && ready ? g.scene.fog_color : Vec3(0.0f);
  glClearColor(clear.r, clear.g, clear.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (ready) {
    if (g.scene.has_camera) {
      DrawScene();
      stats_.scene_px = scene_px;
      stats_.point_lights = static_cast<int>(g.scene.point_lights.size());
    }
    if (offscreen) {
      // The blit covers the window; the clear spares a tiling GPU loading its last frame.
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      glBlitFramebuffer(0, 0, scene_px.x, scene_px.y, 0, 0, framebuffer_px.x, framebuffer_px.y,
                        GL_COLOR_BUFFER_BIT, GL_LINEAR);
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      glViewport(0, 0, framebuffer_px.x, framebuffer_px.y);
    }
    DrawUi(context, framebuffer_px);
    glBindVertexArray(0);
  }
  stats_.scene = g.scene.stats;
  CountErrors();
}

bool GlRenderer::BindSceneTarget(glm::ivec2 size_px) {
  Gpu& g = *gpu_;
  if (g.gl.scene_size != size_px) {
    g.DeleteSceneTarget();
    glGenFramebuffers(1, &g.gl.scene_framebuffer);
    glGenRenderbuffers(1, &g.gl.scene_color);
    glGenRenderbuffers(1, &g.gl.scene_depth);
    glBindFramebuffer(GL_FRAMEBUFFER, g.gl.scene_framebuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, g.gl.scene_color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size_px.x, size_px.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                              g.gl.scene_color);
    glBindRenderbuffer(GL_RENDERBUFFER, g.gl.scene_depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size_px.x, size_px.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                              g.gl.scene_depth);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      g.DeleteSceneTarget();
      scaling_refused_ = true;
      LogWarning("GlRenderer: no framebuffer for the scaled scene; it draws at full size");
      return false;
    }
    g.gl.scene_size = size_px;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, g.gl.scene_framebuffer);
  return true;
}

void GlRenderer::DrawScene() {
  Gpu& g = *gpu_;
  const SceneList& s = g.scene;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  // Our world is left-handed in GL's terms (the view matrix mirrors), so outward faces wind
  // clockwise on screen.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);

  const Mat4 view_projection = s.projection * s.view;
  const bool fog = s.fog_end_m > s.fog_start_m && s.fog_end_m > 0.0f;
  for (GlProgram& program : g.mesh) {
    program.Use();
    glUniformMatrix4fv(program.Uniform("u_view_projection"), 1, GL_FALSE, &view_projection[0][0]);
    SetVec3(program.Uniform("u_eye"), s.eye);
    SetVec3(program.Uniform("u_sun_direction"), s.sun_direction);
    SetVec3(program.Uniform("u_sun_color"), s.sun_color);
    SetVec3(program.Uniform("u_ambient"), s.ambient);
    SetVec3(program.Uniform("u_fog_color"), s.fog_color);
    glUniform2f(program.Uniform("u_fog"), s.fog_start_m,
                fog ? 1.0f / (s.fog_end_m - s.fog_start_m) : 0.0f);
  }
  glBindBuffer(GL_ARRAY_BUFFER, g.gl.instance_buffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.instances.size() * sizeof(InstanceData)),
               s.instances.empty() ? nullptr : s.instances.data(), GL_STREAM_DRAW);

  DrawMeshes(false);
  DrawSky();
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  DrawMeshes(true);
  glDepthMask(GL_TRUE);
}

void GlRenderer::DrawMeshes(bool blended) {
  Gpu& g = *gpu_;
  glActiveTexture(GL_TEXTURE0);
  size_t unflushed_triangles = 0;
  size_t in_use = shaders::kMeshVariantCount;
  // Per program, the DrawBatch::lights its uniforms hold (-1: none yet).
  std::array<int, shaders::kMeshVariantCount> lights_set;
  lights_set.fill(-1);
  for (const DrawBatch& batch : g.scene.batches) {
    if (batch.blended != blended) continue;
    const GlAssets::GpuMesh& mesh = g.assets.Mesh(batch.mesh);
    if (mesh.index_count == 0) continue;
    const shaders::MeshVariant variant{batch.texture != kNoTexture, batch.lights != 0};
    GlProgram& program = g.mesh[variant.Index()];
    if (variant.Index() != in_use) {
      program.Use();
      in_use = variant.Index();
    }
    if (variant.point_lights && lights_set[in_use] != batch.lights) {
      SetPointLights(program, batch.lights);
      lights_set[in_use] = batch.lights;
    }
    if (variant.textured) glBindTexture(GL_TEXTURE_2D, g.assets.Texture(batch.texture));
    glBindVertexArray(mesh.vertex_array);
    glBindBuffer(GL_ARRAY_BUFFER, g.gl.instance_buffer);
    // No base-instance draws in ES 3.0: point the instance attributes at the batch's first one.
    const size_t base = batch.first_instance * sizeof(InstanceData);
    const auto stride = static_cast<GLsizei>(sizeof(InstanceData));
    for (GLuint row = 0; row < 3; ++row) {
      glVertexAttribPointer(kAttributeModel0 + row, 4, GL_FLOAT, GL_FALSE, stride,
                            Offset(base + offsetof(InstanceData, model_rows) + row * sizeof(Vec4)));
    }
    glVertexAttribPointer(kAttributeTint, 4, GL_FLOAT, GL_FALSE, stride,
                          Offset(base + offsetof(InstanceData, color)));
    glVertexAttribPointer(kAttributeEmissive, 4, GL_FLOAT, GL_FALSE, stride,
                          Offset(base + offsetof(InstanceData, emissive)));
    glVertexAttribPointer(kAttributeUvOffset, 2, GL_FLOAT, GL_FALSE, stride,
                          Offset(base + offsetof(InstanceData, uv_offset)));
    const GLsizei count =
        batch.index_count > 0 ? static_cast<GLsizei>(batch.index_count) : mesh.index_count;
    glDrawElementsInstanced(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                            Offset(batch.first_index * sizeof(uint32_t)),
                            static_cast<GLsizei>(batch.instance_count));
    ++stats_.draw_calls;
    // A software renderer rasterises what it was given while this thread shades the vertices
    // that follow: a frame then takes about the longer of the two, not their sum.
    unflushed_triangles += static_cast<size_t>(count) / 3 * batch.instance_count;
    if (software_ && unflushed_triangles >= kSoftwareFlushTriangles) {
      glFlush();
      unflushed_triangles = 0;
    }
  }
}

void GlRenderer::SetPointLights(GlProgram& program, uint8_t lights) {
  const std::vector<PointLightData>& all = gpu_->scene.point_lights;
  Vec4 positions[SceneList::kMaxPointLights];
  Vec3 colors[SceneList::kMaxPointLights];
  GLsizei count = 0;
  for (size_t i = 0; i < all.size(); ++i) {
    if (!(lights & (1u << i))) continue;
    positions[count] = Vec4(all[i].position, all[i].range_m);
    colors[count] = all[i].color;
    ++count;
  }
  glUniform1i(program.Uniform("u_point_count"), count);
  glUniform4fv(program.Uniform("u_point_lights"), count, &positions[0].x);
  glUniform3fv(program.Uniform("u_point_colors"), count, &colors[0].x);
}

void GlRenderer::DrawSky() {
  Gpu& g = *gpu_;
  const SceneList& s = g.scene;
  // After the opaque meshes, so only uncovered pixels pay for it.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  g.sky.Use();
  glUniformMatrix4fv(g.sky.Uniform("u_sky_view_projection"), 1, GL_FALSE,
                     &s.sky_view_projection[0][0]);
  SetVec3(g.sky.Uniform("u_sky_top"), s.sky_top);
  SetVec3(g.sky.Uniform("u_sky_horizon"), s.sky_horizon);
  SetVec3(g.sky.Uniform("u_fog_color"), s.fog_color);
  SetVec3(g.sky.Uniform("u_sun_direction"), s.sun_direction);
  SetVec3(g.sky.Uniform("u_sun_color"), s.sun_color);
  glBindVertexArray(g.gl.sky_vertex_array);
  glDrawElements(GL_TRIANGLES, g.gl.sky_index_count, GL_UNSIGNED_INT, nullptr);
  ++stats_.draw_calls;
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
}

void GlRenderer::DrawUi(const SceneContext& context, glm::ivec2 size_px) {
  Gpu& g = *gpu_;
  g.ui_builder.Build(context, g.ui_batch);
  stats_.ui_quads = g.ui_batch.QuadCount();
  if (g.ui_batch.indices.empty()) return;
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, g.gl.atlas_texture);
  if (atlas_ && g.gl.atlas_revision != atlas_->Revision()) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas_->Width(), atlas_->Height(), 0, GL_RED,
                 GL_UNSIGNED_BYTE, atlas_->Pixels().data());
    g.gl.atlas_revision = atlas_->Revision();
  }
  const Vec2 atlas_size = atlas_ ? Vec2(atlas_->Width(), atlas_->Height()) : Vec2(1.0f);
  glBindVertexArray(g.gl.ui_vertex_array);
  glBindBuffer(GL_ARRAY_BUFFER, g.gl.ui_vertex_buffer);
  glBufferData(GL_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(g.ui_batch.vertices.size() * sizeof(UiVertex)),
               g.ui_batch.vertices.data(), GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(g.ui_batch.indices.size() * sizeof(uint32_t)),
               g.ui_batch.indices.data(), GL_STREAM_DRAW);
  const std::vector<UiRun>& runs = g.ui_batch.runs;
  for (size_t i = 0; i < runs.size();) {
    // Neighbouring runs of one program draw together (panels of different shapes do).
    const int index = shaders::UiProgramOf(runs[i].shape);
    const uint32_t first_index = runs[i].first_index;
    uint32_t index_count = 0;
    for (; i < runs.size() && shaders::UiProgramOf(runs[i].shape) == index; ++i)
      index_count += runs[i].index_count;
    GlProgram* program = UiProgram(index);
    if (!program) continue;
    program->Use();
    glUniform2f(program->Uniform("u_screen"), static_cast<float>(size_px.x),
                static_cast<float>(size_px.y));
    glUniform2f(program->Uniform("u_atlas_size"), atlas_size.x, atlas_size.y);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(index_count), GL_UNSIGNED_INT,
                   Offset(first_index * sizeof(uint32_t)));
    ++stats_.draw_calls;
  }
  glDisable(GL_BLEND);
}

GlProgram* GlRenderer::UiProgram(int index) {
  Gpu& g = *gpu_;
  const auto i = static_cast<size_t>(index);
  GlProgram& program = g.ui[i];
  if (program.Valid()) return &program;
  if (g.ui_failed[i]) return nullptr;
  const std::string name = "ui " + std::to_string(index);
  if (!program.Build(name, es_, shaders::kUiVertex, shaders::UiFragment(index),
                     {"a_position", "a_local", "a_color", "a_params"})) {
    LogError("GlRenderer: " + name + " does not build on " + gl_version_ +
             "; what it draws is left out");
    g.ui_failed[i] = true;
    return nullptr;
  }
  program.Use();
  glUniform1i(program.Uniform("u_atlas"), 0);
  return &program;
}

void GlRenderer::CountErrors() {
  for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError()) {
    ++stats_.gl_errors;
    if (!error_logged_) {
      error_logged_ = true;
      LogError("GlRenderer: GL error " + Hex(error) +
               " in a frame (later errors are counted, not logged)");
    }
    if (stats_.gl_errors > 100) break;  // a lost context may report errors without end
  }
}

RgbaImage GlRenderer::ReadPixels(glm::ivec2 size_px) const {
  RgbaImage image(size_px.x, size_px.y);
  if (image.Empty()) return image;
  std::vector<uint8_t> rows(image.pixels.size());
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, size_px.x, size_px.y, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  // GL's rows run bottom up.
  const size_t row_bytes = static_cast<size_t>(size_px.x) * 4;
  for (int y = 0; y < size_px.y; ++y) {
    std::memcpy(&image.pixels[static_cast<size_t>(y) * row_bytes],
                &rows[static_cast<size_t>(size_px.y - 1 - y) * row_bytes], row_bytes);
  }
  return image;
}

}  // namespace sw
