#pragma once
// The start-up scene's persistent component: it stays for the whole run (reached through `mee`),
// loads the menu one second after the start-up scene starts, whatever the ad providers do, and
// notes "isFirstTime" = 1 in the store when absent. A second GameConfigs, should a scene bring
// one, removes its own object and leaves the live one in place.
//
// Interstitial ads: four providers (the platform's display, audience, mediation and video
// sources) are tried in an order of each placement's own ("menu", "levelselection", "pause",
// "levelcomplete", "levelfail"), the first one ready is shown, and the providers are asked to
// load their next ad after fixed delays. A shown ad covers the game with the interstitial card
// and holds game time until the player closes it. The more-games page is the settings' URL.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/services/services.h"

namespace sw {
class Canvas;
class SceneObject;
class Text;
}  // namespace sw

namespace game {

class GameConfigs : public sw::Behaviour<GameConfigs> {
 public:
  static constexpr float kLoadMenuDelay_s = 1.0f;
  static constexpr float kRequestAdDelay_s = 0.2f;
  static constexpr float kDisplayReload_s = 2.5f;
  static constexpr float kQuickReload_s = 0.3f;  // mediation and audience
  static constexpr float kVideoPoll_s = 0.25f;

  static inline sw::Ref<GameConfigs> mee;
  // Report hooks: each placement asked for, each ad shown, each reload requested.
  static inline std::function<void(std::string_view placement)> OnAdRequested;
  static inline std::function<void(std::string_view provider, std::string_view placement)>
      OnAdShown;
  static inline std::function<void(std::string_view provider, float delay_s)> OnReloadRequested;

  // The audience interstitial has loaded and not been shown; it was closed by the player.
  bool isLoaded = false;
  bool didClose = false;
  std::string placementId;  // the video placement, from the settings

  // The interstitial card (kept for the run with this component) and its provider line.
  sw::Ref<sw::Canvas> _AdCard;
  sw::Ref<sw::Text> _AdCardProvider;
  // The start-up scene's overlays that stay for the run with this component: the card's
  // canvas, the achievement toast.
  std::vector<sw::Ref<sw::SceneObject>> _Overlays;

  static void BindMethods(sw::MethodTable<GameConfigs>& table);

  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

  // Loads "MenuScene" directly, not through the loading scene.
  void LoadMenu();
  static void ShowAd(std::string_view placement);
  void ShowMoreGames();

  void RequestAd();
  void RequestDisplayAd();
  void RequestMediationAd();
  void LoadAudienceInterstitial();
  void ShowDisplayAd();
  void ShowMediationAd();
  void ShowAudienceInterstitial();
  void ShowVideoAd();

  // The card's close button: the player closes the ad on show.
  void CloseInterstitial();

 private:
  void Serve(std::string_view placement);
  void ServeLevelSelection();
  void ServeLevelComplete();
  void ServeLevelFail();
  void ServeMenu();
  sw::AdProvider& Provider(sw::AdNetwork network) const;
  bool Ready(sw::AdNetwork network) const;
  bool AudienceValid() const;
  // Shows `network`'s ad over the game when it has one.
  void ShowFrom(sw::AdNetwork network);
  void Cover(sw::AdNetwork network);
  void Initialise(sw::AdNetwork network);
  void Reload(const char* method, sw::AdNetwork network, float delay_s);
  void ReloadAudience();
  void ReloadMediation();
  void RequestDisplayAgain();
  void RequestDisplayIfNotReady();
  sw::Routine WaitAndShowVideo(std::string placement);

  std::string placement_;  // the placement being served
  std::string covering_;   // the provider whose ad the card shows; empty: none
};

}  // namespace game
