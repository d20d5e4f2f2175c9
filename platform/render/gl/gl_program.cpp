/*
 * Compiles and links a GL program from two shader bodies and caches its uniform locations by name.
 * Build drops the previous program before compiling, so after a failure the object holds none and
 * Valid() is false. Locations belong to one linked program, which is why the cache is cleared
 * whenever the name is dropped. Everything but Forget and GlslHeader that touches a program needs
 * the context current.
 */
#include "platform/render/gl/gl_program.h"

#include <algorithm>
#include <vector>

#include "platform/core/log.h"

namespace sw {
namespace {

std::string InfoLog(GLuint object, bool is_program) {
  GLint length = 0;
  if (is_program) {
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  } else {
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  }
  // GL's length counts the terminating zero and is 0 when there is no log; the minimum of one
  // zeroed byte then yields an empty string.
  std::vector<char> text(static_cast<size_t>(std::max(length, 1)), '\0');
  if (is_program) {
    glGetProgramInfoLog(object, length, nullptr, text.data());
  } else {
    glGetShaderInfoLog(object, length, nullptr, text.data());
  }
  return text.data();
}

GLuint Compile(std::string_view name, GLenum stage, const std::string& source) {
  const GLuint shader = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    LogError("GlProgram " + std::string(name) + ": " +
             (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
             " shader does not compile: " + InfoLog(shader, false));
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

// GLSL requires #version ahead of the code, so this goes in front of each body. ES fragment
// shaders have no default float precision and reject plain float declarations without one.
std::string GlslHeader(bool es) {
  return es ? "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision mediump "
              "sampler2D;\n"
            : "#version 330 core\n";
}

bool GlProgram::Build(std::string_view name, bool es, std::string_view vertex,
                      std::string_view fragment, const std::vector<const char*>& attributes) {
  Delete();
  const std::string header = GlslHeader(es);
  const GLuint vs = Compile(name, GL_VERTEX_SHADER, header + std::string(vertex));
  const GLuint fs = Compile(name, GL_FRAGMENT_SHADER, header + std::string(fragment));
  // Both stages are compiled before this test, so one run logs the errors of both. Whichever
  // succeeded still has to be deleted.
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return false;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  GLuint location = 0;
  // Bindings take effect only at the next link, so they must come before glLinkProgram.
  for (const char* attribute : attributes)
    glBindAttribLocation(program, location++, attribute);
  glLinkProgram(program);
  // Deleting an attached shader only marks it; GL frees it once the program is deleted.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    LogError("GlProgram " + std::string(name) + ": does not link: " + InfoLog(program, true));
    glDeleteProgram(program);
    return false;
  }
  id_ = program;
  return true;
}

GLint GlProgram::Uniform(const char* name) {
  const auto it = uniforms_.find(name);
  if (it != uniforms_.end()) return it->second;
  const GLint location = glGetUniformLocation(id_, name);
  // A -1 is cached too, so an absent name is looked up once; glUniform calls ignore that location.
  uniforms_.emplace(name, location);
  return location;
}

void GlProgram::Delete() {
  // Forget zeroes id_ afterwards, so a second Delete does nothing.
  if (id_) glDeleteProgram(id_);
  Forget();
}

void GlProgram::Forget() {
  id_ = 0;
  uniforms_.clear();
}

}  // namespace sw
