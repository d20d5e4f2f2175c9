// Every shipped level can be driven within its time limits, on the slowest and on the fastest
// train, by a steady player: throttle set to hold just under the speed limit, braking in time for
// each station and for each signal that still shows red, creeping on when a stop falls short,
// then waiting out the stop (or the signal), and swiping the way each junction expects where the
// route takes the branch. One who also sounds the horn in every horn zone earns three stars; one
// who never does earns two. On the tutorial's level the player does what each hint asks at once.
//
// The horn changes the score, never the drive: the same driver on the same train takes the same
// time with or without it. So every level is driven once on each train, hornless on the slowest
// (where it must still earn two stars) and with the horn on the fastest; the other two pairings
// run on the first level of each world. The autopilot's scenario drives every level to three
// stars on the slowest train too.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "content/hud/stop_distance.h"
#include "content/level/route_geometry.h"
#include "game/core/global_variables.h"
#include "game/gameplay/game_play_manager.h"
#include "game/gameplay/game_timer_handler.h"
#include "game/train/train_break_script.h"
#include "game/train/train_collision_handler.h"
#include "game/train/train_movement_script.h"
#include "game/train/train_signal_controller.h"
#include "platform/core/scene_object.h"
#include "platform/physics/body.h"
#include "platform/physics/collider.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "tests/content/scenes/scenes_fixture.h"

namespace sw::test {
namespace {

using game::eGAME_STATE;
using game::GlobalVariables;

// The margin: a segment may take at most this share of its time limit.
constexpr float kMaxShareOfSegmentTime = 0.8f;
// The braking the driver plans with (the trains brake at about 0.4 m/s^2).
constexpr float kPlannedBraking_mps2 = 0.35f;
constexpr float kCreep_mps = 2.0f;
// Inside an armed stop zone, brake once this close to its middle.
constexpr float kStopWithin_m = 8.0f;
constexpr float kUnderLimit = 2.0f;  // read-out units
// The driver halts this far before a signal that holds.
constexpr float kSignalStandOff_m = 25.0f;

// The speed read-out of a wheel speed, and the wheel speed of a read-out.
float ReadOut(float v_mps) {
  return std::floor(v_mps * v_mps) / 5.0f;
}
float WheelSpeed(float read_out) {
  return std::sqrt(5.0f * read_out);
}

struct SegmentUse {
  float limit_s = 0.0f;
  float used_s = 0.0f;
};

// Where the engine is along the route, to the metre, followed frame by frame.
class EngineOnRoute {
 public:
  explicit EngineOnRoute(const LevelDefinition& level) {
    const RouteGeometry geometry(level.route);
    for (float d = 0.0f; d <= geometry.Length_m(); d += 1.0f)
      route_.push_back(geometry.PoseAt(d).position);
  }

  float Distance_m(const game::TrainMovementScript& train) {
    const Vec3 at = train._EngineRigidBody->Object().Position();
    const size_t from = index_ > 30 ? index_ - 30 : 0;
    const size_t to = std::min(route_.size(), index_ + 60);
    float best = glm::distance(route_[index_], at);
    for (size_t i = from; i < to; ++i) {
      if (const float gap = glm::distance(route_[i], at); gap < best) {
        best = gap;
        index_ = i;
      }
    }
    return static_cast<float>(index_);
  }

 private:
  std::vector<Vec3> route_;  // a point per metre
  size_t index_ = 0;
};

// Drives through the HUD's throttle and the controller's brake flag, as the brake button does.
class SteadyDriver {
 public:
  SteadyDriver(Engine& game, const LevelDefinition& level, bool sounds_horn)
      : game_(game), level_(level), engine_(level), sounds_horn_(sounds_horn) {}

  // One frame of decisions; false once the run is over.
  bool Drive() {
    auto* manager = game::GamePlayManager::Instance.Get();
    auto* train = game::TrainMovementScript::Instance.Get();
    const eGAME_STATE state = GlobalVariables::mGameState;
    if (state == eGAME_STATE::LevelComplete || state == eGAME_STATE::LevelFailed) return false;
    if (!manager || !train || !manager->_gAccelSlider) return true;
    if (FollowHint(*manager, state)) return true;
    if (state == eGAME_STATE::Station) {
      if (!at_station_) RecordStop();
      at_station_ = true;
      return true;
    }
    if (state != eGAME_STATE::GamePlay) return true;
    if (at_station_) {
      at_station_ = false;
      ++station_;
    }
    distance_m_ = engine_.Distance_m(*train);
    // As the horn button does; pressed again later in the zone, it pays nothing more.
    if (sounds_horn_ && InHornZone()) manager->OnHornClick();
    Swipe(*manager);
    const float v = glm::length(train->_WheelRigidBodys.front()->Velocity());
    const StationEvent& next = level_.stations[std::min(station_, level_.stations.size() - 1)];
    const float station_m = 0.5f * (next.at_m + next.ZoneEnd_m()) - distance_m_;
    const float signal_m = NextHoldingSignal_m() - distance_m_;
    const float remaining_m = std::min(station_m, signal_m);
    const auto* engine = train->_scrEngineColliderScript.Get();
    const bool armed = engine && engine->mb_IsStationTriggered;

    float wanted = WheelSpeed(static_cast<float>(train->m_iSpeedLimiterValue));
    wanted = std::min(wanted, std::sqrt(2.0f * kPlannedBraking_mps2 * std::max(0.0f, remaining_m)));
    wanted = std::max(wanted, remaining_m > 0.0f ? kCreep_mps : 0.0f);
    const bool brake = (armed && station_m < kStopWithin_m) || remaining_m < 0.0f ||
                       v > wanted + 1.0f || (signal_m < station_m && signal_m < 2.0f);
    if (!brake && game::TrainMovementScript::InfreezeState) manager->OnAccelSliderClick();
    manager->mb_IsBreak = brake;
    // Under the wanted read-out: the throttle's cap lets the speed rise one above it, and XP is
    // paid only within the limit.
    const float cap = (ReadOut(wanted) - kUnderLimit) / train->_fMaxSpeedOfTrain;
    manager->_gAccelSlider->SetValue(brake ? 0.0f : std::clamp(cap, 0.05f, 1.0f));
    return true;
  }

  const std::vector<SegmentUse>& Segments() const { return segments_; }

 private:
  // Through the commands and the brake button, as the hint's buttons and controls send them.
  bool FollowHint(game::GamePlayManager& manager, eGAME_STATE state) {
    using game::e_INSTRUCTION_STATE;
    if (state == eGAME_STATE::Instruction) {
      manager.OnButtonClick("InsOkButton");
      return true;
    }
    if (state != eGAME_STATE::GamePlay || !game::GamePlayManager::IsInstructionAvlaiable ||
        manager.IsCallPending("SetDelayOnPause"))
      return false;
    switch (GlobalVariables::mInsState) {
      case e_INSTRUCTION_STATE::CameraButton:
        manager.OnButtonClick("CameraButton");
        return true;
      case e_INSTRUCTION_STATE::Accelration:
        manager._gAccelSlider->SetValue(0.6f);
        return true;
      case e_INSTRUCTION_STATE::Break:
        if (SceneObject* brake = game_.Find("Break"))
          brake->GetComponent<game::TrainBreakScript>()->OnPointerDown({});
        return true;
      case e_INSTRUCTION_STATE::NoInstruction:
        return false;
      default:
        manager.OnButtonClick("InsOkButton");
        return true;
    }
  }

  void RecordStop() {
    const auto* timer = game::GameTimerHandler::Instance.Get();
    const float limit = static_cast<float>(level_.level_data.mf_TimeInSec[station_]);
    segments_.push_back({limit, timer ? limit - timer->mf_LevelCompleteTimer : limit});
  }

  // Where the next signal that still shows red stands, or far beyond the route. A signal holds
  // until it turns green, which switches its exit volume off.
  float NextHoldingSignal_m() {
    if (signals_.empty()) {
      for (size_t i = 0; i < level_.signals.size(); ++i) {
        const SceneObject* alert = game_.Find("Signal_" + std::to_string(i + 1));
        alert = alert ? alert->FindChild("SignalAlert") : nullptr;
        signals_.emplace_back(alert ? alert->GetComponent<game::TrainSignalController>() : nullptr);
      }
    }
    for (size_t i = 0; i < level_.signals.size(); ++i) {
      const float halt_m = level_.signals[i].at_m - kSignalStandOff_m;
      const game::TrainSignalController* signal = signals_[i].Get();
      const Collider* exit = signal ? signal->_trainAlertExitCollider.Get() : nullptr;
      if (halt_m > distance_m_ - 5.0f && exit && exit->Enabled()) return halt_m;
    }
    return 1e9f;
  }

  // Holds the direction slider over the way the armed junction expects, where the route takes
  // the branch; lets go everywhere else.
  void Swipe(game::GamePlayManager& manager) {
    float value = 0.0f;
    for (const JunctionEvent& junction : level_.junctions) {
      if (junction.must_switch && manager.PathChanger_obj && distance_m_ >= junction.ArmAt_m() &&
          distance_m_ < junction.at_m)
        value = junction.ExpectedSwipe() == Side::kRight ? 1.0f : -1.0f;
    }
    if (sw::Slider* slider = manager._gDirectionChangeSlider.Get()) slider->SetValue(value);
  }

  bool InHornZone() const {
    return std::any_of(level_.horn_zones.begin(), level_.horn_zones.end(),
                       [this](const HornZoneEvent& zone) {
                         return distance_m_ >= zone.at_m && distance_m_ < zone.End_m();
                       });
  }

  Engine& game_;
  const LevelDefinition& level_;
  EngineOnRoute engine_;
  bool sounds_horn_;
  std::vector<Ref<game::TrainSignalController>> signals_;
  float distance_m_ = 0.0f;
  size_t station_ = 0;
  bool at_station_ = false;
  std::vector<SegmentUse> segments_;
};

// A level and the train it is driven on.
using LevelOnTrain = std::tuple<int, int>;

constexpr int kSlowestTrain = 0;
constexpr int kFastestTrain = 9;
constexpr int kFirstLevelOfEachWorld[] = {1, 2, 21, 31, 41};

// Every shipped level on `every_level`, and the first level of each world on `first_levels` too;
// every level on both when STEELWAY_DRIVE_EVERY_PAIRING is set, as scripts/level_times.py does
// to tune the levels from every driver's times and XP.
std::vector<LevelOnTrain> Drives(int every_level, int first_levels) {
  const bool every_pairing = std::getenv("STEELWAY_DRIVE_EVERY_PAIRING") != nullptr;
  std::vector<LevelOnTrain> drives;
  for (int number : ShippedLevelNumbers()) {
    drives.emplace_back(number, every_level);
    if (every_pairing ||
        std::find(std::begin(kFirstLevelOfEachWorld), std::end(kFirstLevelOfEachWorld), number) !=
            std::end(kFirstLevelOfEachWorld))
      drives.emplace_back(number, first_levels);
  }
  return drives;
}

std::string DriveName(const ::testing::TestParamInfo<LevelOnTrain>& info) {
  return "Level" + std::to_string(std::get<0>(info.param)) + "Train" +
         std::to_string(std::get<1>(info.param));
}

class LevelDriveTest : public ThemeSceneFixture,
                       public ::testing::WithParamInterface<LevelOnTrain> {
 protected:
  // Drives the level to its end; the stars earned.
  int Drive(bool sounds_horn) {
    const auto [number, train] = GetParam();
    const LevelDefinition& level = *ShippedLevels().Find(number);
    GlobalVariables::i_CurrentTrainSelected = train;
    LoadLevel(number);
    SteadyDriver driver(engine, level, sounds_horn);
    float budget_s = 10.0f;
    for (int segment_s : level.level_data.mf_TimeInSec)
      budget_s += static_cast<float>(segment_s) + 10.0f;
    for (float run_s = 0.0f; run_s < budget_s && driver.Drive(); run_s += backend.FrameLength())
      backend.RunFrames(1);

    EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::LevelComplete);
    EXPECT_EQ(driver.Segments().size(), level.stations.size());
    for (size_t i = 0; i < driver.Segments().size(); ++i) {
      const SegmentUse& use = driver.Segments()[i];
      std::printf("level %d, train %d, segment %zu: %.1f s of %.0f s\n", number, train, i,
                  use.used_s, use.limit_s);
      EXPECT_LE(use.used_s, kMaxShareOfSegmentTime * use.limit_s) << "segment " << i;
    }
    const auto* manager = game::GamePlayManager::Instance.Get();
    if (!manager) {
      ADD_FAILURE() << "no gameplay controller";
      return 0;
    }
    std::printf("level %d, train %d, %s: %d XP, three stars at %d\n", number, train,
                sounds_horn ? "horn" : "no horn", manager->mi_XPPoint,
                level.level_data._iMaximumXPToGainForRewards);
    return manager->unlockedStars;
  }
};

class HornDriveTest : public LevelDriveTest {};

TEST_P(HornDriveTest, SteadyDriverWhoSoundsTheHornServesEveryStationInTimeForThreeStars) {
  EXPECT_EQ(Drive(true), 3);
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, HornDriveTest,
                         ::testing::ValuesIn(Drives(kFastestTrain, kSlowestTrain)), DriveName);

// The fastest train spends less of the run at paying speeds, so on the long levels a driver
// who ignores the horn falls to one star on it; on the slowest he keeps two.
class HornlessDriveTest : public LevelDriveTest {};

TEST_P(HornlessDriveTest, SteadyDriverWhoNeverSoundsTheHornEarnsTwoStarsAtMost) {
  const int stars = Drive(false);
  EXPECT_LT(stars, 3);
  if (std::get<1>(GetParam()) == kSlowestTrain) {
    EXPECT_EQ(stars, 2);
  }
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, HornlessDriveTest,
                         ::testing::ValuesIn(Drives(kSlowestTrain, kFastestTrain)), DriveName);

// Full throttle on the HUD's slider, every hint dismissed at once, the brake never touched.
// Returns once the run is over or `budget_s` has passed; `on_frame` sees every frame.
template <typename OnFrame>
void DriveFlatOut(ThemeSceneFixture& f, float budget_s, OnFrame on_frame) {
  for (float t = 0.0f; t < budget_s; t += f.backend.FrameLength()) {
    f.backend.RunFrames(1);
    auto* manager = game::GamePlayManager::Instance.Get();
    auto* train = game::TrainMovementScript::Instance.Get();
    if (!manager || !train || !manager->_gAccelSlider) continue;
    const eGAME_STATE state = GlobalVariables::mGameState;
    if (state == eGAME_STATE::LevelComplete || state == eGAME_STATE::LevelFailed) return;
    if (state == eGAME_STATE::Instruction) manager->OnButtonClick("InsOkButton");
    manager->_gAccelSlider->SetValue(1.0f);
    on_frame(*manager, *train);
  }
}

// A player who opens the throttle once and never brakes earns nothing: the train runs through
// its first stop zone, which switches off behind it, and into the buffer stop beyond. The
// scenarios play this on every level with the first train; the fastest, which overruns
// hardest, is checked here.
class FlatOutTest : public ThemeSceneFixture,
                    public ::testing::WithParamInterface<std::tuple<int, int>> {};

TEST_P(FlatOutTest, NoStationIsServedAndTheTrainCrashesIntoTheBufferStop) {
  const auto [number, train] = GetParam();
  const LevelDefinition& level = *ShippedLevels().Find(number);
  GlobalVariables::i_CurrentTrainSelected = train;
  LoadLevel(number);
  bool served = false;
  DriveFlatOut(*this, static_cast<float>(level.level_data.mf_TimeInSec.front()) + 20.0f,
               [&](game::GamePlayManager&, game::TrainMovementScript&) {
                 served = served || GlobalVariables::mGameState == eGAME_STATE::Station;
               });
  EXPECT_FALSE(served);
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::LevelFailed);
  const auto* manager = game::GamePlayManager::Instance.Get();
  EXPECT_TRUE(manager && manager->mb_isCrashed);
}

INSTANTIATE_TEST_SUITE_P(EveryLevelFile, FlatOutTest,
                         ::testing::Combine(::testing::ValuesIn(ShippedLevelNumbers()),
                                            ::testing::Values(kFastestTrain)));

// Flat out towards the first stop, then the brake held from `brake_before_middle_m` before the
// middle of its 50 m zone (negative: past it). The cheapest train stops in about 26 m from its
// top speed of 40, so braked 10 m before the zone's end it halts between the zone and the buffer.
struct StopCase {
  const char* name;
  float brake_before_middle_m;
  bool served;
  const char* said_last;  // the stop read-out, when the train is at rest
};

class FirstStopTest : public ThemeSceneFixture, public ::testing::WithParamInterface<StopCase> {};

TEST_P(FirstStopTest, OnlyATrainBrakedIntoTheZoneIsServed) {
  const StopCase& c = GetParam();
  const LevelDefinition& level = *ShippedLevels().Find(2);
  const StationEvent& first = level.stations.front();
  const float middle_m = 0.5f * (first.at_m + first.ZoneEnd_m());
  GlobalVariables::i_CurrentTrainSelected = 0;
  LoadLevel(2);
  EngineOnRoute on_route(level);
  bool served = false;
  float braked_at_speed = 0.0f;
  // What the stop read-out said, each change once.
  std::vector<std::string> said;
  DriveFlatOut(*this, 150.0f, [&](game::GamePlayManager& manager, game::TrainMovementScript& t) {
    const SceneObject* readout = engine.Find(kStopDistanceText);
    const std::string text = readout ? readout->GetComponent<Text>()->String() : "none";
    const bool driving = GlobalVariables::mGameState == eGAME_STATE::GamePlay;
    if (!served && driving && (said.empty() || said.back() != text)) said.push_back(text);
    if (GlobalVariables::mGameState == eGAME_STATE::Station) served = true;
    if (served || on_route.Distance_m(t) < middle_m - c.brake_before_middle_m) return;
    if (!manager.mb_IsBreak) braked_at_speed = t.m_fTrainSpeed;
    manager.mb_IsBreak = true;
  });
  EXPECT_EQ(served, c.served);
  EXPECT_GE(braked_at_speed, 38.0f) << "it arrives at speed";
  const auto* manager = game::GamePlayManager::Instance.Get();
  ASSERT_TRUE(manager && !manager->_StationTrigger.empty());
  // Served or overrun, the zone is off for the rest of the level.
  EXPECT_FALSE(manager->_StationTrigger.front()->Enabled());
  if (!c.served) {
    EXPECT_FALSE(game::GamePlayManager::Instance->mb_isCrashed) << "it stops short of the buffer";
  }
  // The read-out counts the way down to the marker, from its first showing, 400 m out.
  ASSERT_GE(said.size(), 3u);
  EXPECT_EQ(said[1], "STOP 400 m");
  EXPECT_EQ(said.back(), c.said_last);
  for (size_t i = 2; i + 1 < said.size(); ++i) {
    SCOPED_TRACE(said[i]);
    EXPECT_EQ(said[i].rfind("STOP ", 0), 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(Level2, FirstStopTest,
                         ::testing::Values(StopCase{"BrakedInTime", 26.0f, true, "STOP HERE"},
                                           StopCase{"BrakedTooLate", -15.0f, false, "STOP MISSED"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sw::test
