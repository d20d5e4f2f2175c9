#include "platform/render/gl/gl_renderer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/scene_context.h"
#include "platform/render/font.h"
#include "platform/render/gl/gl.h"
#include "platform/render/gl/gl_assets.h"
#include "platform/render/gl/gl_program.h"
#include "platform/render/gl/gl_program_set.h"
#include "platform/render/gl/gl_shaders.h"
#include "platform/render/gl/ui_batch.h"
#include "platform/render/glyph_atlas.h"
#include "platform/render/mesh_shapes.h"

namespace sw {
namespace {

static_assert(SceneList::kMaxPointLights == shaders::kMeshMaxPointLights);
static_assert(sizeof(InstanceData) == 88);

enum UiAttribute : GLuint { kUiPosition, kUiLocal, kUiColor, kUiParams };

shaders::MeshVariant VariantOf(const DrawBatch& batch) {
  return {batch.texture != kNoTexture, batch.lights != 0};
}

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
    programs.Delete();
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
    programs.Forget();
    assets.Forget();
    gl = {};
    built = false;
    frames = 0;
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

  GlProgramSet programs;
  GlAssets assets;
  Objects gl;
  bool built = false;
  // Per mesh variant, the program slot its batches draw with in this frame.
  std::array<int, shaders::kMeshVariantCount> mesh_slot_for{};
  int frames = 0;          // drawn on this context
  bool warmed_up = false;  // a program was warmed in the frame being drawn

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
  scaling_refused_ = false;
}

void GlRenderer::EnsureGpu() {
  if (gpu_->built) return;
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  gl_version_ = version ? version : "";
  es_ = BuiltForGles() || gl_version_.rfind("OpenGL ES", 0) == 0;
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const std::string renderer_name = renderer ? renderer : "";
  software_ = renderer_name.find("llvmpipe") != std::string::npos ||
              renderer_name.find("softpipe") != std::string::npos;
  Gpu& g = *gpu_;
  g.programs.SetContext(es_, gl_version_);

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
}

void GlRenderer::Draw(const SceneContext& context, glm::ivec2 framebuffer_px) {
  stats_ = {};
  if (framebuffer_px.x <= 0 || framebuffer_px.y <= 0) return;
  EnsureGpu();
  Gpu& g = *gpu_;
  const int programs_before = g.programs.BuiltCount();
  const float scale = options_.ClampedScale();
  glm::ivec2 scene_px = framebuffer_px;
  if (scale < 1.0f && !scaling_refused_) {
    scene_px = glm::max(glm::ivec2(1), glm::ivec2(glm::round(Vec2(framebuffer_px) * scale)));
  }
  const bool offscreen = scene_px != framebuffer_px && BindSceneTarget(scene_px);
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
  const Vec3 clear = g.scene.has_camera ? g.scene.fog_color : Vec3(0.0f);
  glClearColor(clear.r, clear.g, clear.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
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
  ++g.frames;
  g.warmed_up = false;
  stats_.programs_built = g.programs.BuiltCount() - programs_before;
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

  // The programs this frame draws with, built now if they are not yet. Variants whose own
  // programs are not built draw with the program for every variant when that one is built or
  // when the frame draws two or more of them: a first frame builds one mesh program, not four.
  std::array<bool, shaders::kMeshVariantCount> drawn{};
  for (const DrawBatch& batch : s.batches)
    drawn[VariantOf(batch).Index()] = true;
  int unbuilt = 0;
  for (size_t i = 0; i < shaders::kMeshVariantCount; ++i)
    unbuilt += drawn[i] && !g.programs.Built(static_cast<int>(i)) ? 1 : 0;
  const bool any = unbuilt > 0 && (g.programs.Built(shaders::kMeshAnySlot) || unbuilt > 1) &&
                   g.programs.Get(shaders::kMeshAnySlot);
  for (size_t i = 0; i < shaders::kMeshVariantCount; ++i) {
    const auto own = static_cast<int>(i);
    g.mesh_slot_for[i] = any && !g.programs.Built(own) ? shaders::kMeshAnySlot : own;
    if (drawn[i]) g.programs.Get(g.mesh_slot_for[i]);
  }
  const Mat4 view_projection = s.projection * s.view;
  const bool fog = s.fog_end_m > s.fog_start_m && s.fog_end_m > 0.0f;
  for (const int slot : shaders::kMeshSlots) {
    GlProgram* built = g.programs.Built(slot);
    if (!built) continue;
    GlProgram& program = *built;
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
  int in_use = -1;
  // Per program, the DrawBatch::lights its uniforms hold (-1: none yet).
  std::array<int, shaders::kProgramCount> lights_set;
  lights_set.fill(-1);
  int any_textured = -1;  // the u_textured the program for every variant holds
  // Plain batches drawn with the program for every variant sample a texture they do not show:
  // the pass's first, so the driver compiles one sampling for both kinds.
  GLuint any_texture = 0;
  for (const DrawBatch& batch : g.scene.batches) {
    if (batch.blended != blended || batch.texture == kNoTexture) continue;
    any_texture = g.assets.Texture(batch.texture);
    break;
  }
  const DrawBatch* last = nullptr;
  GLuint last_texture = 0;
  for (const DrawBatch& batch : g.scene.batches) {
    if (batch.blended != blended) continue;
    const GlAssets::GpuMesh& mesh = g.assets.Mesh(batch.mesh);
    if (mesh.index_count == 0) continue;
    const shaders::MeshVariant variant = VariantOf(batch);
    const int slot = g.mesh_slot_for[variant.Index()];
    GlProgram* built = g.programs.Built(slot);
    if (!built) continue;
    GlProgram& program = *built;
    last = &batch;
    if (slot != in_use) {
      program.Use();
      in_use = slot;
    }
    const auto slot_index = static_cast<size_t>(slot);
    const bool any = slot == shaders::kMeshAnySlot;
    if ((any || shaders::MeshVariant::Of(slot_index).point_lights) &&
        lights_set[slot_index] != batch.lights) {
      SetPointLights(program, batch.lights);
      lights_set[slot_index] = batch.lights;
    }
    if (any && any_textured != static_cast<int>(variant.textured)) {
      any_textured = static_cast<int>(variant.textured);
      glUniform1i(program.Uniform("u_textured"), any_textured);
    }
    if (variant.textured) {
      last_texture = g.assets.Texture(batch.texture);
      glBindTexture(GL_TEXTURE_2D, last_texture);
    } else if (any && any_texture) {
      glBindTexture(GL_TEXTURE_2D, any_texture);
    }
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
    glDrawElementsInstanced(GL_TRIANGLES, count, mesh.index_type,
                            Offset(batch.first_index * mesh.index_size),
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
  if (blended || !last) return;
  // A mesh program not built yet, warmed on the last batch's arrays (and texture: the driver
  // compiles the texture's sampling into the program's code).
  for (int slot = g.programs.NextUnbuilt(0, shaders::kSkySlot); slot >= 0;
       slot = g.programs.NextUnbuilt(slot + 1, shaders::kSkySlot)) {
    const bool textured = shaders::MeshVariant::Of(static_cast<size_t>(slot)).textured;
    if (textured && last_texture == 0) continue;
    if (textured) glBindTexture(GL_TEXTURE_2D, last_texture);
    const GlAssets::GpuMesh& mesh = g.assets.Mesh(last->mesh);
    WarmUp(slot, [&] {
      glDrawElementsInstanced(GL_TRIANGLES, 3, mesh.index_type,
                              Offset(last->first_index * mesh.index_size), 1);
    });
    return;
  }
}

void GlRenderer::WarmUp(int slot, const std::function<void()>& draw) {
  Gpu& g = *gpu_;
  if (g.frames == 0 || g.warmed_up) return;
  g.warmed_up = true;
  GlProgram* program = g.programs.Get(slot);
  if (!program) return;
  program->Use();
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, 0, 0, 0);
  draw();
  glDisable(GL_SCISSOR_TEST);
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
  GlProgram* sky = g.programs.Get(shaders::kSkySlot);
  if (!sky) return;
  sky->Use();
  glUniformMatrix4fv(sky->Uniform("u_sky_view_projection"), 1, GL_FALSE,
                     &s.sky_view_projection[0][0]);
  SetVec3(sky->Uniform("u_sky_top"), s.sky_top);
  SetVec3(sky->Uniform("u_sky_horizon"), s.sky_horizon);
  SetVec3(sky->Uniform("u_fog_color"), s.fog_color);
  SetVec3(sky->Uniform("u_sun_direction"), s.sun_direction);
  SetVec3(sky->Uniform("u_sun_color"), s.sun_color);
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
  // UI programs this frame draws with whose own programs are not built draw with one program
  // holding them all when one is built, or when there are two or more of them: a first frame
  // builds one UI program, not one for the panels, one for the glyphs and one each icon.
  uint32_t unbuilt = 0;
  for (const UiRun& run : runs) {
    const int own = shaders::UiProgramOf(run.shape);
    if (!g.programs.Built(shaders::kUiSlot + own) && !g.programs.Failed(shaders::kUiSlot + own))
      unbuilt |= shaders::UiProgramBit(own);
  }
  GlProgram* several = unbuilt ? g.programs.BuiltUiHolding(unbuilt) : nullptr;
  if (!several && unbuilt && !std::has_single_bit(unbuilt)) several = g.programs.GetUi(unbuilt);
  const auto program_for = [&](UiShape shape) {
    const int own = shaders::UiProgramOf(shape);
    return several && (unbuilt & shaders::UiProgramBit(own))
               ? several
               : g.programs.Get(shaders::kUiSlot + own);
  };
  for (size_t i = 0; i < runs.size();) {
    // Neighbouring runs of one program draw together (panels of different shapes do).
    GlProgram* program = program_for(runs[i].shape);
    const uint32_t first_index = runs[i].first_index;
    uint32_t index_count = 0;
    for (; i < runs.size() && program_for(runs[i].shape) == program; ++i)
      index_count += runs[i].index_count;
    if (!program) continue;
    program->Use();
    glUniform2f(program->Uniform("u_screen"), static_cast<float>(size_px.x),
                static_cast<float>(size_px.y));
    glUniform2f(program->Uniform("u_atlas_size"), atlas_size.x, atlas_size.y);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(index_count), GL_UNSIGNED_INT,
                   Offset(first_index * sizeof(uint32_t)));
    ++stats_.draw_calls;
  }
  // A UI program not built yet (a pop-up's icon), warmed on this frame's first quad.
  const int slot =
      g.programs.NextUnbuilt(shaders::kUiSlot, shaders::kUiSlot + shaders::kUiProgramCount);
  if (slot >= 0) WarmUp(slot, [] { glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr); });
  glDisable(GL_BLEND);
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
