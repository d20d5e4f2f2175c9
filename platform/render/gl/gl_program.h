#pragma once
// A linked GLSL program. Sources are written without a #version line: Build prepends the one
// the context takes ("#version 330 core", or "#version 300 es" with high precision), so one
// source serves desktop GL and GLES. Attribute locations are bound by name before linking
// (no layout qualifiers), samplers get their units through Uniform().

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/render/gl/gl.h"

namespace sw {

class GlProgram {
 public:
  GlProgram() = default;
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  // False, with the compiler's log, when a stage does not compile or the program does not link.
  // Attribute i of `attributes` gets location i.
  bool Build(std::string_view name, bool es, std::string_view vertex, std::string_view fragment,
             const std::vector<const char*>& attributes);
  bool Valid() const { return id_ != 0; }
  void Use() const { glUseProgram(id_); }
  // -1 for a uniform the program does not use.
  GLint Uniform(const char* name);

  // Deletes the GL program (context current).
  void Delete();
  // Drops the name without deleting it (the context is gone).
  void Forget();

 private:
  GLuint id_ = 0;
  std::unordered_map<std::string, GLint> uniforms_;
};

std::string GlslHeader(bool es);

}  // namespace sw
