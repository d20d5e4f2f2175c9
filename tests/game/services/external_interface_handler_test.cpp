// The service gateway: one persistent object for every scene, exit refused in the play area and
// while the front end is busy, scores read and never submitted, and the more-games page opened
// only from an https:// setting.

#include "game/services/external_interface_handler.h"
#include "game/core/global_variables.h"
#include "game/gameplay/game_play_manager.h"
#include "platform/core/log.h"
#include "services_fixture.h"

namespace game::test {
namespace {

ExternalInterfaceHandler& Gateway(sw::Engine& engine) {
  return ExternalInterfaceHandler::Instance(engine);
}

// Kind and data vary from test to test; the null pointer and the two None states are fixed, so a
// test's outcome rests on the button kind, the text and the global state it has set.
void Request(sw::Engine& engine, eBUTTON_CALL_STATE kind, std::string data = "") {
  Gateway(engine).OnExternalCallFromGame(kind, std::move(data), nullptr, eACHIEVEMENTS_STATE::None,
                                         eADS_STATE::None);
}

class GatewayTest : public ServicesTest {
 protected:
  // The menu state and the play-area flag are static and outlive the engine of a test. The exit
  // test ends with InPlayArea true, which would make a later exit request be refused, so both go
  // back to their idle values here.
  void TearDown() override {
    ServicesTest::TearDown();
    GlobalVariables::mMenuState = eMENU_STATE::Menu;
    GamePlayManager::InPlayArea = false;
  }
};

TEST_F(GatewayTest, ScreensInDifferentScenesShareOneGatewayObject) {
  Launch();
  ExternalInterfaceHandler* from_menu = &Gateway(engine);
  engine.LoadScene(kLoadingScene);
  // The scene change needs frames to take effect; the comparison below must run with the loading
  // scene in place.
  backend.RunFrames(2);
  EXPECT_EQ(&Gateway(engine), from_menu);
  // Equal addresses alone would not rule out a second gateway, so both scenes are searched by name
  // as well.
  EXPECT_EQ(engine.PersistentScene().FindAll("ExternalInterfaceHandler").size(), 1u);
  EXPECT_TRUE(engine.ActiveScene().FindAll("ExternalInterfaceHandler").empty());
}

TEST_F(GatewayTest, ExitQuitsOnlyOutsideThePlayAreaAndWhenTheFrontEndIsNotBusy) {
  struct Case {
    eMENU_STATE menu;
    bool in_play_area;
    bool quits;
  };
  // TrainSelection still lets the game quit, while LevelSelection counts as busy. The last case
  // pairs the permitted Menu state with the play area, so that flag alone is the cause of the
  // refusal.
  for (const Case& c :
       {Case{eMENU_STATE::Menu, false, true}, Case{eMENU_STATE::TrainSelection, false, true},
        Case{eMENU_STATE::LevelSelection, false, false}, Case{eMENU_STATE::Menu, true, false}}) {
    SCOPED_TRACE(std::string(EnumName(c.menu)) + (c.in_play_area ? " in the play area" : ""));
    // A new engine for each case keeps the quit requested by the first two from being read in the
    // last two.
    sw::Engine engine;
    GlobalVariables::mMenuState = c.menu;
    GamePlayManager::InPlayArea = c.in_play_area;
    Request(engine, eBUTTON_CALL_STATE::Exit);
    EXPECT_EQ(engine.Platform().QuitRequested(), c.quits);
    // The requested kind is recorded even when the exit is refused.
    EXPECT_EQ(Gateway(engine).mButtonState, eBUTTON_CALL_STATE::Exit);
  }
}

TEST_F(GatewayTest, SubmitScoreLogsWhatItReadAndSubmitsNothing) {
  struct Case {
    const char* text;
    const char* logged;
  };
  // The texts cover empty input, trailing letters, a leading space and a number of twenty digits,
  // too large for 64 bits. A negative number is accepted as a score.
  for (const Case& c : {Case{"", "score text \"\" is not a whole number; nothing submitted"},
                        Case{"12x", "score text \"12x\" is not a whole number"},
                        Case{" 7", "score text \" 7\" is not a whole number"},
                        Case{"99999999999999999999", "is not a whole number"},
                        Case{"-42", "score -42 read; no games service, nothing submitted"}}) {
    SCOPED_TRACE(c.text);
    sw::Engine engine;
    sw::LogSink log;
    Request(engine, eBUTTON_CALL_STATE::SubmitScore, c.text);
    EXPECT_TRUE(log.Contains(c.logged));
    // The raw text is kept in _status whether or not it parsed.
    EXPECT_EQ(Gateway(engine)._status, c.text);
    EXPECT_TRUE(engine.Platform().OpenedUrls().empty());
    EXPECT_FALSE(engine.Platform().QuitRequested());
  }
}

TEST_F(GatewayTest, MoreGamesOpensOnlyAnHttpsPageAndSaysWhyNot) {
  struct Case {
    const char* url;
    bool opens;
    const char* logged;
  };
  for (const Case& c :
       {Case{"https://steelway.example/more", true, "opening the more-games page"},
        Case{"", false, "no more-games page is set; nothing opened"},
        Case{"http://steelway.example/more", false, "is not an https:// address; nothing opened"},
        Case{"file:///etc/passwd", false, "is not an https:// address"}}) {
    SCOPED_TRACE(c.url);
    sw::ServiceSettings settings;
    settings.more_games_url = c.url;
    engine.Platform().SetSettings(settings);
    GameConfigs& configs = Launch();
    sw::LogSink log;
    // One engine serves all four cases, so the page opened by the first stays in the list. The
    // check is therefore on growth: 0 to 1 in the first case, 1 to 1 in the others.
    const size_t opened = engine.Platform().OpenedUrls().size();
    Request(engine, eBUTTON_CALL_STATE::MoreGames);
    EXPECT_EQ(engine.Platform().OpenedUrls().size(), opened + (c.opens ? 1 : 0));
    EXPECT_TRUE(log.Contains(c.logged));
    // The configuration object is destroyed and a frame run, so that the next Launch starts with
    // its own.
    configs.Object().Destroy();
    backend.RunFrames(1);
  }
}

TEST_F(GatewayTest, PlaceholderKindsAreAcceptedAndDoNothing) {
  Launch();
  // The value 77 is cast to a kind outside those listed here, and it too must be recorded without
  // any effect.
  for (eBUTTON_CALL_STATE kind :
       {eBUTTON_CALL_STATE::None, eBUTTON_CALL_STATE::SignIn, eBUTTON_CALL_STATE::ShareIt,
        eBUTTON_CALL_STATE::ShowLeaderboard, eBUTTON_CALL_STATE::SubmitAchievement,
        eBUTTON_CALL_STATE::Rateit, eBUTTON_CALL_STATE::ShowFullScreenAds,
        eBUTTON_CALL_STATE::ShowPopUpAds, static_cast<eBUTTON_CALL_STATE>(77)}) {
    Request(engine, kind, "5");
    EXPECT_EQ(Gateway(engine).mButtonState, kind);
  }
  EXPECT_TRUE(engine.Platform().OpenedUrls().empty());
  EXPECT_FALSE(engine.Platform().QuitRequested());
  // Launch emptied this list, so an ad shown by either of the two ad kinds would appear in it.
  EXPECT_TRUE(shown.empty());
}

}  // namespace
}  // namespace game::test
