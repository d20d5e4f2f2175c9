/*
 * Builds programs on demand and remembers the outcome, so a failure costs one attempt until Delete
 * or Forget. Slots keep it in programs_ and failed_; merged UI programs keep it in ui_sets_, where
 * an entry that is not Valid() marks the failure. SetContext must come before the first build,
 * which uses its values.
 */
#include "platform/render/gl/gl_program_set.h"

#include <utility>

#include "platform/core/log.h"

namespace sw {

void GlProgramSet::SetContext(bool es, std::string gl_version) {
  es_ = es;
  gl_version_ = std::move(gl_version);
}

bool GlProgramSet::Build(GlProgram& program, const shaders::ProgramSource& source) {
  if (!program.Build(source.name, es_, source.vertex, source.fragment, source.attributes)) {
    LogError("GlRenderer: " + source.name + " does not build on " + gl_version_ +
             "; what it draws is left out");
    return false;
  }
  // Counts successes only and survives Delete and Forget, as GlRenderer::Draw reports the
  // difference across a frame.
  ++built_count_;
  if (source.sampler) {
    // glUniform1i writes to the program in use.
    program.Use();
    glUniform1i(program.Uniform(source.sampler), 0);
  }
  return true;
}

GlProgram* GlProgramSet::Get(int slot) {
  GlProgram* built = Built(slot);
  if (built || failed_[static_cast<size_t>(slot)]) return built;
  GlProgram& program = programs_[static_cast<size_t>(slot)];
  if (!Build(program, shaders::SourceOf(slot))) {
    failed_[static_cast<size_t>(slot)] = true;
    return nullptr;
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

GlProgram* GlProgramSet::GetUi(uint32_t programs) {
  for (UiSet& set : ui_sets_) {
    if (set.programs == programs) return set.program->Valid() ? set.program.get() : nullptr;
  }
  // Stored before building, so the loop above finds a failed mask next time; the unique_ptr keeps
  // returned pointers good when the vector grows.
  UiSet& set = ui_sets_.emplace_back(UiSet{programs, std::make_unique<GlProgram>()});
  return Build(*set.program, shaders::UiSource(programs)) ? set.program.get() : nullptr;
}

GlProgram* GlProgramSet::BuiltUiHolding(uint32_t programs) {
  for (UiSet& set : ui_sets_) {
    // A superset will do: 0b0111 serves a request for 0b0101.
    if ((set.programs & programs) == programs && set.program->Valid()) return set.program.get();
  }
  return nullptr;
}

void GlProgramSet::Delete() {
  for (GlProgram& program : programs_)
    program.Delete();
  for (UiSet& set : ui_sets_)
    set.program->Delete();
  // Destroys the GlProgram objects, so pointers from GetUi dangle afterwards.
  ui_sets_.clear();
  failed_ = {};
}

void GlProgramSet::Forget() {
  for (GlProgram& program : programs_)
    program.Forget();
  ui_sets_.clear();
  failed_ = {};
}

}  // namespace sw
