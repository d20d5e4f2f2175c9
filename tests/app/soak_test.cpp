// The soak: a player who taps, holds, swipes and presses keys at random through the whole game,
// for ten minutes of play per shipped level (two minutes under the sanitizers), starting in that
// level and going wherever the buttons lead (pop-ups, menu, showroom, level map, other levels).
// Progress must stay sound all along: coins never below zero, a level's stars and the unlocked
// counts never fall, and the star total is always the sum of the level keys.

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "app/game_setup.h"
#include "content/scenes/level_library.h"
#include "game/core/global_variables.h"
#include "platform/backend/headless.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/storage/save_store.h"
#include "platform/ui/ui_system.h"

namespace app {
namespace {

using game::GlobalVariables;

constexpr double kPlay_s = STEELWAY_SOAK_MINUTES * 60.0;
constexpr float kFrame_s = 1.0f / 20.0f;
constexpr double kCheckEvery_s = 5.0;
// Keys a player at a keyboard would hit; the back key is fed apart.
constexpr sw::Key kKeys[] = {sw::Key::kW,     sw::Key::kS,     sw::Key::kUp,   sw::Key::kDown,
                             sw::Key::kSpace, sw::Key::kR,     sw::Key::kH,    sw::Key::kA,
                             sw::Key::kD,     sw::Key::kC,     sw::Key::kP,    sw::Key::kL,
                             sw::Key::kLeft,  sw::Key::kRight, sw::Key::kEnter};

// Progress as the store holds it, and what must never fall.
struct Progress {
  std::map<int, int32_t> stars;
  int32_t unlocked_levels = 0;
  int32_t unlocked_trains = 0;
};

Progress Read(const sw::SaveStore& store) {
  Progress p;
  for (int level = 1; level <= GlobalVariables::iTotalLevels; ++level)
    p.stars[level] = store.GetInt(GlobalVariables::sStarsGainedInEachLevel + std::to_string(level));
  p.unlocked_levels = store.GetInt(GlobalVariables::sTotalUnlockedLevels);
  p.unlocked_trains = store.GetInt(GlobalVariables::sTotalTrainsUnlocked);
  return p;
}

void ExpectSound(const sw::SaveStore& store, const Progress& before, const Progress& now,
                 double at_s) {
  SCOPED_TRACE("at " + std::to_string(at_s) + " s of play");
  EXPECT_GE(store.GetInt(GlobalVariables::sTotalCoinsAvaliable), 0);
  int32_t sum = 0;
  for (const auto& [level, stars] : now.stars) {
    EXPECT_GE(stars, before.stars.at(level)) << "level " << level << "'s stars fell";
    EXPECT_LE(stars, 3);
    sum += stars;
  }
  if (store.HasKey(GlobalVariables::sTotalStarsGained)) {
    EXPECT_EQ(store.GetInt(GlobalVariables::sTotalStarsGained), sum);
  }
  EXPECT_GE(now.unlocked_levels, before.unlocked_levels);
  EXPECT_GE(now.unlocked_trains, before.unlocked_trains);
}

// One random act a frame at most: a tap or a hold on a visible control (what a player aims at),
// a touch anywhere, a swipe, a key, the back key.
class RandomPlayer {
 public:
  RandomPlayer(sw::Engine& engine, uint32_t seed) : engine_(&engine), random_(seed) {}

  void Act() {
    sw::Input& input = engine_->GetInput();
    if (held_frames_ > 0) {
      position_ += drift_;
      input.FeedTouch(kTouch, --held_frames_ == 0 ? sw::TouchPhase::kEnded : sw::TouchPhase::kMoved,
                      position_);
      return;
    }
    const int roll = Uniform(0, 99);
    if (roll < 12) {
      Touch(AControl(), Uniform(1, 3), {0.0f, 0.0f});
    } else if (roll < 15) {
      Touch(AControl(), Uniform(10, 60), {0.0f, 0.0f});
    } else if (roll < 18) {
      const sw::Vec2 screen = input.ScreenSize();
      Touch({Real(0.0f, screen.x), Real(0.0f, screen.y)}, Uniform(1, 30),
            {Real(-30.0f, 30.0f), Real(-8.0f, 8.0f)});
    } else if (roll < 22) {
      const sw::Key key = kKeys[Uniform(0, std::size(kKeys) - 1)];
      input.FeedKey(key, true);
      input.FeedKey(key, false);
    } else if (roll == 22) {
      input.FeedBack();
    }
  }

 private:
  static constexpr int kTouch = 7000;

  void Touch(sw::Vec2 at, int frames, sw::Vec2 drift) {
    position_ = at;
    drift_ = drift;
    held_frames_ = frames;
    engine_->GetInput().FeedTouch(kTouch, sw::TouchPhase::kBegan, at);
  }

  sw::Vec2 AControl() {
    std::vector<sw::Vec2> targets;
    for (const sw::UiElement& element : engine_->Ui().Elements()) {
      if (element.visible && element.raycast_target)
        targets.push_back(element.screen_rect.Center());
    }
    if (targets.empty()) return engine_->GetInput().ScreenSize() * 0.5f;
    return targets[Uniform(0, static_cast<int>(targets.size()) - 1)];
  }

  int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }
  float Real(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random_); }

  sw::Engine* engine_;
  std::mt19937 random_;
  int held_frames_ = 0;
  sw::Vec2 position_{0.0f};
  sw::Vec2 drift_{0.0f};
};

class Soak : public ::testing::TestWithParam<int> {};

TEST_P(Soak, RandomPlayKeepsProgressSound) {
  const int level = GetParam();
  sw::Engine engine;
  GameOptions options;
  options.assets_dir = STEELWAY_ASSETS_DIR;
  const auto levels = SetUpGame(engine, options);
  StartGame(engine, *levels, {.level = level, .train = 0, .scene = std::nullopt});
  sw::HeadlessBackend backend(engine, kFrame_s);
  RandomPlayer player(engine, static_cast<uint32_t>(level));

  Progress before = Read(engine.Store());
  double next_check_s = kCheckEvery_s;
  std::map<std::string, int> scenes;
  while (engine.Time().UnscaledTime() < kPlay_s) {
    player.Act();
    backend.RunFrames(1);
    ++scenes[engine.ActiveScene().Name()];
    if (engine.Time().UnscaledTime() < next_check_s) continue;
    next_check_s += kCheckEvery_s;
    const Progress now = Read(engine.Store());
    ExpectSound(engine.Store(), before, now, engine.Time().UnscaledTime());
    if (HasFailure()) return;
    before = now;
  }
  // In half an hour the player gets about: out of the level it started in, through the loading
  // screen, into the front end.
  if (kPlay_s >= 30.0 * 60.0) {
    EXPECT_GE(scenes.size(), 3u);
  }
}

std::vector<int> ShippedLevels() {
  std::vector<int> shipped;
  const sw::LevelLibrary library = sw::LevelLibrary::Load(STEELWAY_ASSETS_DIR);
  for (int level = 1; level <= GlobalVariables::iTotalLevels; ++level) {
    if (library.Find(level)) shipped.push_back(level);
  }
  return shipped;
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, Soak, ::testing::ValuesIn(ShippedLevels()),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

}  // namespace
}  // namespace app
