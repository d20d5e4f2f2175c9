/*
 * Lets a test run gameplay code frame by frame against a scene shaped by a LevelSpec. The
 * constructor registers a builder for the theme scene, SetUp resets the static game state and
 * hooks in the recorders, and StartLevel stores the spec, loads the scene through the builder and
 * runs one frame. Drive then ends the opening phase, so it needs StartLevel first, as do the
 * accessors that read the static instances. TearDown unhooks the recorders again.
 */
#pragma once
// A small gameplay scene built in code: the HUD and pop-ups by name, one level root with its
// level data, stations (trigger, blocker, passengers) and spawn point, an inactive train model
// with door points, the level enabler, the sound controller, and the gameplay controller. The
// fixture records sounds, ad requests, service requests and save-store writes.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/audio/sound_controller.h"
#include "game/camera/camera_smooth_follow_with_rotation.h"
#include "game/camera/smooth_follow_cs.h"
#include "game/core/global_variables.h"
#include "game/frontend/level_selection_handler.h"
#include "game/gameplay/character_anim_selector.h"
#include "game/gameplay/game_play_manager.h"
#include "game/gameplay/game_timer_handler.h"
#include "game/gameplay/level_data.h"
#include "game/gameplay/level_enabler.h"
#include "game/services/external_interface_handler.h"
#include "game/services/game_configs.h"
#include "game/train/train_movement_script.h"
#include "platform/audio/audio_system.h"
#include "platform/backend/headless.h"
#include "platform/core/scene.h"
#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "platform/storage/memory_store.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace game::test {

// A memory store that also lists its write transactions in order, each as the keys it wrote:
// a single set is a transaction of one key.
class RecordingStore : public sw::MemoryStore {
 public:
  // The key is logged before the value goes to the base store, so a test can check the order of
  // the writes as well as what was stored.
  void SetInt(std::string_view key, int32_t value) override {
    transactions.push_back({std::string(key)});
    MemoryStore::SetInt(key, value);
  }
  void SetString(std::string_view key, std::string_view value) override {
    transactions.push_back({std::string(key)});
    MemoryStore::SetString(key, value);
  }
  // The whole batch becomes one list, which lets a test tell keys saved together from keys saved
  // one after another: a batch of two adds one list of two, while two SetInt calls add two lists
  // of one.
  void SetAll(const sw::SaveEntries& entries) override {
    std::vector<std::string>& keys = transactions.emplace_back();
    for (const auto& entry : entries)
      keys.push_back(entry.first);
    MemoryStore::SetAll(entries);
  }
  std::vector<std::vector<std::string>> transactions;
};

// One call of the service hook, without the achievement slot that the hook also receives.
struct ServiceRequest {
  eBUTTON_CALL_STATE kind;
  eADS_STATE ads;
  std::string data;
};

// The defaults give a level with one stop and 90 seconds. Tests name only the fields they change,
// and designated initializers must keep the order in which the fields are declared here.
struct LevelSpec {
  int32_t level = 3;
  int32_t stops = 1;
  // Goes into the level data as it stands. Nothing here ties its length to `stops`, so a test that
  // raises one sets the other itself.
  std::vector<int32_t> segment_times{90};
  int32_t max_rewards = 100;
  int32_t max_xp = 1000;
  int32_t passengers_per_side = 0;
  // Door points beside the train model, which sits at the origin; they travel with the spawned
  // copy.
  std::vector<sw::Vec3> left_door_points{{-2.0f, 0.0f, 4.0f}, {-2.0f, 0.0f, -4.0f}};
  std::vector<sw::Vec3> right_door_points{{2.0f, 0.0f, 4.0f}};
  sw::Vec3 train_pos{0.0f};
  bool with_camera = false;
};

constexpr char kTheme[] = "Daytheme";
// Build gives these same two colours to the timer and to the gameplay manager, so tests can
// compare for exact equality.
constexpr sw::Vec4 kNormalColor{1.0f, 1.0f, 1.0f, 1.0f};
constexpr sw::Vec4 kWarningColor{1.0f, 0.2f, 0.2f, 1.0f};

class GameplayTest : public ::testing::Test {
 protected:
  GameplayTest() {
    auto store = std::make_unique<RecordingStore>();
    // The raw pointer is taken before ownership moves to the engine. It does not own the store and
    // is good only while the engine keeps it.
    store_ = store.get();
    engine.SetStore(std::move(store));
    // The builder reads spec_ when the scene loads, not when it is registered, so a spec stored
    // later still takes effect.
    engine.RegisterScene(kTheme, [this](sw::Scene& scene) { Build(scene); });
  }

  void SetUp() override {
    // These are statics that outlive a single test, so without the reset a case would start from
    // whatever the one before it left behind.
    GlobalVariables::mGameState = eGAME_STATE::InitialDelay;
    GlobalVariables::mCameraMode = e_CAMERA_MODE::FreeHandView;
    GlobalVariables::mInsState = e_INSTRUCTION_STATE::NoInstruction;
    GlobalVariables::mInsSubState = e_INSTRUCTION_STATE::CameraFreeHandMode;
    GlobalVariables::sSceneToBeLoaded = "MenuScene";
    GlobalVariables::iCurrentLevel = 1;
    GlobalVariables::iNextLevelToUnlock = 0;
    GlobalVariables::i_CurrentTrainSelected = 0;
    GamePlayManager::IsInstructionAvlaiable = false;
    GamePlayManager::goingSlow = GamePlayManager::goingSpeed = GamePlayManager::crowdSnd = false;
    TrainMovementScript::InfreezeState = false;
    LevelSelectionHandler::PlayingTheme = kTheme;
    SoundController::OnSoundOperation = [this](std::string_view op) { sounds.emplace_back(op); };
    GameConfigs::OnAdRequested = [this](std::string_view placement) {
      ads.emplace_back(placement);
    };
    ExternalInterfaceHandler::OnServiceRequest = [this](eBUTTON_CALL_STATE kind, eADS_STATE ad,
                                                        eACHIEVEMENTS_STATE, std::string data) {
      services.push_back({kind, ad, std::move(data)});
    };
  }

  void TearDown() override {
    // The hooks are static but capture this fixture, so they must be cleared before it is
    // destroyed.
    SoundController::OnSoundOperation = nullptr;
    GameConfigs::OnAdRequested = nullptr;
    ExternalInterfaceHandler::OnServiceRequest = nullptr;
    engine.Time().SetTimeScale(1.0f);
  }

  // Builds the theme scene for `spec` and runs its first frame (start hooks included).
  void StartLevel(LevelSpec spec = {}) {
    // Has to come before the load, because Build reads the spec. The current level is set from the
    // same spec so that it agrees with the name of the level root.
    spec_ = std::move(spec);
    GlobalVariables::iCurrentLevel = spec_.level;
    engine.LoadSceneNow(kTheme);
    backend.RunFrames(1);
    // Drops the sounds made while loading and in the first frame, so tests count only what
    // follows. Recorded ads, service requests and store writes are kept.
    sounds.clear();
  }

  // The opening tour is over: driving, with the train set to `speed` under `limit`.
  void Drive(float speed = 0.0f, int32_t limit = 40) {
    gm().StartGamePlayAfterInitialCameraPos();
    // Set after the tour has ended, so the values passed in are the ones in force on return.
    SetSpeed(speed, limit);
  }

  // Writes the train's fields directly, without moving the throttle slider.
  void SetSpeed(float speed, int32_t limit = 40) {
    train().m_fTrainSpeed = speed;
    train().m_iSpeedLimiterValue = limit;
  }

  GamePlayManager& gm() { return *GamePlayManager::Instance; }
  TrainMovementScript& train() { return *TrainMovementScript::Instance; }
  GameTimerHandler& timer() { return *GameTimerHandler::Instance; }
  // Tries Find first, which passes over objects under an inactive root, then falls back to
  // FindAll, which returns those too. With several matches the first one is taken, and a name that
  // matches nothing is reported as a failure.
  sw::SceneObject& Named(const std::string& name) {
    sw::SceneObject* found = engine.Find(name);
    if (!found) {
      auto all = engine.ActiveScene().FindAll(name);
      found = all.empty() ? nullptr : all.front();
    }
    EXPECT_NE(found, nullptr) << name;
    return *found;
  }
  sw::Text& TextOf(const std::string& name) { return *Named(name).GetComponent<sw::Text>(); }
  // Reads the component's own enabled flag, which says nothing about whether the object or its
  // parents are active. CanvasShown works the same way.
  bool ImageShown(const std::string& name) {
    return Named(name).GetComponent<sw::Image>()->Enabled();
  }
  bool CanvasShown(const std::string& name) {
    return Named(name).GetComponent<sw::Canvas>()->Enabled();
  }
  sw::Slider& SliderOf(const std::string& name) { return *Named(name).GetComponent<sw::Slider>(); }
  sw::SaveStore& Store() { return engine.Store(); }
  std::vector<std::vector<std::string>>& StoreWrites() { return store_->transactions; }

  // Must stay declared ahead of the backend, which is built with a reference to it. Members are
  // destroyed in reverse order, so the backend also goes first.
  sw::Engine engine;
  sw::HeadlessBackend backend{engine};
  std::vector<std::string> sounds;
  std::vector<std::string> ads;
  std::vector<ServiceRequest> services;

 private:
  // Runs inside the scene load, before the first frame. Objects are made before whatever points to
  // them: the enabler before the level root it lists, and the train model before the manager that
  // holds it.
  void Build(sw::Scene& scene) {
    auto make = [&scene](std::string name, sw::SceneObject* parent = nullptr) -> sw::SceneObject& {
      return scene.CreateObject(std::move(name), parent);
    };

    sw::SceneObject& enabler_object = make("LevelManager");
    auto& enabler = enabler_object.AddComponent<LevelEnabler>();
    sw::SceneObject& camera_manager = make("CameraManager");
    // The rotating camera is there only on request, while the plain follow camera is always added.
    if (spec_.with_camera) camera_manager.AddComponent<CameraSmoothFollowWithRotation>();
    camera_manager.AddComponent<SmoothFollowCs>();
    enabler.Camera_manager = &camera_manager;
    make("SoundController").AddComponent<SoundController>();

    sw::SceneObject& hud = make("GamePlayUICanvas");
    hud.AddComponent<sw::Canvas>();
    auto& throttle = make("Accelerometer", &hud).AddComponent<sw::Slider>();
    throttle.SetRange(-1.0f, 3.0f);
    throttle.SetValue(0.0f);
    make("DirectionChangeSlider", &hud).AddComponent<sw::Slider>().SetRange(-1.0f, 1.0f);
    sw::SceneObject& warning = make("WarningText", &hud);
    warning.AddComponent<sw::RectTransform>();
    warning.AddComponent<sw::Text>();
    for (const char* name : {"SpeedText", "MaxSpeedText", "XPGained"})
      make(name, &hud).AddComponent<sw::Text>();
    make("Sound", &hud).AddComponent<sw::Image>();
    // These start disabled, whereas the LC_ stars of the pop-up below keep the component's
    // default.
    for (const char* name : {"Star1", "Star2", "Star3"})
      make(name, &hud).AddComponent<sw::Image>().SetEnabled(false);
    sw::SceneObject& timer_object = make("TimerText", &hud);
    timer_object.AddComponent<sw::Text>();
    auto& timer_handler = timer_object.AddComponent<GameTimerHandler>();
    timer_handler.BaseColor = kNormalColor;
    timer_handler.AlertColor = kWarningColor;

    sw::SceneObject& complete = make("LevelComplete");
    complete.AddComponent<sw::Canvas>();
    for (const char* name : {"LC_Star1", "LC_Star2", "LC_Star3"})
      make(name, &complete).AddComponent<sw::Image>();
    // The texts start with a visible string, so a test can tell one the game has written from one
    // it left alone.
    for (const char* name :
         {"LC_XP1", "LC_XP2", "LC_XP3", "LC_XPEarned", "LC_RewardEarned", "LC_LevleNo"})
      make(name, &complete).AddComponent<sw::Text>("scene text");
    sw::SceneObject& failed = make("LevelFailed");
    failed.AddComponent<sw::Canvas>();
    make("LF_LevelNo", &failed).AddComponent<sw::Text>();
    make("LF_Title", &failed).AddComponent<sw::Text>();
    sw::SceneObject& pause = make("PausePopUp");
    pause.AddComponent<sw::Canvas>();
    make("CurrentLevel", &pause).AddComponent<sw::Text>();

    // The level root, with what the controller and the stations need.
    sw::SceneObject& root = make("Level" + std::to_string(spec_.level));
    enabler.levels_all.push_back(&root);
    make("TrainPos", &root).SetPosition(spec_.train_pos);
    auto& data = make("LevelData", &root).AddComponent<LevelData>();
    data.mi_Level = spec_.level;
    data.mi_NoOfStops = spec_.stops;
    data.mf_TimeInSec = spec_.segment_times;
    data._iMaximumRewards = spec_.max_rewards;
    data._iMaximumXPToGainForRewards = spec_.max_xp;

    sw::SceneObject& model = make("TrainModel");
    // Switched off before the script is added, so the script never joins an active object. The
    // model serves as the pattern for the spawned copy.
    model.SetActive(false);
    auto& movement = model.AddComponent<TrainMovementScript>();
    for (size_t i = 0; i < spec_.left_door_points.size(); ++i) {
      sw::SceneObject& point = make("DoorPointL" + std::to_string(i), &model);
      point.SetPosition(spec_.left_door_points[i]);
      movement._LeftSideDoorPoints.push_back(&point);
    }
    for (size_t i = 0; i < spec_.right_door_points.size(); ++i) {
      sw::SceneObject& point = make("DoorPointR" + std::to_string(i), &model);
      point.SetPosition(spec_.right_door_points[i]);
      movement._RightSideDoorPoints.push_back(&point);
    }

    auto& manager = make("GamePlayManager").AddComponent<GamePlayManager>();
    // The only train sits at index 0, which matches the selection that SetUp resets to 0.
    manager._DiffTrains.push_back(&model);
    manager._cColorForNormalText = kNormalColor;
    manager._cColorForWaringText = kWarningColor;
    // Each stop adds one entry to the trigger, blocker and character lists, so the same index
    // means the same station in all three. The character entry is added even when it holds no
    // passengers, which keeps the lists equally long.
    for (int32_t stop = 0; stop < spec_.stops; ++stop) {
      const std::string n = std::to_string(stop);
      sw::SceneObject& station = make("Station" + n, &root);
      auto& trigger = make("StationTrigger" + n, &station)
                          .AddComponent<sw::Collider>(sw::Vec3(4.0f), sw::Vec3(0.0f), true);
      manager._StationTrigger.push_back(&trigger);
      manager._StationRoadBlocker.push_back(&make("RoadBlocker" + n, &root));
      StationCharacters characters;
      // Passengers stand 6 units to either side of the origin and 3 apart along z, so index 2 is
      // at z 6. Only those on the left carry the animation component, which gives tests passengers
      // with and without it.
      for (int32_t i = 0; i < spec_.passengers_per_side; ++i) {
        const std::string suffix = n + "_" + std::to_string(i);
        sw::SceneObject& left = make("PassengerL" + suffix, &root);
        left.SetPosition({-6.0f, 0.0f, 3.0f * static_cast<float>(i)});
        left.AddComponent<CharacterAnimSelector>().run = true;
        characters._characterInStationLeftSide.push_back(&left);
        sw::SceneObject& right = make("PassengerR" + suffix, &root);
        right.SetPosition({6.0f, 0.0f, 3.0f * static_cast<float>(i)});
        characters._characterInStationRightSide.push_back(&right);
      }
      manager._StationCharacters.push_back(std::move(characters));
    }
  }

  // Holds the defaults until StartLevel replaces it.
  LevelSpec spec_;
  RecordingStore* store_ = nullptr;
};

}  // namespace game::test
