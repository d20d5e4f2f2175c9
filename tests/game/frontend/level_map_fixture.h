/*
 * Registers a code-built map scene, loads it on request and turns what the map does into lists a
 * test can compare. The constructor installs the store and the scenes, and SetUp resets the game's
 * static state and connects the recording hooks. The map is built when Open loads it, so progress
 * it should start from is written with Save first. Tests then drive it by commands or by fed
 * touches, with a frame run after each touch, and read the result through helpers that find
 * objects by name.
 */
#pragma once
// A small level map built in code: twelve level buttons in a row (a collider, a face, three
// star marks and the level's details each; level 9 does not ship), the nine gate markers, the
// three panels with their texts, the selected-level marker and the orthographic map camera over
// a drag anchor. A stand-in loading scene records where the map leads. The fixture records
// sounds, ads, service requests, achievement checks and grouped save-store writes.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/audio/sound_controller.h"
#include "game/core/global_variables.h"
#include "game/frontend/level_details_in_level_selection.h"
#include "game/frontend/level_selection_camera.h"
#include "game/frontend/level_selection_handler.h"
#include "game/services/achievements_handler.h"
#include "game/services/external_interface_handler.h"
#include "game/services/game_configs.h"
#include "platform/backend/headless.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_world.h"
#include "platform/storage/memory_store.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace game::test {

// A memory store that keeps every group written with SetAll.
class GroupingStore : public sw::MemoryStore {
 public:
  // Keeps a copy and then passes the entries on, so a test can check both what was written
  // together and the values that resulted.
  void SetAll(const sw::SaveEntries& entries) override {
    groups.push_back(entries);
    MemoryStore::SetAll(entries);
  }
  std::vector<sw::SaveEntries> groups;
};

inline constexpr char kMapScene[] = "LevelSelection";
inline constexpr int32_t kButtons = 12;
// This level has a button on the map but is left out of the handler's playable levels.
inline constexpr int32_t kComingSoonLevel = 9;
inline constexpr float kSpacing = 2.0f;
// Level n stands at x = 2n, so the limits are the places of level 1 and level 10. Levels 11 and 12
// lie beyond the right one.
inline constexpr float kLeftLimit = 2.0f;
inline constexpr float kRightLimit = 20.0f;

// The face of unlocked button i, the locked face and the coming-soon face, told apart by red.
inline sw::Vec4 FaceColor(size_t i) {
  // Index 7 gives a red of 0.07. Build uses indices 0 to 20, so red stays at or below 0.2.
  return {0.01f * static_cast<float>(i), 1.0f, 1.0f, 1.0f};
}
// Its red is well above the 0.2 that FaceColor reaches here, so the two cannot be confused.
inline constexpr sw::Vec4 kComingSoonColor{0.9f, 0.0f, 0.0f, 1.0f};

inline sw::Material Tinted(sw::Vec4 color) {
  sw::Material material;
  material.color = color;
  return material;
}

class LevelMapTest : public ::testing::Test {
 protected:
  LevelMapTest() {
    auto store = std::make_unique<GroupingStore>();
    // Taken before ownership moves to the engine. The pointer holds for as long as the engine
    // keeps this store.
    store_ = store.get();
    engine.SetStore(std::move(store));
    engine.RegisterScene(kMapScene, [this](sw::Scene& scene) { Build(scene); });
    engine.RegisterScene("LoadingScene", [](sw::Scene&) {});
    // Fires for the map itself too, which is why Open empties the list afterwards.
    engine.SetSceneListener([this](const sw::Scene& scene) { loaded.push_back(scene.Name()); });
  }

  // These values and hooks are static and outlive a test, so they are set afresh to keep a test
  // independent of those run before it.
  void SetUp() override {
    GlobalVariables::sSceneToBeLoaded = "MenuScene";
    GlobalVariables::iCurrentLevel = 1;
    GlobalVariables::iNextLevelToUnlock = 0;
    GlobalVariables::i_CurrentTrainSelected = 1;
    LevelSelectionHandler::PlayingTheme.clear();
    // The view is copied into a string, so the record stays valid after the call.
    SoundController::OnSoundOperation = [this](std::string_view op) { sounds.emplace_back(op); };
    GameConfigs::OnAdRequested = [this](std::string_view placement) {
      ads.emplace_back(placement);
    };
    // Keeps just the kind of request and drops the other three arguments.
    ExternalInterfaceHandler::OnServiceRequest = [this](eBUTTON_CALL_STATE kind, eADS_STATE,
                                                        eACHIEVEMENTS_STATE,
                                                        std::string) { services.push_back(kind); };
    AchievementsHandler::OnCheck = [this](eACHIEVEMENTSTAG tag) { checks.push_back(tag); };
  }

  // The hooks capture this fixture, so they must be cleared before it is destroyed, or a later
  // call would reach a dead object.
  void TearDown() override {
    SoundController::OnSoundOperation = nullptr;
    GameConfigs::OnAdRequested = nullptr;
    ExternalInterfaceHandler::OnServiceRequest = nullptr;
    AchievementsHandler::OnCheck = nullptr;
  }

  // Saved progress: `unlocked` levels (none: no key), the level the last completion earned,
  // stars per level from level 1 on, and coins.
  void Save(std::optional<int32_t> unlocked, int32_t earned = 0, std::vector<int32_t> stars = {},
            int32_t coins = 0) {
    // With no value the key stays absent, which the map can tell from a saved 0.
    if (unlocked) Store().SetInt(GlobalVariables::sTotalUnlockedLevels, *unlocked);
    // Zero writes no key at all, unlike the coins below, which are written even when zero.
    if (earned) Store().SetInt("TotalLevelsToUnlock", earned);
    // Stars {3, 1} save 3 for level 1 and 1 for level 2. Levels past the end of the list get no
    // key.
    for (size_t i = 0; i < stars.size(); ++i)
      Store().SetInt(GlobalVariables::sStarsGainedInEachLevel + std::to_string(i + 1), stars[i]);
    Store().SetInt(GlobalVariables::sTotalCoinsAvaliable, coins);
  }

  // Builds the map and runs its first frame.
  void Open() {
    engine.LoadSceneNow(kMapScene);
    backend.RunFrames(1);
    // Drops the map's own load and anything switched to in its first frame, so later entries show
    // where the test led.
    loaded.clear();
  }
  // Opened with nothing opening by itself, and run until the map is interactive.
  void OpenInteractive(int32_t unlocked = 12) {
    GlobalVariables::iCurrentLevel = 1;
    Save(unlocked);
    Open();
    // Gives the map time to become interactive. The assertion after it leaves this helper alone on
    // failure, and the calling test runs on.
    backend.RunFor(0.7);
    ASSERT_EQ(State(), e_POPUP_STATE::Levels);
    // Forgets the sounds of opening, so a test sees just those it causes.
    sounds.clear();
  }
  // Goes straight to the handler, past touch input and hit testing.
  void Command(const std::string& name) { Handler().OnButtonClick(name); }

  LevelSelectionHandler& Handler() { return *LevelSelectionHandler::Instance; }
  LevelSelectionCamera& MapCamera() {
    return *Named("MainCamera").GetComponent<LevelSelectionCamera>();
  }
  e_POPUP_STATE State() { return Handler().mPopUpState; }
  sw::SceneObject& Named(const std::string& name) {
    auto all = engine.ActiveScene().FindAll(name);
    EXPECT_FALSE(all.empty()) << name;
    return *all.front();
  }
  std::string TextOf(const std::string& name) {
    return Named(name).GetComponent<sw::Text>()->String();
  }
  bool Drawn(const std::string& panel) {
    return Named(panel).GetComponent<sw::Canvas>()->Enabled();
  }
  sw::Vec4 Face(int32_t level) {
    return Named("Level" + std::to_string(level)).GetComponent<sw::MeshRenderer>()->Color();
  }
  // Counts the enabled marks among the button's children. Each child must have a MeshRenderer, so
  // a child of another kind added in Build would break this.
  int StarsShown(int32_t level) {
    int shown = 0;
    for (sw::SceneObject* star : Named("Level" + std::to_string(level)).Children())
      shown += static_cast<const sw::Component*>(star->GetComponent<sw::MeshRenderer>())->Enabled();
    return shown;
  }
  // Reads the saved value and not the handler's state, so it shows what would survive a restart of
  // the map.
  int32_t Unlocked() { return Store().GetInt(GlobalVariables::sTotalUnlockedLevels); }
  int32_t Coins() { return Store().GetInt(GlobalVariables::sTotalCoinsAvaliable); }
  float AnchorX() { return Named("DragAnchor").Position().x; }
  sw::Input& Input() { return engine.GetInput(); }
  // A finger pressed at `from` this frame.
  void Press(sw::Vec2 from) {
    Input().FeedTouch(1, sw::TouchPhase::kBegan, from);
    backend.RunFrames(1);
  }
  void MoveTo(sw::Vec2 to) {
    Input().FeedTouch(1, sw::TouchPhase::kMoved, to);
    backend.RunFrames(1);
  }
  void Lift(sw::Vec2 at) {
    Input().FeedTouch(1, sw::TouchPhase::kEnded, at);
    backend.RunFrames(1);
  }
  // Where the main camera shows `name`'s object.
  sw::Vec2 ScreenPointOf(const std::string& name) {
    const sw::Vec3 p = engine.Render().MainCamera()->WorldToScreenPoint(Named(name).Position(),
                                                                        Input().ScreenSize());
    return {p.x, p.y};
  }
  void TapOn(const std::string& name) {
    // Found once and used for both touches, so the finger does not move between them and the
    // gesture is no drag.
    const sw::Vec2 at = ScreenPointOf(name);
    Press(at);
    Lift(at);
  }

  sw::SaveStore& Store() { return engine.Store(); }
  std::vector<sw::SaveEntries>& Groups() { return store_->groups; }

  sw::Engine engine;
  // Declared after the engine it refers to, so it is built later and destroyed earlier.
  sw::HeadlessBackend backend{engine};
  std::vector<std::string> sounds;
  std::vector<std::string> ads;
  std::vector<eBUTTON_CALL_STATE> services;
  std::vector<eACHIEVEMENTSTAG> checks;
  std::vector<std::string> loaded;  // scenes switched to since the map opened

 private:
  // Makes every object the handler and the map camera refer to and wires them by hand. The names
  // given here are the ones the helpers and tests search for.
  void Build(sw::Scene& scene) {
    auto make = [&scene](std::string name, sw::SceneObject* parent = nullptr) -> sw::SceneObject& {
      return scene.CreateObject(std::move(name), parent);
    };
    make("SoundController").AddComponent<SoundController>();
    auto& handler = make("LevelSelectionHandler").AddComponent<LevelSelectionHandler>();

    sw::SceneObject& map = make("AllLevels");
    handler.AllLevels_obj = &map;
    for (int32_t level = 1; level <= kButtons; ++level) {
      sw::SceneObject& button = make("Level" + std::to_string(level), &map);
      button.SetPosition({kSpacing * static_cast<float>(level), 0.0f, 0.0f});
      button.AddComponent<sw::MeshRenderer>("button");
      button.AddComponent<sw::Collider>(sw::Vec3(1.0f, 1.0f, 0.2f));
      auto& details = button.AddComponent<LevelDetailsInLevelSelection>();
      // Cycles through 1 to 4 while the time differs for every level, so a popup's texts tell
      // whose details it shows. Level 7 has 7 % 4 + 1 = 4 stops and 67 seconds.
      details.mi_StopsCount = level % 4 + 1;
      details.mi_TimerCountinSec = 60 + level;
      details.mi_XPTotal = 150;
      // The marks start switched off, so any that StarsShown counts were turned on by the map.
      for (int s = 0; s < 3; ++s)
        make(button.Name() + "Star" + std::to_string(s + 1), &button)
            .AddComponent<sw::MeshRenderer>("star")
            .SetEnabled(false);
      // Buttons go in by rising level, so level n sits at index n - 1.
      handler._LevelsButton.emplace_back(&button);
      if (level != kComingSoonLevel) handler._PlayableLevels.insert(level);
    }
    for (size_t i = 0; i <= 20; ++i)
      handler._sprites.push_back(Tinted(FaceColor(i)));
    handler._ComingSoonSprite = Tinted(kComingSoonColor);
    // Points at the handler's nine separate references, so one loop can fill them in gate order.
    const std::array<sw::Ref<sw::SceneObject>*, 9> gates{
        &handler._UnlockLevel6,  &handler._UnlockLevel11, &handler._UnlockLevel16,
        &handler._UnlockLevel21, &handler._UnlockLevel26, &handler._UnlockLevel31,
        &handler._UnlockLevel36, &handler._UnlockLevel41, &handler._UnlockLevel46};
    for (size_t g = 0; g < gates.size(); ++g) {
      // Runs from 6 for the first gate to 46 for the ninth. Gates past level 12 have a marker but
      // no button.
      const int32_t gate = 6 + 5 * static_cast<int32_t>(g);
      sw::SceneObject& marker = make("Unlock" + std::to_string(gate), &map);
      // Shares its level's x but lies half a unit nearer the camera, which stands at z = -10. A
      // tap there meets the marker's collider before the button's.
      marker.SetPosition({kSpacing * static_cast<float>(gate), 0.0f, -0.5f});
      marker.AddComponent<sw::Collider>(sw::Vec3(1.0f, 1.0f, 0.2f));
      *gates[g] = &marker;
    }
    handler._AnimationObj = &make("SelectedLevel", &map);

    // Each panel is a root object with its own canvas, and Drawn reads that canvas to tell whether
    // the panel is showing.
    auto panel = [&](const char* name) -> sw::SceneObject& {
      sw::SceneObject& root = make(name);
      root.AddComponent<sw::Canvas>();
      return root;
    };
    auto text = [&](const char* name, sw::SceneObject& parent) {
      return sw::Ref<sw::Text>(&make(name, &parent).AddComponent<sw::Text>());
    };
    sw::SceneObject& page = panel("LevelPage");
    handler._LevelPageUI = &page;
    handler._StarsCount = text("StarsCount", page);
    handler._CoinsText = text("CoinsText", page);
    sw::SceneObject& details = panel("LevelDetailsPopUp");
    handler._LevelDetailsPopUp = &details;
    handler._LevelNo = text("LevelNo", details);
    handler._StopsText = text("StopsText", details);
    handler._TimerText = text("TimerText", details);
    handler._XP1 = text("XP1", details);
    handler._XP2 = text("XP2", details);
    handler._XP3 = text("XP3", details);
    handler._TrainSelected = &make("TrainSelected", &details).AddComponent<sw::Image>();
    handler._ThemeSelected = &make("ThemeSelected", &details).AddComponent<sw::Image>();
    handler._TrainTextures = {"train0", "train1"};
    handler._ThemeTextures = {"theme_other", "theme_snow"};
    sw::SceneObject& gate = panel("UnlockUsingStarsPopUp");
    handler._UnlockUsingStarsPopUp = &gate;
    handler._StarReqText = text("StarReqText", gate);
    handler._CoinReqText = text("CoinReqText", gate);

    sw::SceneObject& anchor = make("DragAnchor");
    // The anchor and the camera start at the same place, with x = 10 between the two limits, so a
    // drag has room both ways.
    anchor.SetPosition({10.0f, 1.0f, -10.0f});
    sw::SceneObject& camera_object = make("MainCamera");
    camera_object.SetTag("MainCamera");
    camera_object.SetPosition({10.0f, 1.0f, -10.0f});
    auto& camera = camera_object.AddComponent<sw::Camera>();
    // Without perspective, a drag across the screen covers the same distance on the map at any
    // depth.
    camera.SetProjection(sw::Projection::kOrthographic);
    camera.SetOrthographicSize(5.0f);
    auto& map_camera = camera_object.AddComponent<LevelSelectionCamera>();
    map_camera.dragObj = &anchor;
    map_camera.LeftLimit = kLeftLimit;
    map_camera.RightLimit = kRightLimit;
    // Equal to the orthographic size set on the camera above.
    map_camera.newFieldOfView = 5.0f;
    handler._cameraScr = &map_camera;
  }

  // Not owned: the engine holds the store, and this is kept to reach the recorded groups.
  GroupingStore* store_ = nullptr;
};

}  // namespace game::test
