#pragma once
// A provider whose fill is set by a test or a scenario: whether an interstitial is ready now,
// and whether loads fill or fail. Loads end at once. It counts its loads and shows, so a test
// can see what the game asked of it.

#include <string>

#include "platform/services/ad_provider.h"

namespace sw {

enum class AdFill {
  kReady,  // an interstitial is ready now, and every load fills
  kLoads,  // none is ready now; every load fills
  kFails,  // none is ready now; every load fails
};

class ScriptedAdProvider : public AdProvider {
 public:
  explicit ScriptedAdProvider(std::string name, AdFill fill = AdFill::kFails);

  // A change to kReady is a loaded interstitial, noticed as such.
  void SetFill(AdFill fill);
  int Loads() const { return loads_; }
  int Shows() const { return shows_; }

  std::string_view Name() const override { return name_; }
  void Initialise(const AdProviderSettings& settings) override;
  bool IsInitialised() const override { return initialised_; }
  void Load() override;
  bool IsReady() const override { return ready_; }
  bool Show() override;
  void Dispose() override { ready_ = false; }

 private:
  std::string name_;
  AdFill fill_;
  bool ready_ = false;
  bool initialised_ = true;
  int loads_ = 0;
  int shows_ = 0;
};

}  // namespace sw
