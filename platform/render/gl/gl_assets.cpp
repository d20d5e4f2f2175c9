#include "platform/render/gl/gl_assets.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <vector>

namespace sw {
namespace {

// 28 bytes, 20 without the uv: the normal packed in 10 bits a component (signed, normalised), the
// colour in bytes.
struct GpuVertex {
  float position[3];
  uint32_t normal;
  Rgba8 color;
  float uv[2];
};
static_assert(sizeof(GpuVertex) == 28);

// Fills the bound buffer with `count` elements of `stride` bytes, each written by
// `fill(i, bytes)`, through a small staging array: a whole ground's worth of converted vertices
// would be a large short-lived allocation, which the heap keeps resident once freed.
template <class Fill>
void UploadInPieces(GLenum target, size_t count, size_t stride, Fill fill) {
  constexpr size_t kPiece = 8192;
  glBufferData(target, static_cast<GLsizeiptr>(count * stride), nullptr, GL_STATIC_DRAW);
  std::vector<uint8_t> staging(std::min(count, kPiece) * stride);
  for (size_t first = 0; first < count; first += kPiece) {
    const size_t n = std::min(kPiece, count - first);
    for (size_t i = 0; i < n; ++i)
      fill(first + i, &staging[i * stride]);
    glBufferSubData(target, static_cast<GLintptr>(first * stride),
                    static_cast<GLsizeiptr>(n * stride), staging.data());
  }
}

const void* Offset(size_t bytes) {
  return reinterpret_cast<const void*>(bytes);
}

// The next mip level of an RGBA image: each texel the mean of the (up to) four it covers.
std::vector<uint8_t> HalfSize(const std::vector<uint8_t>& texels, int width, int height) {
  const int half_width = std::max(1, width / 2), half_height = std::max(1, height / 2);
  std::vector<uint8_t> out(static_cast<size_t>(half_width) * static_cast<size_t>(half_height) * 4);
  for (int y = 0; y < half_height; ++y) {
    const int y0 = std::min(2 * y, height - 1), y1 = std::min(2 * y + 1, height - 1);
    for (int x = 0; x < half_width; ++x) {
      const int x0 = std::min(2 * x, width - 1), x1 = std::min(2 * x + 1, width - 1);
      for (size_t c = 0; c < 4; ++c) {
        const auto at = [&](int tx, int ty) {
          return static_cast<unsigned>(
              texels[(static_cast<size_t>(ty) * static_cast<size_t>(width) +
                      static_cast<size_t>(tx)) *
                         4 +
                     c]);
        };
        out[(static_cast<size_t>(y) * static_cast<size_t>(half_width) + static_cast<size_t>(x)) *
                4 +
            c] = static_cast<uint8_t>((at(x0, y0) + at(x1, y0) + at(x0, y1) + at(x1, y1) + 2) / 4);
      }
    }
  }
  return out;
}

// Uv (0, 0) is the image's bottom-left corner, so rows go up bottom first. The mip levels are
// made here rather than by glGenerateMipmap: Mesa's software renderer builds that from blits
// whose shaders it compiles on first use, which cost a tenth of a second at start-up.
GLuint MakeTexture(const RgbaImage& image) {
  const size_t row_bytes = static_cast<size_t>(image.width) * 4;
  std::vector<uint8_t> texels(image.pixels.size());
  for (int y = 0; y < image.height; ++y) {
    std::copy_n(&image.pixels[static_cast<size_t>(image.height - 1 - y) * row_bytes], row_bytes,
                &texels[static_cast<size_t>(y) * row_bytes]);
  }
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  int width = image.width, height = image.height;
  for (GLint level = 0;; ++level) {
    glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texels.data());
    if (width == 1 && height == 1) break;
    texels = HalfSize(texels, width, height);
    width = std::max(1, width / 2);
    height = std::max(1, height / 2);
  }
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
  const PackedMesh& mesh = meshes_->Packed(id);
  // A mesh without uvs leaves them out: the attribute, disabled, reads (0, 0).
  const bool has_uvs = !mesh.uvs.empty();
  const size_t stride = has_uvs ? sizeof(GpuVertex) : offsetof(GpuVertex, uv);
  if (!gpu.vertex_array) {
    glGenVertexArrays(1, &gpu.vertex_array);
    glGenBuffers(1, &gpu.vertex_buffer);
    glGenBuffers(1, &gpu.index_buffer);
  }
  glBindVertexArray(gpu.vertex_array);
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vertex_buffer);
  UploadInPieces(GL_ARRAY_BUFFER, mesh.VertexCount(), stride, [&](size_t i, uint8_t* out) {
    const Vec3 p = mesh.positions[i];
    const Vec2 uv = mesh.Uv(i);
    const GpuVertex v{{p.x, p.y, p.z}, mesh.normals[i], mesh.Color(i), {uv.x, uv.y}};
    std::memcpy(out, &v, stride);
  });
  // ES 3.0 draws have no base vertex: 16-bit indices from bases go up in 32 bits.
  const bool short_indices = mesh.long_indices.empty() && mesh.index_bases.empty();
  gpu.index_type = short_indices ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
  gpu.index_size = short_indices ? sizeof(uint16_t) : sizeof(uint32_t);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.index_buffer);
  if (short_indices) {
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.short_indices.size() * sizeof(uint16_t)),
                 mesh.short_indices.data(), GL_STATIC_DRAW);
  } else {
    UploadInPieces(GL_ELEMENT_ARRAY_BUFFER, mesh.IndexCount(), sizeof(uint32_t),
                   [&](size_t i, uint8_t* out) {
                     const uint32_t index = mesh.Index(i);
                     std::memcpy(out, &index, sizeof(index));
                   });
  }
  const auto gl_stride = static_cast<GLsizei>(stride);
  glEnableVertexAttribArray(kAttributePosition);
  glVertexAttribPointer(kAttributePosition, 3, GL_FLOAT, GL_FALSE, gl_stride,
                        Offset(offsetof(GpuVertex, position)));
  glEnableVertexAttribArray(kAttributeNormal);
  glVertexAttribPointer(kAttributeNormal, 4, GL_INT_2_10_10_10_REV, GL_TRUE, gl_stride,
                        Offset(offsetof(GpuVertex, normal)));
  glEnableVertexAttribArray(kAttributeColor);
  glVertexAttribPointer(kAttributeColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, gl_stride,
                        Offset(offsetof(GpuVertex, color)));
  if (has_uvs) {
    glEnableVertexAttribArray(kAttributeUv);
    glVertexAttribPointer(kAttributeUv, 2, GL_FLOAT, GL_FALSE, gl_stride,
                          Offset(offsetof(GpuVertex, uv)));
  } else {
    glDisableVertexAttribArray(kAttributeUv);
  }
  for (GLuint a = kAttributeModel0; a <= kAttributeUvOffset; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  glBindVertexArray(0);
  gpu.index_count = static_cast<GLsizei>(mesh.IndexCount());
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

void GlAssets::Delete() {
  for (auto& [id, gpu] : meshes_on_gpu_) {
    glDeleteVertexArrays(1, &gpu.vertex_array);
    glDeleteBuffers(1, &gpu.vertex_buffer);
    glDeleteBuffers(1, &gpu.index_buffer);
  }
  for (auto& [id, gpu] : textures_on_gpu_)
    glDeleteTextures(1, &gpu.name);
  Forget();
}

void GlAssets::Forget() {
  meshes_on_gpu_.clear();
  textures_on_gpu_.clear();
}

}  // namespace sw
