#include "platform/render/gl/gl_assets.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace sw {
namespace {

struct GpuVertex {
  float position[3];
  float normal[3];
  uint8_t color[4];
  float uv[2];
};

uint8_t ToByte(float value) {
  return static_cast<uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}

const void* Offset(size_t bytes) {
  return reinterpret_cast<const void*>(bytes);
}

// Uv (0, 0) is the image's bottom-left corner, so rows go up bottom first.
GLuint MakeTexture(const RgbaImage& image) {
  const size_t row_bytes = static_cast<size_t>(image.width) * 4;
  std::vector<uint8_t> rows(image.pixels.size());
  for (int y = 0; y < image.height; ++y) {
    std::copy_n(&image.pixels[static_cast<size_t>(image.height - 1 - y) * row_bytes], row_bytes,
                &rows[static_cast<size_t>(y) * row_bytes]);
  }
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               rows.data());
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  return name;
}

}  // namespace

const GlAssets::GpuMesh& GlAssets::Mesh(MeshId id) {
  GpuMesh& gpu = meshes_on_gpu_[id];
  if (gpu.revision != meshes_->Revision(id)) Upload(id, gpu);
  return gpu;
}

void GlAssets::Upload(MeshId id, GpuMesh& gpu) {
  const MeshData& mesh = meshes_->Data(id);
  std::vector<GpuVertex> vertices(mesh.VertexCount());
  for (size_t i = 0; i < vertices.size(); ++i) {
    GpuVertex& v = vertices[i];
    const Vec3 p = mesh.positions[i], n = mesh.normals[i];
    const Vec4 c = i < mesh.colors.size() ? mesh.colors[i] : Vec4(1.0f);
    const Vec2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : Vec2(0.0f);
    v = {{p.x, p.y, p.z},
         {n.x, n.y, n.z},
         {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)},
         {uv.x, uv.y}};
  }
  if (!gpu.vertex_array) {
    glGenVertexArrays(1, &gpu.vertex_array);
    glGenBuffers(1, &gpu.vertex_buffer);
    glGenBuffers(1, &gpu.index_buffer);
  }
  glBindVertexArray(gpu.vertex_array);
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vertex_buffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(GpuVertex)),
               vertices.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.index_buffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)), mesh.indices.data(),
               GL_STATIC_DRAW);
  const auto stride = static_cast<GLsizei>(sizeof(GpuVertex));
  glEnableVertexAttribArray(kAttributePosition);
  glVertexAttribPointer(kAttributePosition, 3, GL_FLOAT, GL_FALSE, stride,
                        Offset(offsetof(GpuVertex, position)));
  glEnableVertexAttribArray(kAttributeNormal);
  glVertexAttribPointer(kAttributeNormal, 3, GL_FLOAT, GL_FALSE, stride,
                        Offset(offsetof(GpuVertex, normal)));
  glEnableVertexAttribArray(kAttributeColor);
  glVertexAttribPointer(kAttributeColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        Offset(offsetof(GpuVertex, color)));
  glEnableVertexAttribArray(kAttributeUv);
  glVertexAttribPointer(kAttributeUv, 2, GL_FLOAT, GL_FALSE, stride,
                        Offset(offsetof(GpuVertex, uv)));
  for (GLuint a = kAttributeModel0; a <= kAttributeEmissive; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  glBindVertexArray(0);
  gpu.index_count = static_cast<GLsizei>(mesh.indices.size());
  gpu.revision = meshes_->Revision(id);
}

GLuint GlAssets::Texture(TextureId id) {
  GpuTexture& gpu = textures_on_gpu_[id];
  const uint64_t revision = textures_->Revision(id);
  if (gpu.revision != revision) {
    if (gpu.name) glDeleteTextures(1, &gpu.name);
    gpu.name = MakeTexture(textures_->Image(id));
    gpu.revision = revision;
  }
  return gpu.name;
}

GLuint GlAssets::White() {
  if (!white_) white_ = MakeTexture(RgbaImage(1, 1, Vec4(1.0f)));
  return white_;
}

void GlAssets::Delete() {
  for (auto& [id, gpu] : meshes_on_gpu_) {
    glDeleteVertexArrays(1, &gpu.vertex_array);
    glDeleteBuffers(1, &gpu.vertex_buffer);
    glDeleteBuffers(1, &gpu.index_buffer);
  }
  for (auto& [id, gpu] : textures_on_gpu_)
    glDeleteTextures(1, &gpu.name);
  if (white_) glDeleteTextures(1, &white_);
  Forget();
}

void GlAssets::Forget() {
  meshes_on_gpu_.clear();
  textures_on_gpu_.clear();
  white_ = 0;
}

}  // namespace sw
