#pragma once
// One source of full-screen interstitial ads: an ad network's SDK, or a stand-in for one. The
// game needs only these operations: set up with the provider's identifiers, load the next
// interstitial, ask whether one is ready, show it, drop it. A load ends in one of the notices;
// what happens once an ad is shown (the player closing it) is the game's side.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sw {

// A provider's identifiers, as the services config file gives them. Which fields a provider
// reads is its own affair: an ad unit or placement id, an app key or game id, unit names.
struct AdProviderSettings {
  std::string unit_id;
  std::string app_id;
  std::vector<std::string> units;
  bool test_mode = false;
};

struct AdNotices {
  std::function<void()> loaded;
  std::function<void(const std::string& reason)> failed;
};

class AdProvider {
 public:
  virtual ~AdProvider() = default;

  virtual std::string_view Name() const = 0;
  virtual void Initialise(const AdProviderSettings& settings) = 0;
  virtual bool IsInitialised() const = 0;
  // Asks for the next interstitial in place of the one held; ends in a loaded or failed notice.
  virtual void Load() = 0;
  // An interstitial is loaded and not yet shown.
  virtual bool IsReady() const = 0;
  // Shows the loaded interstitial over the game; false when none is ready.
  virtual bool Show() = 0;
  // Drops the interstitial held, shown or not.
  virtual void Dispose() = 0;

  void SetNotices(AdNotices notices) { notices_ = std::move(notices); }
  const AdNotices& Notices() const { return notices_; }

 protected:
  void NoteLoaded() const {
    if (notices_.loaded) notices_.loaded();
  }
  void NoteFailed(const std::string& reason) const {
    if (notices_.failed) notices_.failed(reason);
  }

 private:
  AdNotices notices_;
};

}  // namespace sw
