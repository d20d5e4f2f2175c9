#pragma once
// The renderer's programs on one context, by slot (shaders::SourceOf), and programs drawing
// several UI programs' shapes at once (shaders::UiSource). Each is built the first time a frame
// draws with it, so a frame pays only for the programs it uses: on a cold shader cache Mesa's
// software renderer takes tens of milliseconds to link a program and as much again at its first
// draw, where it compiles the machine code. The renderer warms the others after the first frame,
// one a frame (NextUnbuilt).

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/gl/gl_program.h"
#include "platform/render/gl/gl_shaders.h"

namespace sw {

class GlProgramSet {
 public:
  // The version line (GlslHeader) and the name logged with a failure.
  void SetContext(bool es, std::string gl_version);
  // The program of `slot`, built now if it is not yet, its sampler on texture unit 0 (it is left
  // in use). nullptr when it does not build: logged once, and never tried again on this context.
  GlProgram* Get(int slot);
  // The program of `slot` if it is built, else nullptr.
  GlProgram* Built(int slot);
  // True once the program of `slot` did not build on this context.
  bool Failed(int slot) const { return failed_[static_cast<size_t>(slot)]; }
  // The first slot from `first` up to (not including) `end` neither built nor failed; -1 for
  // none.
  int NextUnbuilt(int first, int end) const;

  // The program drawing exactly the UI programs of `programs` (bits by shaders::UiProgramBit),
  // built now if it is not yet, as Get builds.
  GlProgram* GetUi(uint32_t programs);
  // A built program for several UI programs that holds all of `programs`, else nullptr.
  GlProgram* BuiltUiHolding(uint32_t programs);

  // Programs built so far, on any context.
  int BuiltCount() const { return built_count_; }

  // Deletes the GL programs (context current), or drops them (the context is gone); either way
  // every program may be built again.
  void Delete();
  void Forget();

 private:
  struct UiSet {
    uint32_t programs = 0;
    std::unique_ptr<GlProgram> program;  // not Valid() when it did not build
  };

  // Builds `program` from `source`; logged when it does not.
  bool Build(GlProgram& program, const shaders::ProgramSource& source);

  std::array<GlProgram, shaders::kProgramCount> programs_;
  std::array<bool, shaders::kProgramCount> failed_{};
  std::vector<UiSet> ui_sets_;
  int built_count_ = 0;
  bool es_ = false;
  std::string gl_version_;
};

}  // namespace sw
