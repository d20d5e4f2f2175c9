#pragma once
// Platform calls the game makes: open a web page, quit the application, and the four
// interstitial ad providers with the settings they and the more-games page are set up with. The
// desktop backend carries the calls out; the default records them, for headless runs and tests.
// The default providers are offline stand-ins that never have an ad.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/render/render_options.h"
#include "platform/services/ad_provider.h"

namespace sw {

enum class AdNetwork { kDisplay, kAudience, kMediation, kVideo };
inline constexpr std::array<AdNetwork, 4> kAdNetworks{AdNetwork::kDisplay, AdNetwork::kAudience,
                                                      AdNetwork::kMediation, AdNetwork::kVideo};
// "display", "audience", "mediation", "video": the providers' names in logs, reports and files.
std::string_view AdNetworkName(AdNetwork network);

// What the services config file sets: each provider's identifiers and the more-games page.
struct ServiceSettings {
  AdProviderSettings display;
  AdProviderSettings audience;
  AdProviderSettings mediation;
  AdProviderSettings video;
  std::string more_games_url;  // empty: none set

  const AdProviderSettings& Of(AdNetwork network) const;
};

class Services {
 public:
  Services();
  virtual ~Services() = default;
  // Hears each page opened ("url", the address) and each quit ("quit", empty).
  using Listener = std::function<void(std::string_view call, std::string_view detail)>;

  virtual void OpenUrl(std::string_view url);
  virtual void Quit();
  void SetListener(Listener listener) { listener_ = std::move(listener); }
  // Messages for the player that no scene has shown yet (a save store moved aside, say); the
  // menu shows them.
  void PostNotice(std::string text) { notices_.push_back(std::move(text)); }
  std::vector<std::string> TakeNotices() { return std::exchange(notices_, {}); }

  // Full screen or a window, as the player chose; a window backend follows the wish each frame.
  void SetFullScreen(bool on) { full_screen_ = on; }
  bool FullScreenWanted() const { return full_screen_; }
  // What the renderer may spend, as the player's graphics setting asks; a window backend hands
  // it to its renderer each frame.
  void SetRenderOptions(RenderOptions options) { render_options_ = options; }
  const RenderOptions& RenderWanted() const { return render_options_; }
  bool QuitRequested() const { return quit_requested_; }
  const std::vector<std::string>& OpenedUrls() const { return opened_urls_; }

  AdProvider& Ads(AdNetwork network) { return *ads_[Index(network)]; }
  // The new provider takes over the notices of the one it replaces, so whoever listens keeps
  // hearing; it is set up with the same settings when the old one was.
  void SetAdProvider(AdNetwork network, std::unique_ptr<AdProvider> provider);

  const ServiceSettings& Settings() const { return settings_; }
  void SetSettings(ServiceSettings settings) { settings_ = std::move(settings); }

 private:
  static size_t Index(AdNetwork network) { return static_cast<size_t>(network); }

  Listener listener_;
  bool quit_requested_ = false;
  bool full_screen_ = false;
  RenderOptions render_options_;
  std::vector<std::string> opened_urls_;
  std::vector<std::string> notices_;
  std::array<std::unique_ptr<AdProvider>, kAdNetworks.size()> ads_;
  ServiceSettings settings_;
};

}  // namespace sw
