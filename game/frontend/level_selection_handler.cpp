/*
 * Runs the level map as a state machine: mPopUpState decides which button names count, and None
 * drops them all while something animates. A move to the map or the details puts its goal in
 * _state, shows the panel, and lets ChangeState make the goal live half a second later. Clicks
 * arrive from outside or from TapOnMap's ray and meet in OnButtonClick. Unlocked levels, stars and
 * coins live in the save store, and the map is redrawn from there. OnCreate must precede OnStart,
 * because it keeps the buttons' scene faces before SetLockForImages replaces them.
 */
#include "game/frontend/level_selection_handler.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "game/audio/sound_controller.h"
#include "game/core/coins.h"
#include "game/core/global_variables.h"
#include "game/frontend/level_details_in_level_selection.h"
#include "game/frontend/level_selection_camera.h"
#include "game/frontend/scene_flow.h"
#include "game/services/achievements_handler.h"
#include "game/services/external_interface_handler.h"
#include "game/services/game_configs.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/render/render_world.h"
#include "platform/storage/save_store.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

namespace game {

namespace {
constexpr char kNextLevelKey[] = "TotalLevelsToUnlock";
constexpr char kAdPlacement[] = "levelselection";
constexpr char kShowAnimations[] = "CallAllAnims";
constexpr char kHideAnimations[] = "ReverseAll";

constexpr char kLevelWord[] = "Level";
constexpr char kGateMarkerWord[] = "Unlock";
constexpr char kBack[] = "Back";
constexpr char kBackKey[] = "OrvexBackButton";
constexpr char kMoreGames[] = "MoreGames";
constexpr char kClose[] = "Close";
constexpr char kPlay[] = "Play";
constexpr char kBuy5False[] = "Buy5False";
constexpr char kRateIt[] = "RateIt";
constexpr char kCancelStar[] = "Cancel_star";
constexpr char kUnlockUsingCoins[] = "UnlockUsingCoins";
constexpr char kUnlockUsingStars[] = "UnlockUsingStars";

constexpr float kOpening_s = 0.1f;
constexpr float kAutoOpen_s = 0.5f;
constexpr float kStep_s = 0.5f;
constexpr size_t kLockedFace = 20;
constexpr size_t kSnowTheme = 1;
constexpr sw::Vec3 kMarkerOffset{-0.04f, -0.7f, 0.0f};

// Must stay ascending, since UnlockVisibility stops at the first gate not reached, and in the same
// order as GateMarkers, since both are read with one index.
constexpr std::array<int32_t, 9> kGates{6, 11, 16, 21, 26, 31, 36, 41, 46};

// Checked at start, in this order.
constexpr std::array kAchievementChecks{
    eACHIEVEMENTSTAG::Unlock_Level_6,
    eACHIEVEMENTSTAG::Unlock_Level_11,
    eACHIEVEMENTSTAG::Unlock_Level_16,
    eACHIEVEMENTSTAG::Unlock_Level_21,
    eACHIEVEMENTSTAG::Unlock_Level_26,
    eACHIEVEMENTSTAG::Unlock_Level_31,
    eACHIEVEMENTSTAG::Collect_50_Stars,
    eACHIEVEMENTSTAG::Collect_100_Stars,
    eACHIEVEMENTSTAG::Complete_All_Levels_With_3_Stars,
};

// The decimal number at the start of `text`, or 0 when it does not start with one.
int32_t LeadingNumber(std::string_view text) {
  int32_t number = 0;
  // Parsing stops at the first character that is not a digit, so "12b" gives 12. Text with no
  // number, and a number too large for 32 bits, both report an error and end as 0.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  return error == std::errc() ? number : 0;
}

void SetText(const sw::Ref<sw::Text>& text, const std::string& string) {
  if (sw::Text* label = text.Get()) label->SetString(string);
}

void SetCanvasEnabled(sw::SceneObject* panel, bool enabled) {
  if (!panel) return;
  if (sw::Canvas* canvas = panel->GetComponent<sw::Canvas>()) canvas->SetEnabled(enabled);
}

// Only starts the hide animation. The canvas stays enabled so the animation can be seen, and
// ShowPanel switches it off when the next panel opens.
void HidePanel(sw::SceneObject* panel) {
  if (panel) panel->SendMessage(kHideAnimations);
}

bool Holds(const std::vector<int32_t>& levels, int32_t level) {
  return std::find(levels.begin(), levels.end(), level) != levels.end();
}

// "mm:ss", each part two digits at least.
std::string MinutesAndSeconds(int32_t seconds) {
  char text[24];
  // Minutes are not folded into hours: 75 gives "01:15" and 3725 gives "62:05".
  std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
  return text;
}
}  // namespace

std::optional<std::string> LevelSelectionHandler::ThemeSceneOfLevel(int32_t level) {
  const std::array<std::pair<const std::vector<int32_t>*, const char*>, 5> themes{{
      {&DessertLevels_ary, "DesertTheme2_New"},
      {&Village_nightLevels_ary, "GreenIland_theme"},
      {&SnowLevels_ary, "snow_theme_new"},
      {&CityLevels_ary, "City theme"},
      {&Village_DayLevels_ary, "Daytheme"},
  }};
  // The lists are searched in the order above, so a level named in two of them plays in the first.
  for (const auto& [levels, scene] : themes) {
    if (Holds(*levels, level)) return scene;
  }
  // The lists name levels 1 to 20; the later groups of ten play in the remaining themes.
  constexpr std::array<std::pair<int32_t, const char*>, 3> later_groups{{
      {30, "GreenIland_theme"},
      {40, "City theme"},
      {50, "Daytheme"},
  }};
  // Checked after the lists, so a listed level gets its scene whatever its number; this range
  // limits only the fallback groups.
  if (level < 21 || level > GlobalVariables::iTotalLevels) return std::nullopt;
  for (const auto& [last, scene] : later_groups) {
    // The first group whose last level is not below the number wins: 27 falls under 30 and gets
    // "GreenIland_theme", 35 passes 30 and gets "City theme".
    if (level <= last) return scene;
  }
  return std::nullopt;
}

void LevelSelectionHandler::BindMethods(sw::MethodTable<LevelSelectionHandler>& table) {
  // CallLater and CancelCall name their methods by these strings, so renaming a step means
  // changing the string here and at each call.
  table.Add("CallAnimAfterDelay", &LevelSelectionHandler::CallAnimAfterDelay);
  table.Add("hideprev", &LevelSelectionHandler::hideprev);
  table.Add("ChangeState", &LevelSelectionHandler::ChangeState);
  table.Add("ShowPopUp", &LevelSelectionHandler::ShowPopUp);
  table.Add("setDataAfterDelay", &LevelSelectionHandler::setDataAfterDelay);
  table.Add("setLevelDetailsAfterDelay", &LevelSelectionHandler::setLevelDetailsAfterDelay);
  table.Add("CallLevelSelectionAfterDelay", &LevelSelectionHandler::CallLevelSelectionAfterDelay);
  table.Add("OnPlayClick", &LevelSelectionHandler::OnPlayClick);
  table.Add("OnBackclick", &LevelSelectionHandler::OnBackclick);
  // Bindable from scene controls.
  table.Add("OnButtonClick", &LevelSelectionHandler::OnButtonClick);
  table.Add("ChangeStaterate", &LevelSelectionHandler::ChangeStaterate);
}

int32_t LevelSelectionHandler::UnlockedCount() const {
  return GetEngine().Store().GetInt(GlobalVariables::sTotalUnlockedLevels);
}

bool LevelSelectionHandler::Ships(int32_t level) const {
  return _PlayableLevels.contains(level);
}

std::array<sw::SceneObject*, 9> LevelSelectionHandler::GateMarkers() const {
  // Entry g is the marker of kGates[g]. A marker the scene does not set is null here, and
  // UnlockVisibility skips it.
  return {_UnlockLevel6.Get(),  _UnlockLevel11.Get(), _UnlockLevel16.Get(),
          _UnlockLevel21.Get(), _UnlockLevel26.Get(), _UnlockLevel31.Get(),
          _UnlockLevel36.Get(), _UnlockLevel41.Get(), _UnlockLevel46.Get()};
}

std::optional<int32_t> LevelSelectionHandler::NextGate() const {
  // A gate is next only when the level before it is the last one open: with 10 unlocked the answer
  // is 11, with 11 unlocked it is none, because 12 is not a gate.
  const int32_t gate = UnlockedCount() + 1;
  if (std::find(kGates.begin(), kGates.end(), gate) == kGates.end()) return std::nullopt;
  return gate;
}

void LevelSelectionHandler::ReportMissingReferences() const {
  const std::array<std::pair<const char*, bool>, 12> references{{
      {"_LevelDetailsPopUp", bool(_LevelDetailsPopUp)},
      {"_LevelPageUI", bool(_LevelPageUI)},
      {"_UnlockUsingStarsPopUp", bool(_UnlockUsingStarsPopUp)},
      {"AllLevels_obj", bool(AllLevels_obj)},
      {"_cameraScr", bool(_cameraScr)},
      {"_AnimationObj", bool(_AnimationObj)},
      {"_LevelNo", bool(_LevelNo)},
      {"_TimerText", bool(_TimerText)},
      {"_StopsText", bool(_StopsText)},
      {"_StarsCount", bool(_StarsCount)},
      {"_CoinsText", bool(_CoinsText)},
      {"_LevelsButton", !_LevelsButton.empty()},
  }};
  for (const auto& [field, set] : references) {
    // Only a warning: the code that uses these references tests them first, so the screen runs on
    // with that part absent.
    if (!set) sw::LogWarning(std::string("LevelSelectionHandler: the scene sets no ") + field);
  }
}

void LevelSelectionHandler::OnCreate() {
  ReportMissingReferences();
  sw::SaveStore& store = GetEngine().Store();
  // A new save starts with level 1 open. The key is written rather than defaulted so that later
  // reads of the count, which pass no default, find it.
  if (!store.HasKey(GlobalVariables::sTotalUnlockedLevels)) {
    store.SetInt(GlobalVariables::sTotalUnlockedLevels, 1);
  }
  GlobalVariables::iNextLevelToUnlock = store.GetInt(kNextLevelKey, 0);
  SetText(_TimerText, "");
  SetText(_StopsText, "");
  SetCoinAndStarData();
  UnlockVisibility(UnlockedCount());

  for (const auto& button : _LevelsButton) {
    const sw::MeshRenderer* face = button ? button->GetComponent<sw::MeshRenderer>() : nullptr;
    // Adds an entry even for a missing button or face, so that scene_faces_ and _LevelsButton keep
    // the same indices.
    scene_faces_.push_back(face ? face->GetMaterial() : sw::Material{});
  }
  // Panels start undrawn and stay so until ShowPanel enables one.
  for (const auto& panel : {_LevelDetailsPopUp, _LevelPageUI, _UnlockUsingStarsPopUp})
    SetCanvasEnabled(panel.Get(), false);
}

void LevelSelectionHandler::OnStart() {
  GlobalVariables::mCurrentScene = eCURRENT_SCENE::LevelSelection;
  Instance = this;
  // The opening overlaps on purpose of its timing: the page shows at about 0.1 s, hideprev runs at
  // 0.5 s, and the ChangeState queued by the first step lands at 0.6 s. A level opened by hideprev
  // therefore has to cancel that landing, which OnLevelClick does.
  CallLater("CallAnimAfterDelay", kOpening_s);
  // Comes before the achievement checks because it brings the saved unlocked count and star total
  // up to date.
  SetLockForImages();
  AchievementsHandler& achievements = AchievementsHandler::Instance(GetEngine());
  for (const eACHIEVEMENTSTAG tag : kAchievementChecks)
    achievements.CheckForAchievements(tag);
  CallLater("hideprev", kAutoOpen_s);
}

void LevelSelectionHandler::OnUpdate() {
  TapOnMap();
}

void LevelSelectionHandler::TapOnMap() {
  // The remaining states need no test here, since OnButtonClick and OpenGateOnTap check the state
  // themselves.
  if (mPopUpState == e_POPUP_STATE::LevelDetails) return;
  sw::Engine& engine = GetEngine();
  const sw::Touch* press = engine.GetInput().Primary();
  // Only the frame in which the press begins counts, so holding or dragging does not repeat the
  // tap.
  if (!press || press->phase != sw::TouchPhase::kBegan) return;
  // A press on the interface belongs to it, not to the map behind it.
  if (engine.Ui().ElementAt(press->position)) return;
  const sw::Camera* camera = engine.Render().MainCamera();
  if (!camera) return;
  const sw::Ray ray = camera->ScreenPointToRay(press->position, engine.GetInput().ScreenSize());
  const auto hit = engine.Physics().Raycast(ray, camera->FarClip());
  if (!hit || !hit->object) return;
  const std::string name = hit->object->Name();
  // Tested first and anywhere in the name, so the gate branch sees only names without "Level".
  if (name.find(kLevelWord) != std::string::npos) {
    OnButtonClick(name);
  } else if (name.starts_with(kGateMarkerWord)) {
    // sizeof counts the terminating zero, hence the minus one: six characters are skipped and
    // "Unlock11" leaves "11".
    const int32_t gate = LeadingNumber(std::string_view(name).substr(sizeof kGateMarkerWord - 1));
    if (std::find(kGates.begin(), kGates.end(), gate) != kGates.end()) OpenGateOnTap(gate);
  }
}

void LevelSelectionHandler::OpenGateOnTap(int32_t gate) {
  // Only on the interactive map: opened during a transition, the transition's landing would
  // leave the map live under the gate pop-up.
  if (mPopUpState != e_POPUP_STATE::Levels || UnlockedCount() != gate - 1) return;
  PlayClick();
  // The pop-up works out its gate again through NextGate, which gives this same gate because the
  // unlocked count was just found to be one below it.
  ShowUnlockPopUp();
}

void LevelSelectionHandler::PlayClick() const {
  if (SoundController* sound = SoundController::Instance.Get()) sound->OnButtonClick();
}

void LevelSelectionHandler::PlayClick2() const {
  if (SoundController* sound = SoundController::Instance.Get()) sound->OnButtonClick2();
}

void LevelSelectionHandler::OnButtonClick(const std::string& name) {
  // The state is tested before the name, so one name can mean different things: the back key
  // leaves the map, closes the details or cancels the gate pop-up.
  switch (mPopUpState) {
    case e_POPUP_STATE::Levels:
      if (name == kBack || name == kBackKey) {
        PlayClick();
        GameConfigs::ShowAd(kAdPlacement);
        // Dropping to None at once makes a second click during the fade do nothing, so the scene
        // change is queued only once.
        mPopUpState = e_POPUP_STATE::None;
        if (LevelSelectionCamera* camera = _cameraScr.Get()) camera->FadeToLoading();
        CallLater("OnBackclick", kStep_s);
      } else if (name == kMoreGames) {
        PlayClick();
        ExternalInterfaceHandler::Instance(GetEngine())
            .OnExternalCallFromGame(eBUTTON_CALL_STATE::MoreGames, "", nullptr,
                                    eACHIEVEMENTS_STATE::None, eADS_STATE::None);
      } else if (name.find(kLevelWord) != std::string::npos) {
        PlayClick2();
        OnLevelClick(name);
      }
      break;
    case e_POPUP_STATE::LevelDetails:
      if (name == kClose || name == kBackKey) {
        PlayClick();
        ClosePopUp();
      } else if (name == kPlay || name == kBuy5False) {
        PlayClick2();
        GameConfigs::ShowAd(kAdPlacement);
        OnPlay();
      } else if (name == kRateIt) {
        // Starts the level just as Play does, but without asking for an ad.
        PlayClick2();
        OnPlay();
      }
      break;
    case e_POPUP_STATE::UnlockUsingStarsPopUp:
      if (name == kCancelStar || name == kBackKey) {
        PlayClick();
        closeUnlockUsingStarsPopUp();
      } else if (name == kUnlockUsingCoins) {
        PlayClick();
        OnUnlockUsingCoins();
      } else if (name == kUnlockUsingStars) {
        PlayClick();
        OnUnlockUsingStars();
      }
      break;
    case e_POPUP_STATE::ratepop:
    // Clicks during a transition are discarded, not kept for later.
    case e_POPUP_STATE::None:
      break;
  }
}

void LevelSelectionHandler::SetLockForImages() {
  int32_t unlocked = UnlockedCount();
  const int32_t next = GlobalVariables::iNextLevelToUnlock;
  // With 4 unlocked and 5 next, an ordinary level 5 is saved as open at once. With 5 unlocked and
  // 6 next, a gate leaves the count at 5 and raises the flag that makes CallAnimAfterDelay open
  // the gate pop-up instead of the map.
  if (unlocked < next && unlocked < GlobalVariables::iTotalLevels) {
    if (GlobalVariables::IsGateLevel(next)) {
      isShowUnlockUsingStarsPopUp = true;
    } else {
      GetEngine().Store().SetInt(GlobalVariables::sTotalUnlockedLevels, next);
      unlocked = next;
    }
  }
  SetUnlockedLevelCount(unlocked);
  UnlockVisibility(unlocked);
}

void LevelSelectionHandler::UnlockVisibility(int32_t unlocked) {
  const auto markers = GateMarkers();
  // With 12 unlocked this hides the markers of 6 and 11 and stops at 16. Markers are only ever
  // hidden here, so the scene must start with them showing.
  for (size_t g = 0; g < kGates.size() && unlocked >= kGates[g]; ++g) {
    if (markers[g]) markers[g]->SetActive(false);
  }
}

void LevelSelectionHandler::SetUnlockedLevelCount(int32_t unlocked) {
  const sw::SaveStore& store = GetEngine().Store();
  for (size_t i = 0; i < _LevelsButton.size(); ++i) {
    sw::SceneObject* button = _LevelsButton[i].Get();
    if (!button) continue;
    sw::MeshRenderer* face = button->GetComponent<sw::MeshRenderer>();
    const int32_t level = static_cast<int32_t>(i) + 1;
    // Tested before the unlocked count, so a level that does not ship shows the coming-soon face
    // even when progress has reached it.
    if (!Ships(level)) {
      if (face) face->SetMaterial(_ComingSoonSprite);
    } else if (static_cast<int32_t>(i) < unlocked) {
      // Element 20 is the locked face: an open level from there on keeps its own face.
      if (face)
        face->SetMaterial(i < kLockedFace && i < _sprites.size() ? _sprites[i] : scene_faces_[i]);
      const int32_t stars =
          store.GetInt(GlobalVariables::sStarsGainedInEachLevel + std::to_string(level));
      // The button's first children are its star marks: 2 stars enable children 0 and 1. Marks are
      // not disabled here, so they must start disabled, and a child without a renderer still uses
      // up its place.
      for (size_t c = 0; c < button->ChildCount() && static_cast<int32_t>(c) < stars; ++c) {
        if (auto* mark = button->Child(c)->GetComponent<sw::MeshRenderer>()) mark->SetEnabled(true);
      }
    } else if (face && kLockedFace < _sprites.size()) {
      face->SetMaterial(_sprites[kLockedFace]);
    }
  }
  UnlockVisibility(unlocked);
  ReSetAnimationObject();
  StarsCount();
}

void LevelSelectionHandler::StarsCount() {
  sw::SaveStore& store = GetEngine().Store();
  int32_t total = 0;
  // The total is summed afresh from the per-level records instead of being adjusted, so replaying
  // a level cannot count its stars twice. All levels are included, even those without a button.
  for (int32_t level = 1; level <= GlobalVariables::iTotalLevels; ++level)
    total += store.GetInt(GlobalVariables::sStarsGainedInEachLevel + std::to_string(level));
  store.SetInt(GlobalVariables::sTotalStarsGained, total);
  SetText(_StarsCount, std::to_string(total));
}

void LevelSelectionHandler::SetCoinAndStarData() {
  const sw::SaveStore& store = GetEngine().Store();
  SetText(_StarsCount, std::to_string(store.GetInt(GlobalVariables::sTotalStarsGained)));
  SetText(_CoinsText, std::to_string(store.GetInt(GlobalVariables::sTotalCoinsAvaliable)));
}

void LevelSelectionHandler::ReSetAnimationObject() {
  // Level numbers start at 1, so zero or less would turn into a huge index below. The correction
  // is to the shared value, which the later steps then read.
  if (GlobalVariables::iCurrentLevel <= 0) GlobalVariables::iCurrentLevel = 1;
  const size_t index = static_cast<size_t>(GlobalVariables::iCurrentLevel - 1);
  sw::SceneObject* marker = _AnimationObj.Get();
  if (!marker || index >= _LevelsButton.size() || !_LevelsButton[index]) return;
  marker->SetPosition(_LevelsButton[index]->Position() + kMarkerOffset);
}

void LevelSelectionHandler::CallAnimAfterDelay() {
  mPopUpState = e_POPUP_STATE::None;
  if (isShowUnlockUsingStarsPopUp) {
    _state = e_POPUP_STATE::UnlockUsingStarsPopUp;
    ShowUnlockPopUp();
    // Cleared once used, so when the pop-up closes and this step runs again it shows the map.
    isShowUnlockUsingStarsPopUp = false;
  } else {
    _state = e_POPUP_STATE::Levels;
    ShowPanel(_LevelPageUI.Get());
  }
  CallLater("ChangeState", kStep_s);
}

void LevelSelectionHandler::ChangeState() {
  // Scheduled calls carry no argument, so the state to land on waits in _state. Whoever schedules
  // this must set _state first.
  mPopUpState = _state;
}

void LevelSelectionHandler::ShowPanel(sw::SceneObject* panel) {
  // The panel hidden before this one has had its half second to animate out.
  for (const auto& other : {_LevelDetailsPopUp, _LevelPageUI, _UnlockUsingStarsPopUp}) {
    // A null panel matches no set panel, so passing null switches all of them off.
    if (other.Get() != panel) SetCanvasEnabled(other.Get(), false);
  }
  if (!panel) return;
  SetCanvasEnabled(panel, true);
  panel->SendMessage(kShowAnimations);
}

void LevelSelectionHandler::hideprev() {
  // Opens a level unasked only when the current one is the furthest open. On a new save, with
  // level 1 current, 1 unlocked and 0 next, the name becomes "Level0", which OnLevelClick reads as
  // level 1.
  if (GlobalVariables::iCurrentLevel < UnlockedCount()) return;
  // OnButtonClick accepts level names only in this state. If the level is refused, the ChangeState
  // still pending from the opening sets the proper state shortly after.
  mPopUpState = e_POPUP_STATE::Levels;
  OnButtonClick(kLevelWord + std::to_string(GlobalVariables::iNextLevelToUnlock));
}

void LevelSelectionHandler::OnLevelClick(const std::string& name) {
  // The number is read from the sixth character on, wherever the word stands, so a button's name
  // has to begin with "Level". The length test comes first because substr throws when its start is
  // past the end.
  const std::string_view digits = name.size() > sizeof kLevelWord - 1
                                      ? std::string_view(name).substr(sizeof kLevelWord - 1)
                                      : std::string_view();
  // A name without a number (Level0 too: nothing completed yet) means the first level.
  const int32_t level = std::max(LeadingNumber(digits), 1);
  // A locked level is ignored without touching the state, so the map stays live.
  if (level > UnlockedCount()) return;
  if (!Ships(level)) {
    sw::LogInfo("LevelSelectionHandler: level " + std::to_string(level) + " is coming soon");
    return;
  }
  GlobalVariables::iCurrentLevel = level;
  mPopUpState = e_POPUP_STATE::None;
  // A level chosen while the opening lands supersedes that landing.
  CancelCall("ChangeState");
  ReSetAnimationObject();
  // From here the details take three half-second steps: ShowPopUp at 0.5 s, texts and panel at 1.0
  // s, and clicks accepted at 1.5 s.
  CallLater("ShowPopUp", kStep_s);
}

void LevelSelectionHandler::ShowPopUp() {
  mPopUpState = e_POPUP_STATE::None;
  HidePanel(_LevelPageUI.Get());
  const int32_t level = GlobalVariables::iCurrentLevel;
  const size_t index = static_cast<size_t>(level - 1);
  LevelSelectionCamera* camera = _cameraScr.Get();
  if (camera && index < _LevelsButton.size() && _LevelsButton[index]) {
    const sw::Vec3 at = _LevelsButton[index]->Position();
    camera->ChangeCameraToSelected(at.x, at.y);
  }
  SetText(_LevelNo, "Level  " + std::to_string(level));
  // A negative selection becomes a very large index in this cast, so the one size test below
  // rejects it too and the picture stays as it was.
  const auto train = static_cast<size_t>(GlobalVariables::i_CurrentTrainSelected);
  if (sw::Image* picture = _TrainSelected.Get(); picture && train < _TrainTextures.size()) {
    picture->SetSprite(_TrainTextures[train]);
  }
  const size_t theme = Holds(SnowLevels_ary, level) ? kSnowTheme : 0;
  if (sw::Image* picture = _ThemeSelected.Get(); picture && theme < _ThemeTextures.size()) {
    picture->SetSprite(_ThemeTextures[theme]);
  }
  // Both run after the same delay: one fills the texts, the other shows the panel they belong to.
  CallLater("setDataAfterDelay", kStep_s);
  CallLater("setLevelDetailsAfterDelay", kStep_s);
}

void LevelSelectionHandler::setDataAfterDelay() {
  const size_t index = static_cast<size_t>(GlobalVariables::iCurrentLevel - 1);
  if (index >= _LevelsButton.size() || !_LevelsButton[index]) return;
  // The figures come from the component on the level's own button, so the texts follow
  // iCurrentLevel as it is when this step runs.
  const auto* details = _LevelsButton[index]->GetComponent<LevelDetailsInLevelSelection>();
  if (!details) {
    sw::LogWarning("LevelSelectionHandler: \"" + _LevelsButton[index]->Name() +
                   "\" has no level details");
    return;
  }
  SetText(_StopsText, std::to_string(details->mi_StopsCount));
  SetText(_TimerText, MinutesAndSeconds(details->mi_TimerCountinSec));
  SetText(_XP1, std::to_string(details->mi_XP1));
  SetText(_XP2, std::to_string(details->mi_XP2));
  SetText(_XP3, std::to_string(details->mi_XP3));
  SetText(_TitleText, details->sTitle);
  SetText(_ObjectiveText, details->sObjective);
}

void LevelSelectionHandler::setLevelDetailsAfterDelay() {
  _state = e_POPUP_STATE::LevelDetails;
  ShowPanel(_LevelDetailsPopUp.Get());
  CallLater("ChangeState", kStep_s);
}

void LevelSelectionHandler::ClosePopUp() {
  if (LevelSelectionCamera* camera = _cameraScr.Get()) camera->ChangeCameraToNormalMode();
  // Blanked so that the next level's details do not open with this level's figures.
  SetText(_StopsText, "");
  SetText(_TimerText, "");
  mPopUpState = e_POPUP_STATE::None;
  HidePanel(_LevelDetailsPopUp.Get());
  // The way back takes a full second: half for the details to animate out, half for the map page
  // to come in before clicks count.
  CallLater("CallLevelSelectionAfterDelay", kStep_s);
}

void LevelSelectionHandler::CallLevelSelectionAfterDelay() {
  _state = e_POPUP_STATE::Levels;
  ShowPanel(_LevelPageUI.Get());
  CallLater("ChangeState", kStep_s);
}

void LevelSelectionHandler::OnPlay() {
  mPopUpState = e_POPUP_STATE::None;
  if (LevelSelectionCamera* camera = _cameraScr.Get()) camera->FadeToLoading();
  // The chosen level is not passed along; OnPlayClick reads it from iCurrentLevel, which stays put
  // because None refuses other level clicks meanwhile.
  CallLater("OnPlayClick", kStep_s);
}

void LevelSelectionHandler::OnPlayClick() {
  const int32_t level = GlobalVariables::iCurrentLevel;
  const auto scene = ThemeSceneOfLevel(level);
  if (!scene || !Ships(level)) {
    // Never left faded out: the map comes back with the details open.
    sw::LogError("LevelSelectionHandler: level " + std::to_string(level) + " has no scene");
    if (LevelSelectionCamera* camera = _cameraScr.Get()) camera->FadeFromLoading();
    _state = e_POPUP_STATE::LevelDetails;
    // Called directly instead of after a delay, because the details panel is still showing and has
    // nothing to animate.
    ChangeState();
    return;
  }
  PlayingTheme = *scene;
  LoadThroughLoadingScene(GetEngine(), *scene);
}

void LevelSelectionHandler::OnBackclick() {
  LoadThroughLoadingScene(GetEngine(), kTrainSelectionScene);
}

void LevelSelectionHandler::ShowUnlockPopUp() {
  // Whole objects are deactivated here, not just their canvases, which takes the level buttons
  // away behind the pop-up. closeUnlockUsingStarsPopUp has to activate them again.
  for (const auto& object : {_LevelDetailsPopUp, _LevelPageUI, AllLevels_obj}) {
    if (object) object->SetActive(false);
  }
  // Live at once, unlike the other panels, whose state waits for ChangeState.
  mPopUpState = e_POPUP_STATE::UnlockUsingStarsPopUp;
  ShowPanel(_UnlockUsingStarsPopUp.Get());
  HidePanel(_LevelPageUI.Get());
  const sw::SaveStore& store = GetEngine().Store();
  const auto gate = NextGate();
  // Without a next gate both requirements read 0; the unlock buttons then do nothing, as they ask
  // NextGate again.
  const int32_t stars = gate ? GlobalVariables::RequiredStarsForLevel(*gate) : 0;
  const int32_t coins = gate ? GlobalVariables::RequiredCoinsForLevel(*gate) : 0;
  SetText(_StarReqText, "Req : " + std::to_string(stars) + "\nAva : " +
                            std::to_string(store.GetInt(GlobalVariables::sTotalStarsGained)));
  SetText(_CoinReqText, "Req : " + std::to_string(coins) + "\nAva : " +
                            std::to_string(store.GetInt(GlobalVariables::sTotalCoinsAvaliable)));
}

void LevelSelectionHandler::BuyGate(int32_t gate, std::optional<int32_t> coins_left) {
  // The new count and the payment go to the store in one SetAll call. An empty coins_left means
  // the gate was opened by stars, which are compared but not spent, so the coin entry is left out.
  sw::SaveEntries entries{{GlobalVariables::sTotalUnlockedLevels, gate}};
  if (coins_left) entries.emplace_back(GlobalVariables::sTotalCoinsAvaliable, *coins_left);
  GetEngine().Store().SetAll(entries);
  closeUnlockUsingStarsPopUp();
  // Keeps the next level from lagging behind the count just saved, and the redraw below then hides
  // the gate's marker and shows the level's open face.
  GlobalVariables::iNextLevelToUnlock = gate;
  SetUnlockedLevelCount(gate);
  if (coins_left) SetCoinAndStarData();
}

void LevelSelectionHandler::OnUnlockUsingStars() {
  const auto gate = NextGate();
  if (!gate) return;
  const int32_t stars = GetEngine().Store().GetInt(GlobalVariables::sTotalStarsGained);
  // Too few stars leaves the pop-up open, so the player can still choose coins; too few coins
  // closes it.
  if (stars >= GlobalVariables::RequiredStarsForLevel(*gate)) BuyGate(*gate, std::nullopt);
}

void LevelSelectionHandler::OnUnlockUsingCoins() {
  const auto gate = NextGate();
  if (!gate) return;
  const int32_t coins = GetEngine().Store().GetInt(GlobalVariables::sTotalCoinsAvaliable);
  const int32_t price = GlobalVariables::RequiredCoinsForLevel(*gate);
  if (coins < price) {
    closeUnlockUsingStarsPopUp();
    return;
  }
  // The price is widened before it is negated, so the negation cannot overflow. The result is the
  // balance left, which BuyGate saves with the unlock.
  BuyGate(*gate, AddCoins(coins, -int64_t{price}));
}

void LevelSelectionHandler::closeUnlockUsingStarsPopUp() {
  for (const auto& object :
       {_LevelDetailsPopUp, _LevelPageUI, _UnlockUsingStarsPopUp, AllLevels_obj}) {
    // Reactivates everything ShowUnlockPopUp put away. The details object comes back too, but
    // stays undrawn while its canvas is off.
    if (object) object->SetActive(true);
  }
  HidePanel(_UnlockUsingStarsPopUp.Get());
  mPopUpState = e_POPUP_STATE::None;
  // Goes through the opening step again, which shows the map page and makes it live half a second
  // after that.
  CallLater("CallAnimAfterDelay", kStep_s);
}

void LevelSelectionHandler::ChangeStaterate() {
  // OnButtonClick accepts no name in this state, so the screen ignores buttons until something
  // sets another state.
  mPopUpState = e_POPUP_STATE::ratepop;
}

void LevelSelectionHandler::SetVisibleLayer(sw::SceneObject* object) {
  // Shows the panel through its canvas alone, without a show animation and without changing the
  // state.
  SetCanvasEnabled(object, true);
}

void LevelSelectionHandler::SetInviisbleLayer(sw::SceneObject* object) {
  SetCanvasEnabled(object, false);
}

}  // namespace game
