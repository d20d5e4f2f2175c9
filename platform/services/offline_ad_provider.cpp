/*
 * Answers each ad operation at once with a log line or a failed notice, and keeps only whether it
 * was set up.
 */
#include "platform/services/offline_ad_provider.h"

#include "platform/core/log.h"

namespace sw {

void OfflineAdProvider::Initialise(const AdProviderSettings&) {
  initialised_ = true;
  LogInfo("ads " + name_ + ": offline, no ad network in this build");
}

// The failed notice runs inside this call, before it returns.
void OfflineAdProvider::Load() {
  NoteFailed("offline, no ad network in this build");
}

bool OfflineAdProvider::Show() {
  LogInfo("ads " + name_ + ": offline, nothing to show");
  return false;
}

void OfflineAdProvider::Dispose() {
  LogInfo("ads " + name_ + ": offline, nothing to dispose of");
}

}  // namespace sw
