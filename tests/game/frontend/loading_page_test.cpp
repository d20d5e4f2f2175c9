// The loading scene's hand-over, tips, spinner, caption and fade, on a small fixture scene with
// stand-ins for the menu and for a tiny target.

#include "game/frontend/loading_page.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/core/global_variables.h"
#include "game/frontend/load_rotater.h"
#include "game/frontend/scene_flow.h"
#include "platform/backend/headless.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/engine/engine.h"
#include "platform/storage/save_store.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace game {
namespace {

constexpr char kTiny[] = "Tiny";
constexpr float kFrame_s = 1.0f / 60.0f;
// Below 1 on purpose, so a fade that ends at full opacity instead of the card's own alpha is
// noticed.
constexpr float kCardAlpha = 0.8f;

// Builds a small loading scene on a headless engine and records when each scene arrives. Tests
// call Visit with a target and then run frames, measuring time from visit_start_s.
class LoadingPageTest : public testing::Test {
 protected:
  void SetUp() override {
    // The tip counter is static and outlives scenes and engines, so without this reset a test
    // would start at whatever tip the one before it reached.
    LoadingPage::FactNum = 0;
    GlobalVariables::sSceneToBeLoaded = kMenuScene;
    engine.RegisterScene(kLoadingScene, [this](sw::Scene& scene) { BuildLoading(scene); });
    engine.RegisterScene(kMenuScene, [](sw::Scene& scene) { scene.CreateObject("Menu"); });
    engine.RegisterScene(kTiny, [](sw::Scene& scene) { scene.CreateObject("TinyThing"); });
    engine.SetSceneListener([this](const sw::Scene& scene) {
      arrivals.push_back({scene.Name(), engine.Time().UnscaledTime()});
    });
  }
  // The target is a global too; putting the menu back keeps a test's odd target, such as an empty
  // one, from reaching later tests.
  void TearDown() override { GlobalVariables::sSceneToBeLoaded = kMenuScene; }

  // Runs again on each load of the loading scene. The tip is a child of the card and fades with
  // it, while the caption hangs on the canvas beside the card.
  void BuildLoading(sw::Scene& scene) {
    sw::SceneObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<sw::Canvas>();
    sw::SceneObject& caption = scene.CreateObject("Caption", &canvas);
    sw::SceneObject& card = scene.CreateObject("Card", &canvas);
    card.AddComponent<sw::Image>().SetAlpha(kCardAlpha);
    sw::SceneObject& tip = scene.CreateObject("Tip", &card);
    auto& rotater = scene.CreateObject("Spinner").AddComponent<loadRotater>();
    rotater.loadingTxt = &caption.AddComponent<sw::Text>();
    rotater.bg = &card;
    auto& page = scene.CreateObject("LoadingPage").AddComponent<LoadingPage>();
    page.FactText = &tip.AddComponent<sw::Text>();
    page.IsRestMenuAnimation = rest_menu_animation;
  }

  // Loads the loading scene for `target`, as every requester does, and lets it start.
  void Visit(const std::string& target) {
    LoadThroughLoadingScene(engine, target);
    backend.RunFrames(1);
    // Taken after the first frame, once the scene has started, so measured delays do not include
    // the load itself.
    visit_start_s = engine.Time().UnscaledTime();
  }
  // Steps frame by frame so that the run stops right at the switch. The limit ends the loop if the
  // page never leaves.
  void RunUntilLeft(double limit_s) {
    while (engine.ActiveScene().Name() == kLoadingScene &&
           engine.Time().UnscaledTime() - visit_start_s < limit_s)
      backend.RunFrames(1);
  }
  // Dereferences the lookup without a check, so the named object must exist and carry a text. The
  // reference is good only while that scene is loaded.
  const std::string& Text(const char* name) {
    return engine.Find(name)->GetComponent<sw::Text>()->String();
  }
  // Euler angles wrap, so two readings must be compared through a remainder of 360 degrees.
  float SpinnerAngle_deg() { return sw::ToEulerDegrees(engine.Find("Spinner")->Rotation()).z; }

  struct Arrival {
    std::string scene;
    double at_s;
  };
  // Must be declared before the backend, which is built on it and has to be destroyed first.
  sw::Engine engine;
  sw::HeadlessBackend backend{engine, kFrame_s};
  std::vector<Arrival> arrivals;
  double visit_start_s = 0.0;
  // Copied into the page while the scene is built, so set it before calling Visit.
  bool rest_menu_animation = false;
};

TEST_F(LoadingPageTest, ATinyTargetArrivesJustAfterTwoSecondsNotBefore) {
  Visit(kTiny);
  EXPECT_EQ(engine.ActiveScene().Name(), kLoadingScene);
  RunUntilLeft(5.0);
  ASSERT_EQ(engine.ActiveScene().Name(), kTiny);
  ASSERT_EQ(arrivals.back().scene, kTiny);
  const double waited_s = arrivals.back().at_s - visit_start_s;
  EXPECT_GE(waited_s, LoadingPage::kLoadDelay_s);
  // Four frames of slack are 4/60, about 0.07 seconds, for the switch to go through once the delay
  // is over.
  EXPECT_LT(waited_s, LoadingPage::kLoadDelay_s + 4 * kFrame_s);
  EXPECT_EQ(GlobalVariables::sSceneToBeLoaded, kTiny);
}

// Two seconds at 60 frames a second give about 120 frames, hence the lower bound of 110, which
// guards against a loop that ended early and checked next to nothing.
TEST_F(LoadingPageTest, TheSpinnerTurnsThreeDegreesOnEveryFrameUntilTheSwitch) {
  Visit(kTiny);
  int frames = 0;
  for (float before = SpinnerAngle_deg(); engine.ActiveScene().Name() == kLoadingScene; ++frames) {
    backend.RunFrames(1);
    // The spinner is gone with its scene, so its angle must not be read after the switch.
    if (engine.ActiveScene().Name() != kLoadingScene) break;
    const float after = SpinnerAngle_deg();
    // Brings a wrapped step back to its true size: from 359 to 2 degrees is -357, which becomes 3.
    const float turned = std::remainder(after - before, 360.0f);
    ASSERT_NEAR(turned, loadRotater::kTurnPerFrame_deg, 1e-3f) << "frame " << frames;
    before = after;
  }
  EXPECT_GT(frames, 110);
  // Per frame, not per second: frames twice as long turn it as much.
  backend.SetFrameLength(2.0f * kFrame_s);
  Visit(kTiny);
  const float before = SpinnerAngle_deg();
  backend.RunFrames(1);
  EXPECT_NEAR(std::remainder(SpinnerAngle_deg() - before, 360.0f), loadRotater::kTurnPerFrame_deg,
              1e-3f);
}

TEST_F(LoadingPageTest, EachVisitShowsTheNextTipAndTheFourteenthStartsAgain) {
  // An empty target keeps the page from leaving, so the scene can be loaded again and again. Visit
  // is not used here.
  GlobalVariables::sSceneToBeLoaded = "";
  for (int visit = 1; visit <= 14; ++visit) {
    SCOPED_TRACE(visit);
    engine.LoadScene(kLoadingScene);
    backend.RunFrames(1);
    // FactNum counts from 1 and there are 13 tips, so the fourteenth visit shows the first again,
    // at index 0.
    const int expected = visit == 14 ? 1 : visit;
    EXPECT_EQ(LoadingPage::FactNum, expected);
    EXPECT_EQ(Text("Tip"), LoadingPage::Facts[expected - 1]);
  }
  const std::string typographic = "\u2019";
  for (int tip : {3, 6, 8})
    EXPECT_NE(LoadingPage::Facts[tip - 1].find(typographic), std::string::npos) << tip;
  for (const std::string& fact : LoadingPage::Facts)
    EXPECT_EQ(fact.find('\''), std::string::npos) << fact;
  EXPECT_NE(LoadingPage::Facts[0].back(), '.');
}

// The caption gains its second dot at 1.0 seconds, the third at 1.5 and drops back to one at 2.0.
// Samples lie 0.05 seconds, three frames, away from a change, so a frame of rounding cannot flip
// the result.
TEST_F(LoadingPageTest, TheCaptionCountsOneToThreeDotsEveryHalfSecondFromOneSecond) {
  Visit("");
  const std::vector<std::pair<double, std::string>> expected = {
      {0.0, "Loading."},  {0.95, "Loading."},  {1.05, "Loading.."},  {1.55, "Loading..."},
      {2.05, "Loading."}, {2.55, "Loading.."}, {3.05, "Loading..."}, {3.55, "Loading."},
  };
  for (const auto& [at_s, caption] : expected) {
    while (engine.Time().UnscaledTime() - visit_start_s < at_s)
      backend.RunFrames(1);
    EXPECT_EQ(Text("Caption"), caption) << "at " << at_s << " s";
  }
  // Ten more seconds of frames make sure the dots keep starting over instead of piling up.
  for (int frame = 0; frame < 600; ++frame) {
    backend.RunFrames(1);
    ASSERT_LE(Text("Caption").size(), std::string("Loading...").size());
  }
}

// The fade runs from 1 to 3 seconds. Halfway, at 2.0, the card is at 0.5 * 0.8 = 0.4 while the
// tip, with a full alpha of 1, is at 0.5.
TEST_F(LoadingPageTest, TheCardFadesInWithItsTextFromOneSecondOverTwo) {
  Visit("");
  const auto alpha = [this](const char* name) {
    return engine.Find(name)->GetComponent<sw::Graphic>()->Alpha();
  };
  struct Case {
    double at_s;
    float card, tip;
  };
  for (const Case& c :
       {Case{0.0, 0.0f, 0.0f}, Case{0.95, 0.0f, 0.0f}, Case{2.0, 0.5f * kCardAlpha, 0.5f},
        Case{3.05, kCardAlpha, 1.0f}, Case{5.0, kCardAlpha, 1.0f}}) {
    while (engine.Time().UnscaledTime() - visit_start_s < c.at_s)
      backend.RunFrames(1);
    EXPECT_NEAR(alpha("Card"), c.card, 0.02f) << "at " << c.at_s << " s";
    EXPECT_NEAR(alpha("Tip"), c.tip, 0.02f) << "at " << c.at_s << " s";
  }
}

TEST_F(LoadingPageTest, AnEmptyTargetStaysQuietlyOnTheLoadingScreen) {
  // Created before the visit so that messages logged while the scene loads are caught as well.
  sw::LogSink log;
  Visit("");
  backend.RunFor(10.0);
  EXPECT_EQ(engine.ActiveScene().Name(), kLoadingScene);
  for (const sw::LogLine& line : log.Lines())
    EXPECT_LT(line.level, sw::LogLevel::kWarning) << line.text;
}

TEST_F(LoadingPageTest, ATargetThatNamesNoSceneIsLoggedAndTheMenuLoadsInstead) {
  sw::LogSink log;
  Visit("Nowhere");
  RunUntilLeft(5.0);
  EXPECT_EQ(engine.ActiveScene().Name(), kMenuScene);
  // The fallback keeps the same minimum wait as a proper target.
  EXPECT_GE(arrivals.back().at_s - visit_start_s, LoadingPage::kLoadDelay_s);
  bool named = false;
  for (const sw::LogLine& line : log.Lines())
    named |=
        line.level == sw::LogLevel::kError && line.text.find("\"Nowhere\"") != std::string::npos;
  EXPECT_TRUE(named);
}

TEST_F(LoadingPageTest, TheResetFlagIsSavedOnlyWhenTheSceneAsksForIt) {
  // False has to come first: both visits share one store, so a key written by the true case would
  // still be there.
  for (const bool reset : {false, true}) {
    rest_menu_animation = reset;
    Visit("");
    EXPECT_EQ(engine.Store().HasKey("ISFromLoadingPage"), reset);
    // The default of -1 tells a missing key apart from a saved 0.
    EXPECT_EQ(engine.Store().GetInt("ISFromLoadingPage", -1), reset ? 0 : -1);
  }
}

}  // namespace
}  // namespace game
