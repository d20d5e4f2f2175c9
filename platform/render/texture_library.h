#pragma once
// Textures by name, for materials (Material::texture). Textures are painted in code: a texture is
// registered with a painter that runs the first time the renderer needs it, so headless runs
// never pay for it. Registering a name again replaces the painter and changes the revision.
// Uv (0, 0) is the image's bottom-left corner and v runs up, so a picture painted top row first
// stands upright on a face whose v runs up. One shared library serves the process, like
// MeshLibrary.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/render/rgba_image.h"

namespace sw {

using TextureId = uint32_t;
inline constexpr TextureId kNoTexture = 0;

class TextureLibrary {
 public:
  using Painter = std::function<RgbaImage()>;

  static TextureLibrary& Shared();

  TextureId Register(std::string name, Painter paint);
  // kNoTexture when no texture has that name.
  TextureId Find(std::string_view name) const;
  size_t Count() const { return entries_.size(); }

  // Paints the texture on first use. A painter that returns an empty image logs once and the
  // texture reads as one white pixel.
  const RgbaImage& Image(TextureId id);
  // Unique across the process, so (id, revision) names one texture's contents.
  uint64_t Revision(TextureId id) const;
  void Clear();

 private:
  struct TextureEntry {
    std::string name;
    Painter paint;
    RgbaImage image;
    bool painted = false;
    uint64_t revision = 0;
  };
  TextureEntry* Entry(TextureId id);
  const TextureEntry* Entry(TextureId id) const;

  std::vector<TextureEntry> entries_;  // id - 1
  std::unordered_map<std::string, TextureId> by_name_;
};

}  // namespace sw
