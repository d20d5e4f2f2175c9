/*
 * Plays out a scripted fill: SetFill and Load decide readiness and send their notices before
 * returning, and Show or Dispose uses it up.
 */
#include "platform/services/scripted_ad_provider.h"

namespace sw {

ScriptedAdProvider::ScriptedAdProvider(std::string name, AdFill fill)
    : name_(std::move(name)), fill_(fill), ready_(fill == AdFill::kReady) {}

void ScriptedAdProvider::SetFill(AdFill fill) {
  fill_ = fill;
  ready_ = fill == AdFill::kReady;
  if (ready_) NoteLoaded();
}

void ScriptedAdProvider::Initialise(const AdProviderSettings&) {
  initialised_ = true;
}

void ScriptedAdProvider::Load() {
  ++loads_;
  ready_ = fill_ != AdFill::kFails;
  if (ready_) {
    NoteLoaded();
  } else {
    NoteFailed("scripted to fail");
  }
}

bool ScriptedAdProvider::Show() {
  if (!ready_) return false;
  // One load allows one show; a second needs another Load or SetFill(kReady).
  ready_ = false;
  ++shows_;
  return true;
}

}  // namespace sw
