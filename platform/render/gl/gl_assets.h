#pragma once
// GPU copies of the mesh and texture libraries' contents, made on first use and made again when
// an entry's revision changes. Forget drops every name without deleting it, for a lost context;
// the next use uploads again.

#include <cstdint>
#include <unordered_map>

#include "platform/render/gl/gl.h"
#include "platform/render/mesh_library.h"
#include "platform/render/texture_library.h"

namespace sw {

// Vertex attribute locations of meshes; the instance attributes follow them.
enum MeshAttribute : GLuint {
  kAttributePosition,
  kAttributeNormal,
  kAttributeColor,
  kAttributeUv,
  kAttributeModel0,
  kAttributeModel1,
  kAttributeModel2,
  kAttributeTint,
  kAttributeEmissive,
  kAttributeUvOffset,
};

class GlAssets {
 public:
  struct GpuMesh {
    GLuint vertex_array = 0;  // mesh attributes bound; instance attributes enabled, unpointed
    GLuint vertex_buffer = 0;
    GLuint index_buffer = 0;
    GLsizei index_count = 0;
    GLenum index_type = GL_UNSIGNED_INT;  // 16 bits for a mesh that fits
    size_t index_size = sizeof(uint32_t);
    uint64_t revision = 0;
  };

  GlAssets(const MeshLibrary& meshes, TextureLibrary& textures)
      : meshes_(&meshes), textures_(&textures) {}
  GlAssets(const GlAssets&) = delete;
  GlAssets& operator=(const GlAssets&) = delete;

  const GpuMesh& Mesh(MeshId id);
  GLuint Texture(TextureId id);

  void Delete();
  void Forget();
  size_t MeshCount() const { return meshes_on_gpu_.size(); }

 private:
  struct GpuTexture {
    GLuint name = 0;
    uint64_t revision = 0;
  };
  void Upload(MeshId id, GpuMesh& gpu);

  const MeshLibrary* meshes_;
  TextureLibrary* textures_;
  std::unordered_map<MeshId, GpuMesh> meshes_on_gpu_;
  std::unordered_map<TextureId, GpuTexture> textures_on_gpu_;
};

}  // namespace sw
