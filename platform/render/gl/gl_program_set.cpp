#include "platform/render/gl/gl_program_set.h"

#include <utility>

#include "platform/core/log.h"

namespace sw {

void GlProgramSet::SetContext(bool es, std::string gl_version) {
  es_ = es;
  gl_version_ = std::move(gl_version);
}

GlProgram* GlProgramSet::Get(int slot) {
  GlProgram* built = Built(slot);
  if (built || failed_[static_cast<size_t>(slot)]) return built;
  GlProgram& program = programs_[static_cast<size_t>(slot)];
  const shaders::ProgramSource source = shaders::SourceOf(slot);
  if (!program.Build(source.name, es_, source.vertex, source.fragment, source.attributes)) {
    LogError("GlRenderer: " + source.name + " does not build on " + gl_version_ +
             "; what it draws is left out");
    failed_[static_cast<size_t>(slot)] = true;
    return nullptr;
  }
  ++built_count_;
  if (source.sampler) {
    program.Use();
    glUniform1i(program.Uniform(source.sampler), 0);
  }
  return &program;
}

GlProgram* GlProgramSet::Built(int slot) {
  GlProgram& program = programs_[static_cast<size_t>(slot)];
  return program.Valid() ? &program : nullptr;
}

int GlProgramSet::NextUnbuilt(int first, int end) const {
  for (int slot = first; slot < end; ++slot) {
    const auto i = static_cast<size_t>(slot);
    if (!programs_[i].Valid() && !failed_[i]) return slot;
  }
  return -1;
}

void GlProgramSet::Delete() {
  for (GlProgram& program : programs_)
    program.Delete();
  failed_ = {};
}

void GlProgramSet::Forget() {
  for (GlProgram& program : programs_)
    program.Forget();
  failed_ = {};
}

}  // namespace sw
