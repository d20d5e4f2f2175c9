/*
 * Chooses an interstitial provider for a named placement, covers the game while its ad shows, and
 * schedules the next loads. ShowAd passes the placement to the live component, where Serve picks
 * one of four provider orders. A provider that agrees to show leads through ShowFrom to Cover, and
 * CloseInterstitial undoes what Cover did. Reloads run later by method name, through the table
 * filled in BindMethods. The handle mee decides which instance may start timers and release shared
 * state, while placement_ and covering_ carry the current ad between calls.
 */
#include "game/services/game_configs.h"

#include "game/frontend/scene_flow.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"
#include "platform/storage/save_store.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"

namespace game {
namespace {

using sw::AdNetwork;

constexpr char kIsFirstTime[] = "isFirstTime";
constexpr std::string_view kLevelSelection = "levelselection";
constexpr std::string_view kLevelComplete = "levelcomplete";
constexpr std::string_view kLevelFail = "levelfail";
constexpr std::string_view kHttps = "https://";

void Log(const std::string& text) {
  sw::LogInfo("GameConfigs: " + text);
}

}  // namespace

void GameConfigs::BindMethods(sw::MethodTable<GameConfigs>& table) {
  // These strings must match the ones given to CallLater in OnStart and to Reload by its callers;
  // renaming a method means changing both places.
  table.Add("LoadMenu", &GameConfigs::LoadMenu);
  table.Add("RequestAd", &GameConfigs::RequestAd);
  table.Add("RequestDisplayAd", &GameConfigs::RequestDisplayAd);
  table.Add("RequestMediationAd", &GameConfigs::RequestMediationAd);
  table.Add("LoadAudienceInterstitial", &GameConfigs::LoadAudienceInterstitial);
}

void GameConfigs::OnCreate() {
  // A second instance removes itself and its own overlays, then returns before mee, the providers
  // or the card are touched, so the live one keeps running undisturbed.
  if (GameConfigs* live = mee.Get(); live && live != this) {
    Log("one is already live on \"" + live->Object().Name() + "\"; removing \"" + Object().Name() +
        "\"");
    for (const sw::Ref<sw::SceneObject>& overlay : _Overlays)
      if (overlay) overlay->Destroy();
    Object().Destroy();
    return;
  }
  mee = this;
  Object().MarkPersistent();
  for (const sw::Ref<sw::SceneObject>& overlay : _Overlays)
    if (overlay) overlay->MarkPersistent();
  // The card starts hidden; Cover shows it and CloseInterstitial hides it again.
  if (sw::Canvas* card = _AdCard.Get()) card->SetEnabled(false);
  placementId = GetEngine().Platform().Settings().video.unit_id;
  Initialise(AdNetwork::kAudience);
  Initialise(AdNetwork::kMediation);
}

void GameConfigs::OnStart() {
  // A rejected duplicate may still get here, and must not load the menu or request ads a second
  // time.
  if (mee.Get() != this) return;
  // The two timers are independent: ads are requested at 0.2 s and the menu loads at 1.0 s,
  // whether or not any ad has arrived by then.
  CallLater("RequestAd", kRequestAdDelay_s);
  CallLater("LoadMenu", kLoadMenuDelay_s);
  sw::SaveStore& store = GetEngine().Store();
  if (!store.HasKey(kIsFirstTime)) store.SetInt(kIsFirstTime, 1);
  Log("mediation integration: " + std::string(Provider(AdNetwork::kMediation).IsInitialised()
                                                  ? "initialised"
                                                  : "not initialised"));
  // The video service's set-up: it has to be up before the first video ad is wanted.
  Initialise(AdNetwork::kVideo);
}

void GameConfigs::OnDestroy() {
  // Without this check, a duplicate being removed would dispose the live component's audience
  // provider and release its hold on game time.
  if (mee.Get() != this) return;
  Provider(AdNetwork::kAudience).Dispose();
  // Game time may still be held by an ad on show, and no close button would be left to release it.
  GetEngine().Time().SetHeld(false);
  for (const sw::Ref<sw::SceneObject>& overlay : _Overlays)
    if (overlay) overlay->Destroy();
}

void GameConfigs::LoadMenu() {
  GetEngine().LoadScene(kMenuScene);
}

void GameConfigs::ShowAd(std::string_view placement) {
  // Reported before the live check, so the hook also hears of placements for which no component
  // exists to serve them.
  if (OnAdRequested) OnAdRequested(placement);
  if (GameConfigs* live = mee.Get()) {
    live->Serve(placement);
  } else {
    sw::LogInfo("GameConfigs: none live; no ad for \"" + std::string(placement) + "\"");
  }
}

void GameConfigs::ShowMoreGames() {
  const std::string& url = GetEngine().Platform().Settings().more_games_url;
  if (url.empty()) {
    Log("no more-games page is set; nothing opened");
  } else if (!url.starts_with(kHttps)) {
    Log("the more-games page \"" + url + "\" is not an https:// address; nothing opened");
  } else {
    Log("opening the more-games page " + url);
    GetEngine().Platform().OpenUrl(url);
  }
}

void GameConfigs::Serve(std::string_view placement) {
  // Kept as a member because Cover, further down the call chain, names the placement in its log
  // line and in OnAdShown.
  placement_ = placement;
  if (placement == kLevelSelection) {
    ServeLevelSelection();
  } else if (placement == kLevelComplete) {
    ServeLevelComplete();
  } else if (placement == kLevelFail) {
    ServeLevelFail();
  } else {
    // "menu", "pause" and any unrecognised name share this order.
    ServeMenu();
  }
}

void GameConfigs::ServeLevelSelection() {
  // Audience comes first here and returns early, so mediation is reloaded just when audience had
  // nothing to show.
  if (AudienceValid()) {
    ShowAudienceInterstitial();
    ReloadAudience();
    return;
  }
  if (Ready(AdNetwork::kMediation)) {
    ShowMediationAd();
  } else if (Ready(AdNetwork::kVideo)) {
    ShowVideoAd();
  } else {
    // Nothing tried so far was ready. Display's own Show has the last word, and if it declines, no
    // card appears and time is not held.
    ShowDisplayAd();
    RequestDisplayIfNotReady();
  }
  ReloadMediation();
  ReloadAudience();
}

void GameConfigs::ServeLevelComplete() {
  // Video leads here and schedules no reload, unlike the other branches.
  if (Ready(AdNetwork::kVideo)) {
    ShowVideoAd();
  } else if (Ready(AdNetwork::kDisplay)) {
    ShowDisplayAd();
    RequestDisplayAgain();
  } else if (AudienceValid()) {
    ShowAudienceInterstitial();
    RequestDisplayIfNotReady();
    ReloadAudience();
  } else {
    // Last resort, tried without a readiness check; the reloads below are scheduled even if
    // mediation shows nothing.
    ShowMediationAd();
    ReloadMediation();
    ReloadAudience();
    RequestDisplayIfNotReady();
  }
}

void GameConfigs::ServeLevelFail() {
  if (Ready(AdNetwork::kMediation)) {
    ShowMediationAd();
    ReloadMediation();
  } else if (Ready(AdNetwork::kVideo)) {
    ShowVideoAd();
    ReloadMediation();
  } else if (Ready(AdNetwork::kDisplay)) {
    ShowDisplayAd();
    RequestDisplayAgain();
    ReloadMediation();
  } else {
    // Reached when mediation, video and display are all unready, so the three loads are scheduled
    // whether or not audience has an ad.
    if (AudienceValid()) ShowAudienceInterstitial();
    RequestDisplayIfNotReady();
    ReloadAudience();
    ReloadMediation();
  }
}

void GameConfigs::ServeMenu() {
  // With display unready and audience valid, for example, audience shows, its reload is set for
  // 0.3 s and display's for 2.5 s.
  if (Ready(AdNetwork::kDisplay)) {
    ShowDisplayAd();
    RequestDisplayAgain();
    return;
  }
  if (AudienceValid()) {
    ShowAudienceInterstitial();
    ReloadAudience();
    RequestDisplayIfNotReady();
    return;
  }
  if (Ready(AdNetwork::kMediation)) {
    ShowMediationAd();
  } else {
    // Nothing else was ready, so this may start a wait: the video appears when its provider
    // becomes ready, possibly well after the placement was asked for.
    ShowVideoAd();
  }
  ReloadAudience();
  ReloadMediation();
  RequestDisplayIfNotReady();
}

void GameConfigs::RequestAd() {
  RequestDisplayAd();
  RequestMediationAd();
  LoadAudienceInterstitial();
}

void GameConfigs::RequestDisplayAd() {
  sw::AdProvider& display = Provider(AdNetwork::kDisplay);
  // Display is set up on its first request, not in OnCreate; later reloads pass through here too,
  // and Initialise skips a provider already set up.
  Initialise(AdNetwork::kDisplay);
  // No loaded handler is given, since display readiness is read from the provider through Ready;
  // audience differs because it also keeps isLoaded.
  display.SetNotices({nullptr, [](const std::string& reason) {
                        Log("display interstitial failed to load: " + reason);
                      }});
  display.Load();
}

void GameConfigs::RequestMediationAd() {
  Provider(AdNetwork::kMediation).SetNotices({nullptr, [](const std::string& reason) {
                                                Log("mediation interstitial failed to load: " +
                                                    reason);
                                              }});
  Provider(AdNetwork::kMediation).Load();
}

void GameConfigs::LoadAudienceInterstitial() {
  sw::AdProvider& audience = Provider(AdNetwork::kAudience);
  // The handlers reach this component through a handle: the provider may outlive it.
  audience.SetNotices(
      {[self = sw::Ref<GameConfigs>(this)] {
         if (!self) return;
         self->isLoaded = true;
         self->didClose = false;
       },
       [](const std::string& reason) { Log("audience interstitial failed to load: " + reason); }});
  audience.Load();
}

void GameConfigs::ShowDisplayAd() {
  ShowFrom(AdNetwork::kDisplay);
}

void GameConfigs::ShowMediationAd() {
  ShowFrom(AdNetwork::kMediation);
}

void GameConfigs::ShowAudienceInterstitial() {
  // Needs the loaded notice as well as the provider's readiness, which the callers check. The flag
  // is cleared after the attempt, so another show has to wait for a new notice.
  if (!isLoaded) return;
  ShowFrom(AdNetwork::kAudience);
  isLoaded = false;
}

void GameConfigs::ShowVideoAd() {
  StartRoutine(WaitAndShowVideo(placement_));
}

// The placement is taken by value because the routine outlives the call that started it, and
// placement_ may change between polls.
sw::Routine GameConfigs::WaitAndShowVideo(std::string placement) {
  while (!Ready(AdNetwork::kVideo))
    co_await sw::Wait(kVideoPoll_s);
  // Another placement may have been served during the wait, so the one this video was requested
  // for is put back before Cover reports it.
  placement_ = std::move(placement);
  ShowFrom(AdNetwork::kVideo);
}

void GameConfigs::CloseInterstitial() {
  // No ad is on show, so a stray or repeated close changes nothing.
  if (covering_.empty()) return;
  Log("the player closed the " + covering_ + " interstitial");
  // The name has to be compared before covering_ is cleared below.
  if (covering_ == sw::AdNetworkName(AdNetwork::kAudience)) {
    didClose = true;
    Provider(AdNetwork::kAudience).Dispose();
  }
  covering_.clear();
  if (sw::Canvas* card = _AdCard.Get()) card->SetEnabled(false);
  GetEngine().Time().SetHeld(false);
}

sw::AdProvider& GameConfigs::Provider(AdNetwork network) const {
  return GetEngine().Platform().Ads(network);
}

bool GameConfigs::Ready(AdNetwork network) const {
  return Provider(network).IsReady();
}

bool GameConfigs::AudienceValid() const {
  return Ready(AdNetwork::kAudience);
}

void GameConfigs::ShowFrom(AdNetwork network) {
  // A provider that declines leaves the game uncovered and running; Cover must not run then, as it
  // would hold time with no ad on show.
  if (!Provider(network).Show()) return;
  Cover(network);
}

void GameConfigs::Cover(AdNetwork network) {
  const std::string_view name = sw::AdNetworkName(network);
  Log("showing the " + std::string(name) + " interstitial for \"" + placement_ + "\"");
  if (OnAdShown) OnAdShown(name, placement_);
  covering_ = name;
  // Time is held even when no card exists; CloseInterstitial releases it by checking covering_,
  // not the card.
  GetEngine().Time().SetHeld(true);
  if (sw::Text* provider = _AdCardProvider.Get()) provider->SetString(std::string(name));
  if (sw::Canvas* card = _AdCard.Get()) {
    card->SetEnabled(true);
  } else {
    Log("no interstitial card to show the ad on");
  }
}

void GameConfigs::Initialise(AdNetwork network) {
  sw::AdProvider& provider = Provider(network);
  if (!provider.IsInitialised()) provider.Initialise(GetEngine().Platform().Settings().Of(network));
}

void GameConfigs::Reload(const char* method, AdNetwork network, float delay_s) {
  // The hook hears of the reload when it is scheduled, not when the load starts delay_s later.
  if (OnReloadRequested) OnReloadRequested(sw::AdNetworkName(network), delay_s);
  CallLater(method, delay_s);
}

void GameConfigs::ReloadAudience() {
  Reload("LoadAudienceInterstitial", AdNetwork::kAudience, kQuickReload_s);
}

void GameConfigs::ReloadMediation() {
  Reload("RequestMediationAd", AdNetwork::kMediation, kQuickReload_s);
}

void GameConfigs::RequestDisplayAgain() {
  Reload("RequestDisplayAd", AdNetwork::kDisplay, kDisplayReload_s);
}

void GameConfigs::RequestDisplayIfNotReady() {
  // A display ad already waiting is kept, so no new load is scheduled over it.
  if (!Ready(AdNetwork::kDisplay)) RequestDisplayAgain();
}

}  // namespace game
