#pragma once
// The stand-in for an ad network in a build that ships none: it never has an interstitial, so
// the player sees no ads and nothing waits on one. Every operation writes a log line; asking
// whether an ad is ready is a question, not an operation, and writes none.

#include <string>

#include "platform/services/ad_provider.h"

namespace sw {

class OfflineAdProvider : public AdProvider {
 public:
  explicit OfflineAdProvider(std::string name) : name_(std::move(name)) {}

  std::string_view Name() const override { return name_; }
  void Initialise(const AdProviderSettings& settings) override;
  bool IsInitialised() const override { return initialised_; }
  void Load() override;
  bool IsReady() const override { return false; }
  bool Show() override;
  void Dispose() override;

 private:
  std::string name_;
  bool initialised_ = false;
};

}  // namespace sw
