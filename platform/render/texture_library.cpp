/*
 * Keeps textures in a vector indexed by id - 1, with a map from name to id beside it. Registering
 * only stores the painter; the first Image call for an entry runs it and keeps the result. A
 * reference from Image points into the vector, so it must not be held across a later Register or
 * Clear.
 */
#include "platform/render/texture_library.h"

#include <utility>

#include "platform/core/log.h"

namespace sw {
namespace {

uint64_t NextRevision() {
  static uint64_t revision = 0;
  return ++revision;
}

}  // namespace

TextureLibrary& TextureLibrary::Shared() {
  static TextureLibrary library;
  return library;
}

TextureId TextureLibrary::Register(std::string name, Painter paint) {
  TextureEntry entry{name, std::move(paint), {}, false, NextRevision()};
  // A known name keeps its id, so ids already handed out stay good; the fresh entry is unpainted,
  // so the next Image call runs the new painter.
  if (const auto it = by_name_.find(name); it != by_name_.end()) {
    entries_[it->second - 1] = std::move(entry);
    return it->second;
  }
  entries_.push_back(std::move(entry));
  // Taken after the push, so the first texture gets id 1 and 0 stays free for kNoTexture.
  const auto id = static_cast<TextureId>(entries_.size());
  by_name_.emplace(std::move(name), id);
  return id;
}

TextureId TextureLibrary::Find(std::string_view name) const {
  const auto it = by_name_.find(std::string(name));
  return it == by_name_.end() ? kNoTexture : it->second;
}

const RgbaImage& TextureLibrary::Image(TextureId id) {
  TextureEntry* entry = Entry(id);
  if (!entry) {
    static const RgbaImage white(1, 1, Vec4(1.0f));
    return white;
  }
  if (!entry->painted) {
    // Set before painting, so a painter whose image is rejected is not run and logged again on
    // each call.
    entry->painted = true;
    entry->image = entry->paint ? entry->paint() : RgbaImage();
    // Four values per pixel: a 2 by 3 image must hold exactly 24.
    if (entry->image.Empty() ||
        entry->image.pixels.size() != static_cast<size_t>(entry->image.width) *
                                          static_cast<size_t>(entry->image.height) * 4) {
      LogError("TextureLibrary: texture \"" + entry->name +
               "\" painted no pixels; drawing it white");
      entry->image = RgbaImage(1, 1, Vec4(1.0f));
    }
  }
  return entry->image;
}

uint64_t TextureLibrary::Revision(TextureId id) const {
  const TextureEntry* entry = Entry(id);
  // Real revisions start at 1, so 0 never matches a registered texture.
  return entry ? entry->revision : 0;
}

// Ids start again from 1 afterwards, but the revision counter runs on, so a reused id still
// differs by revision.
void TextureLibrary::Clear() {
  entries_.clear();
  by_name_.clear();
}

TextureLibrary::TextureEntry* TextureLibrary::Entry(TextureId id) {
  return const_cast<TextureEntry*>(std::as_const(*this).Entry(id));
}

const TextureLibrary::TextureEntry* TextureLibrary::Entry(TextureId id) const {
  if (id == kNoTexture || id > entries_.size()) {
    ReportProgrammingError("TextureLibrary: no texture with id " + std::to_string(id));
    return nullptr;
  }
  return &entries_[id - 1];
}

}  // namespace sw
