// GameConfigs over scripted providers: the launch, each placement's provider order and
// reloads, the video ad that waits for its placement, and the card that holds the game.

#include <algorithm>
#include <map>

#include "game/services/game_configs.h"
#include "services_fixture.h"

namespace game::test {
namespace {

using sw::AdFill;
using sw::AdNetwork;

TEST_F(ServicesTest, TheMenuLoadsAtOneSecondWithNoProviderReadyAndEveryProviderIsAskedOnce) {
  engine.LoadSceneNow(kStartUpScene);
  // The two runs straddle the one-second mark: at 0.98 s the start-up scene must still be active,
  // and at 1.03 s the menu must have replaced it.
  backend.RunFor(0.98);
  EXPECT_EQ(engine.ActiveScene().Name(), kStartUpScene);
  for (AdNetwork network : {AdNetwork::kDisplay, AdNetwork::kAudience, AdNetwork::kMediation})
    EXPECT_EQ(Scripted(network).Loads(), 1) << sw::AdNetworkName(network);
  EXPECT_EQ(Scripted(AdNetwork::kVideo).Loads(), 0) << "the video service loads itself";
  backend.RunFor(0.05);
  EXPECT_EQ(engine.ActiveScene().Name(), kMenuScene);
  EXPECT_TRUE(shown.empty());
}

// One row of the provider table: with a single provider ready at a placement, which one is shown
// and which reloads are requested with what delay. The order of the reloads carries no meaning,
// since both lists are sorted before they are compared.
struct OrderCase {
  const char* placement;
  AdNetwork ready;
  const char* shown;
  std::vector<std::pair<const char*, float>> reloads;
};

TEST_F(ServicesTest, EachPlacementShowsItsOnlyReadyProviderAndReloadsAsItsOrderSays) {
  constexpr float kD = GameConfigs::kDisplayReload_s;
  constexpr float kQ = GameConfigs::kQuickReload_s;
  std::vector<OrderCase> cases{
      {"levelselection",
       AdNetwork::kDisplay,
       "display",
       {{"display", kD}, {"mediation", kQ}, {"audience", kQ}}},
      {"levelselection", AdNetwork::kAudience, "audience", {{"audience", kQ}}},
      {"levelselection", AdNetwork::kMediation, "mediation", {{"mediation", kQ}, {"audience", kQ}}},
      {"levelselection", AdNetwork::kVideo, "video", {{"mediation", kQ}, {"audience", kQ}}},
      {"levelcomplete", AdNetwork::kDisplay, "display", {{"display", kD}}},
      {"levelcomplete", AdNetwork::kAudience, "audience", {{"display", kD}, {"audience", kQ}}},
      {"levelcomplete",
       AdNetwork::kMediation,
       "mediation",
       {{"display", kD}, {"mediation", kQ}, {"audience", kQ}}},
      {"levelcomplete", AdNetwork::kVideo, "video", {}},
      {"levelfail", AdNetwork::kDisplay, "display", {{"display", kD}, {"mediation", kQ}}},
      {"levelfail",
       AdNetwork::kAudience,
       "audience",
       {{"display", kD}, {"mediation", kQ}, {"audience", kQ}}},
      {"levelfail", AdNetwork::kMediation, "mediation", {{"mediation", kQ}}},
      {"levelfail", AdNetwork::kVideo, "video", {{"mediation", kQ}}},
  };
  // "pause" and any other text are served exactly as "menu".
  for (const char* like_menu : {"menu", "pause", "somewhere else"}) {
    // Three texts with four providers each add twelve rows to the twelve above, so the loop below
    // launches the game twenty-four times.
    cases.push_back({like_menu, AdNetwork::kDisplay, "display", {{"display", kD}}});
    cases.push_back(
        {like_menu, AdNetwork::kAudience, "audience", {{"audience", kQ}, {"display", kD}}});
    cases.push_back({like_menu,
                     AdNetwork::kMediation,
                     "mediation",
                     {{"audience", kQ}, {"mediation", kQ}, {"display", kD}}});
    cases.push_back({like_menu,
                     AdNetwork::kVideo,
                     "video",
                     {{"audience", kQ}, {"mediation", kQ}, {"display", kD}}});
  }
  for (const OrderCase& c : cases) {
    SCOPED_TRACE(std::string(c.placement) + " with " + std::string(sw::AdNetworkName(c.ready)));
    GameConfigs& configs = Launch();
    // The other three providers still fail, as the fixture set them, so the placement has to pass
    // over them wherever they stand in its order.
    Scripted(c.ready).SetFill(AdFill::kReady);
    // The launch has already asked some providers to load, so later checks compare against these
    // counts and not against zero.
    std::map<AdNetwork, int> loads_before;
    for (AdNetwork network : sw::kAdNetworks)
      loads_before[network] = Scripted(network).Loads();

    GameConfigs::ShowAd(c.placement);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], std::pair(std::string(c.shown), std::string(c.placement)));
    EXPECT_TRUE(CardShows());
    std::vector<Reload> expected;
    for (const auto& [provider, delay_s] : c.reloads)
      expected.push_back({provider, delay_s});
    // Sorting removes the order of the requests but keeps duplicates and delays, so a provider
    // asked twice or with the wrong delay still fails the comparison.
    std::sort(expected.begin(), expected.end());
    std::vector<Reload> asked = reloads;
    std::sort(asked.begin(), asked.end());
    EXPECT_EQ(asked, expected);

    // The card holds game time: nothing reloads until the player closes it.
    backend.RunFor(3.0);
    for (AdNetwork network : sw::kAdNetworks)
      EXPECT_EQ(Scripted(network).Loads(), loads_before[network]);
    configs.CloseInterstitial();
    EXPECT_FALSE(CardShows());
    // The delays start to count once the card is closed, and 2.6 s is long enough for both kinds
    // of reload to come due.
    backend.RunFor(2.6);
    for (AdNetwork network : sw::kAdNetworks) {
      // The expected growth is the number of reloads listed for that provider. With display ready
      // at "levelselection", display, mediation and audience each gain one load and video gains
      // none.
      const auto n = std::count_if(expected.begin(), expected.end(), [&](const Reload& r) {
        return r.provider == sw::AdNetworkName(network);
      });
      EXPECT_EQ(Scripted(network).Loads(), loads_before[network] + n) << sw::AdNetworkName(network);
    }
    // The next case launches afresh.
    for (AdNetwork network : sw::kAdNetworks)
      Scripted(network).SetFill(AdFill::kFails);
    // GameConfigs outlives the scene change to the menu, so it is destroyed by hand and a frame is
    // run before the next launch creates another.
    configs.Object().Destroy();
    backend.RunFrames(1);
  }
}

TEST_F(ServicesTest, WithNothingReadyTheMenuAdWaitsForTheVideoPlacementHoweverLong) {
  Launch();
  GameConfigs::ShowAd("menu");
  EXPECT_TRUE(shown.empty());
  EXPECT_FALSE(CardShows());
  // Half a minute passes with nothing ready, to show that the wait does not give up.
  backend.RunFor(30.0);
  EXPECT_TRUE(shown.empty());
  Scripted(AdNetwork::kVideo).SetFill(AdFill::kReady);
  // ShowAd is not called again. The waiting request looks at the video placement at intervals, so
  // one interval and a small margin must be enough to find it ready.
  backend.RunFor(GameConfigs::kVideoPoll_s + 0.02);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], std::pair(std::string("video"), std::string("menu")));
  EXPECT_TRUE(CardShows());
}

TEST_F(ServicesTest, TheCardHoldsGameTimeWhateverScaleTheGameSetsUntilItIsClosed) {
  GameConfigs& configs = Launch();
  Scripted(AdNetwork::kDisplay).SetFill(AdFill::kReady);
  GameConfigs::ShowAd("pause");
  const double held_at = engine.Time().GameTime();
  // The card must hold the clock by some means other than the time scale alone, or this call would
  // set it running again beneath the open card.
  engine.Time().SetTimeScale(1.0f);  // as leaving a level does
  backend.RunFor(2.0);
  EXPECT_EQ(engine.Time().GameTime(), held_at);
  configs.CloseInterstitial();
  backend.RunFor(1.0);
  // The two seconds under the card are not made up afterwards: the clock stands near held_at + 1,
  // not held_at + 3. The tolerance allows for whole frames.
  EXPECT_NEAR(engine.Time().GameTime(), held_at + 1.0, 0.05);
}

TEST_F(ServicesTest, TheAudienceAdGoesFromLoadedToShownToClosedAndIsReplacedByTheReload) {
  GameConfigs& configs = Launch();
  EXPECT_FALSE(configs.isLoaded) << "its launch load failed";
  Scripted(AdNetwork::kAudience).SetFill(AdFill::kLoads);
  // The launch load failed, so a fresh load is asked for by hand once the provider is set to
  // succeed.
  configs.LoadAudienceInterstitial();
  EXPECT_TRUE(configs.isLoaded);
  EXPECT_FALSE(configs.didClose);
  GameConfigs::ShowAd("levelselection");
  // Showing the ad uses it up: isLoaded drops at once, while didClose waits until the card is
  // closed.
  EXPECT_FALSE(configs.isLoaded);
  EXPECT_EQ(Scripted(AdNetwork::kAudience).Shows(), 1);
  configs.CloseInterstitial();
  EXPECT_TRUE(configs.didClose);
  // The requested reload fills the slot again and clears didClose, which readies both flags for
  // the next show.
  backend.RunFor(GameConfigs::kQuickReload_s + 0.05);
  EXPECT_TRUE(configs.isLoaded);
  EXPECT_FALSE(configs.didClose);
  // A valid ad that never reported its load is not shown.
  configs.isLoaded = false;
  // The first show is dropped from the record, so that an empty list below speaks for the second
  // call alone.
  shown.clear();
  GameConfigs::ShowAd("levelselection");
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(Scripted(AdNetwork::kAudience).Shows(), 1);
}

}  // namespace
}  // namespace game::test
