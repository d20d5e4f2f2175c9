/*
 * Runs a selection page as a chain of delayed calls by method name, behind two gates that
 * OnButtonClick checks: mState and GlobalVariables::mMenuState. A step to another train closes the
 * second gate, sends the page out, moves the camera and brings the page back, and ChnageState then
 * reopens the gate. Unlocks are kept in the save store as a string with one character per train,
 * beside a separate count, and the page's checks read that string through UnlockString, which
 * repairs it. The shown index counts from 0, while the unlock and price methods take train numbers
 * from 1.
 */
#include "game/frontend/train_selection_handler.h"

#include <algorithm>
#include <array>

#include "game/audio/sound_controller.h"
#include "game/core/global_variables.h"
#include "game/effects/button_anims.h"
#include "game/frontend/scene_flow.h"
#include "game/frontend/selection_train_script.h"
#include "game/frontend/train_selection_camera.h"
#include "game/services/achievements_handler.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"
#include "platform/storage/save_store.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace game {
namespace {

constexpr char kNext[] = "Next";
constexpr char kNextStore[] = "NextStore";
constexpr char kPrev[] = "Prev";
constexpr char kPrevStore[] = "PrevStore";
constexpr char kPlay[] = "Play";
constexpr char kBack[] = "Back";
constexpr char kBackKey[] = "OrvexBackButton";
constexpr char kBuy[] = "Buy";

constexpr char kUnlockTrainPopUpCount[] = "UnlockTrainPopUpCount";
// Saved when the pop-up key is missing, and replaced by the value below the first time train 2 is
// shown unlocked.
constexpr char kPopupFirst[] = "qwe";
constexpr char kPopupDone[] = "DONE";
// One character per train, train 1 first, so only the free train is open.
constexpr char kFirstRunUnlocks[] = "1000000000";
constexpr char kPowerUnit[] = "KW";

constexpr float kFirstButtonPass_s = 1.0f;
constexpr float kStepButtonPass_s = 1.5f;
constexpr float kPageInToClicks_s = 0.75f;
// Counted from the same moment as kPageInToClicks_s, so look-around opens 0.25 s after clicks do.
constexpr float kLookAroundAfterPass_s = 1.0f;
constexpr float kLeave_s = 0.5f;

// Entry 0 belongs to train 2, since train 1 is free and has no label.
constexpr std::array<const char*, 9> kPriceLabels{
    "5,000", "10,000", "15,000", "20,000", "30,000", "45,000", "60,000", "1,00,000", "1,50,000"};

int32_t TrainCount() {
  return GlobalVariables::iTotalTrainsAvalaiable;
}

std::string AllUnlocked() {
  return std::string(static_cast<size_t>(TrainCount()), '1');
}

void SetText(sw::Text* text, std::string value) {
  if (text) text->SetString(std::move(value));
}

// A control that is an image carrying a button: shown or hidden (with its label and icons),
// clickable or not.
void SetControl(sw::Image* image, bool shown, bool interactable) {
  // An unset control is skipped. For the others only the graphics and the button are switched; the
  // object's own active state is not touched.
  if (!image) return;
  for (sw::Graphic* graphic : image->Object().GetComponentsInChildren<sw::Graphic>())
    graphic->SetEnabled(shown);
  if (sw::Button* button = image->Object().GetComponent<sw::Button>())
    button->SetInteractable(interactable);
}

void PlayClick() {
  if (SoundController* sound = SoundController::Instance.Get()) sound->OnButtonClick();
}

// The unlocks of `saved` as a valid string: a '1' wherever it had one, '0' elsewhere, the free
// first train always open. Equal to `saved` when that was valid already.
std::string Repaired(const std::string& saved) {
  // With ten trains a saved "1x1" becomes "1010000000". Characters past the last train are
  // dropped.
  std::string fixed(static_cast<size_t>(TrainCount()), '0');
  for (size_t i = 0; i < fixed.size() && i < saved.size(); ++i) {
    if (saved[i] == '1') fixed[i] = '1';
  }
  // Needs a train count of at least 1, or there is no first character to set.
  fixed[0] = '1';
  return fixed;
}

}  // namespace

TrainSelectionHandler::TrainSelectionHandler()
    : Train_names{"Lanceman Scot",  "Trans Riviera",   "Maddington Rail", "Tinyman Flight",
                  "Ornish Scot",    "Cathredal Flyer", "Dorset Belle",    "Jetsetter Dream",
                  "Highland Track", "Lancastrian Trot"},
      Train_ptype{"COAL",  "STEAM",    "COAL",  "STEAM",    "ELECTRIC",
                  "SOLAR", "ELECTRIC", "SOLAR", "ELECTRIC", "STEAM"},
      Train_Guage{"1800MM", "1970MM", "1625MM", "1762MM", "1824MM",
                  "1400MM", "1600MM", "1700MM", "1865MM", "1926MM"},
      Train_pOut{"750", "820", "910", "980", "1050", "1110", "1200", "1510", "1715", "1900"} {}

// Several of these names are also passed as strings to CallLater below, so both places must spell
// them alike, "ChnageState" included.
void TrainSelectionHandler::BindMethods(sw::MethodTable<TrainSelectionHandler>& table) {
  table.Add("OnButtonClick", &TrainSelectionHandler::OnButtonClick);
  table.Add("OnUnlockTrain", &TrainSelectionHandler::OnUnlockTrain);
  table.Add("OnUnlockTraina", &TrainSelectionHandler::OnUnlockTraina);
  table.Add("SetCoinAndClose", &TrainSelectionHandler::SetCoinAndClose);
  table.Add("ChnageState", &TrainSelectionHandler::ChnageState);
  table.Add("SetButtonvisibilityInStart", &TrainSelectionHandler::SetButtonvisibilityInStart);
  table.Add("SetCameraToCurrentlySelectedTrain",
            &TrainSelectionHandler::SetCameraToCurrentlySelectedTrain);
  table.Add("enableCameraRotation", &TrainSelectionHandler::enableCameraRotation);
  table.Add("OnPlayClick", &TrainSelectionHandler::OnPlayClick);
  table.Add("OnBackButtonClick", &TrainSelectionHandler::OnBackButtonClick);
}

int32_t TrainSelectionHandler::getTrainCost(int32_t train) {
  return GlobalVariables::TrainCost(train);
}

std::string TrainSelectionHandler::PriceLabel(int32_t train) {
  // Train 2 takes entry 0 and train 10 entry 8; the range check keeps the index inside the nine
  // labels.
  return train >= 2 && train <= 10 ? kPriceLabels[static_cast<size_t>(train - 2)] : "";
}

bool TrainSelectionHandler::IsUnlockedInStore(const sw::SaveStore& store, int32_t train) {
  const std::string& key = GlobalVariables::sTrainsUnlockedString;
  if (train == 1 || !store.HasKey(key)) return true;
  // The store is read only here, so nothing is repaired: a string too short to reach the train
  // counts as locked.
  const std::string unlocks = store.GetString(key);
  return train >= 1 && static_cast<size_t>(train) <= unlocks.size() &&
         unlocks[static_cast<size_t>(train - 1)] == '1';
}

void TrainSelectionHandler::OnCreate() {
  // Reads the unlocks through UnlockString, so a missing or malformed string has been put right
  // before OnStart fills the page.
  CheckAllTrainsUnlocked();
  Instance = this;
  mState = e_TRAINSELECTIONPAGE_sSTATE::ButtonEnabled;
  GlobalVariables::mCurrentScene = eCURRENT_SCENE::TrainSelection;
}

void TrainSelectionHandler::OnStart() {
  int32_t& shown = GlobalVariables::i_CurrentTrainSelected;
  // The reference writes back to the global: with ten trains a stale index of 12 becomes 9, the
  // last train.
  shown = std::clamp(shown, 0, TrainCount() - 1);
  // Busy until the train page has come in.
  GlobalVariables::mMenuState = eMENU_STATE::LevelSelection;
  // Tells the first SetButtonvisibilityInStart that it belongs to the start and not to a step
  // between trains.
  isCallFromStart = true;
  SetCoinAndStarData();
  SetCameraToCurrentlySelectedTrain();
  CallLater("SetButtonvisibilityInStart", kFirstButtonPass_s);
  if (sw::SceneObject* page = _trainselectionpage.Get()) page->SetActive(true);
}

void TrainSelectionHandler::OnButtonClick(const std::string& name) {
  if (mState != e_TRAINSELECTIONPAGE_sSTATE::ButtonEnabled) return;
  if (GlobalVariables::mMenuState != eMENU_STATE::TrainSelection) return;
  if (name == kNext || name == kNextStore) {
    PlayClick();
    // Closed before the step begins, so a second tap during the animation is dropped and cannot
    // skip a train.
    GlobalVariables::mMenuState = eMENU_STATE::LevelSelection;
    OnNextClick();
  } else if (name == kPrev || name == kPrevStore) {
    PlayClick();
    GlobalVariables::mMenuState = eMENU_STATE::LevelSelection;
    OnPrevClick();
  } else if (name == kPlay) {
    // The global holds an index from 0 and the check takes a number from 1, hence the + 1.
    if (!CheckWhetherTrainUnlocked(GlobalVariables::i_CurrentTrainSelected + 1)) return;
    PlayClick();
    mb_IsCameraRotationEnable = false;
    Leave("OnPlayClick");
  } else if (name == kBack || name == kBackKey) {
    PlayClick();
    Leave("OnBackButtonClick");
  } else if (name == kBuy) {
    PlayClick();
    OnBuyTrainClick();
  }
}

void TrainSelectionHandler::Leave(const char* callback) {
  // Set before the wait, so no other button can start a second scene change while this one is
  // pending. Only OnCreate enables the buttons again.
  mState = e_TRAINSELECTIONPAGE_sSTATE::Animating;
  if (TrainSelectionCamera* camera = _cameraScr.Get()) camera->FadeToLoading();
  CallLater(callback, kLeave_s);
}

std::string TrainSelectionHandler::UnlockString() {
  sw::SaveStore& store = GetEngine().Store();
  const std::string& key = GlobalVariables::sTrainsUnlockedString;
  if (!store.HasKey(key)) {
    // Saved at once and not just returned, because IsUnlockedInStore treats a missing key as every
    // train open.
    store.SetString(key, kFirstRunUnlocks);
    return kFirstRunUnlocks;
  }
  const std::string saved = store.GetString(key);
  const std::string fixed = Repaired(saved);
  // Writing only on a difference spares the store a write on each check of a valid string.
  if (fixed != saved) {
    sw::LogWarning("TrainSelectionHandler: saved train unlocks \"" + saved + "\" are malformed; " +
                   "repaired to \"" + fixed + "\"");
    store.SetString(key, fixed);
  }
  return fixed;
}

bool TrainSelectionHandler::CheckWhetherTrainUnlocked(int32_t train) {
  const std::string unlocks = UnlockString();
  return train >= 1 && train <= static_cast<int32_t>(unlocks.size()) &&
         unlocks[static_cast<size_t>(train - 1)] == '1';
}

// Builds the entries without saving them, so that a caller can add its own to the same write, as
// the purchase does with the coins.
sw::SaveEntries TrainSelectionHandler::UnlockEntries(int32_t train) {
  std::string unlocks = UnlockString();
  // Relies on the caller for a train that is in range and still locked: the index is not checked
  // here, and a train already open would be counted twice.
  unlocks[static_cast<size_t>(train - 1)] = '1';
  const int32_t count =
      std::min(GetEngine().Store().GetInt(GlobalVariables::sTotalTrainsUnlocked) + 1, TrainCount());
  return {{GlobalVariables::sTotalTrainsUnlocked, count},
          {GlobalVariables::sTrainsUnlockedString, unlocks}};
}

void TrainSelectionHandler::OnUnlockTrain(int32_t train) {
  // Leaving an open train alone keeps the count from rising twice for it.
  if (train < 1 || train > TrainCount() || CheckWhetherTrainUnlocked(train)) return;
  GetEngine().Store().SetAll(UnlockEntries(train));
  SetVisibilityOfBuyButton(train);
}

void TrainSelectionHandler::OnUnlockTraina() {
  constexpr int32_t kSecondTrain = 2;
  if (CheckWhetherTrainUnlocked(kSecondTrain)) return;
  std::string unlocks = UnlockString();
  unlocks[kSecondTrain - 1] = '1';
  GetEngine().Store().SetString(GlobalVariables::sTrainsUnlockedString, unlocks);
}

void TrainSelectionHandler::OnBuyTrainClick() {
  const int32_t train = GlobalVariables::i_CurrentTrainSelected + 1;
  // A second tap on Buy before the controls change must not pay again for the same train.
  if (CheckWhetherTrainUnlocked(train)) return;
  sw::SaveStore& store = GetEngine().Store();
  const int32_t cost = getTrainCost(train);
  const int32_t balance = store.GetInt(GlobalVariables::sTotalCoinsAvaliable);
  // A balance equal to the cost is enough: 5000 coins against a cost of 5000 go through and leave
  // 0.
  if (balance < cost) return;
  // The unlock and the payment are one write: a crash between them must not lose either.
  sw::SaveEntries entries = UnlockEntries(train);
  entries.emplace_back(GlobalVariables::sTotalCoinsAvaliable, balance - cost);
  store.SetAll(entries);
  // The coin text, the controls and the final check read the store again, so they must come after
  // the write.
  SetCoinAndStarData();
  SetVisibilityOfBuyButton(train);
  CheckAllTrainsUnlocked();
}

void TrainSelectionHandler::SetCoinAndClose() {
  SetText(_tAvaliableCoinCount.Get(),
          std::to_string(GetEngine().Store().GetInt(GlobalVariables::sTotalCoinsAvaliable)));
  // Opens the click gate at once, without the wait that follows a page animation.
  GlobalVariables::mMenuState = eMENU_STATE::TrainSelection;
}

void TrainSelectionHandler::CheckAllTrainsUnlocked() {
  sw::SaveStore& store = GetEngine().Store();
  const std::string all = AllUnlocked();
  // Count and string are matched in both directions: a full string raises the count to the total,
  // and a count at the total fills the string. With ten trains, "1111111111" beside a count of 9
  // makes the count 10. If neither is complete, both stay as they are.
  if (UnlockString() == all) store.SetInt(GlobalVariables::sTotalTrainsUnlocked, TrainCount());
  if (store.GetInt(GlobalVariables::sTotalTrainsUnlocked) == TrainCount() &&
      store.GetString(GlobalVariables::sTrainsUnlockedString) != all)
    store.SetString(GlobalVariables::sTrainsUnlockedString, all);
  AchievementsHandler::Instance(GetEngine())
      .CheckForAchievements(eACHIEVEMENTSTAG::Unlock_AllTrains);
}

void TrainSelectionHandler::ChnageState() {
  // The delayed call carries no argument, so trainSelectionUIVisibility leaves the wanted state in
  // _state beforehand.
  GlobalVariables::mMenuState = _state;
}

void TrainSelectionHandler::OnNextClick() {
  int32_t& shown = GlobalVariables::i_CurrentTrainSelected;
  ++shown;
  if (shown >= TrainCount()) {
    shown = TrainCount() - 1;
    return;
  }
  // The old train's texts stay in place while the page goes out; SetButtonvisibilityInStart writes
  // the new ones 1.5 s later.
  trainSelectionUIVisibility(false);
  CallLater("SetButtonvisibilityInStart", kStepButtonPass_s);
  OnButtonClickForTrainChange();
}

void TrainSelectionHandler::OnPrevClick() {
  int32_t& shown = GlobalVariables::i_CurrentTrainSelected;
  --shown;
  if (shown < 0) {
    shown = 0;
    return;
  }
  OnButtonClickForTrainChange();
  trainSelectionUIVisibility(false);
  CallLater("SetButtonvisibilityInStart", kStepButtonPass_s);
}

void TrainSelectionHandler::OnButtonClickForTrainChange() {
  mb_IsCameraRotationEnable = false;
  CallLater("SetCameraToCurrentlySelectedTrain", 0.0f);
}

void TrainSelectionHandler::SetCameraToCurrentlySelectedTrain() {
  // Stays off during the flight, or a drag could move the new anchor while the camera is on its
  // way. enableCameraRotation turns it on again after the page is back.
  mb_IsCameraRotationEnable = false;
  const int32_t shown = GlobalVariables::i_CurrentTrainSelected;
  // Gives null for an index outside the list, and ChangeTrainCamera takes a null anchor as the
  // request for its fixed position.
  const auto script = [this](int32_t index) -> SelectionTrainScript* {
    return index >= 0 && static_cast<size_t>(index) < _selectionTrainScrs.size()
               ? _selectionTrainScrs[static_cast<size_t>(index)].Get()
               : nullptr;
  };
  if (TrainSelectionCamera* camera = _cameraScr.Get()) {
    SelectionTrainScript* train = script(shown);
    camera->ChangeTrainCamera(train ? train->TrainFrontViewCameraPos.Get() : nullptr,
                              train ? train->TrainEngineTarget.Get() : nullptr);
  } else {
    sw::LogWarning("TrainSelectionHandler: no showroom camera");
  }
  // The neighbours are the trains the player can come back from.
  for (const int32_t neighbour : {shown - 1, shown + 1}) {
    // At index 0 the neighbours are -1 and 1; the lookup turns -1 into null and it is skipped. The
    // shown train is not reset here.
    if (SelectionTrainScript* train = script(neighbour)) train->ResetToOriginalPos();
  }
}

void TrainSelectionHandler::enableCameraRotation() {
  mb_IsCameraRotationEnable = true;
}

void TrainSelectionHandler::SetButtonvisibilityInStart() {
  SetVisibilityOfButtons();
  if (isCallFromStart) CheckForUnlockPopUp();
  trainSelectionUIVisibility(true);
  // Cleared after the check above has read it, so later steps between trains do not raise the
  // pop-up count.
  isCallFromStart = false;
  SetVisibilityOfBuyButton(GlobalVariables::i_CurrentTrainSelected + 1);
  CallLater("enableCameraRotation", kLookAroundAfterPass_s);
}

void TrainSelectionHandler::SetVisibilityOfButtons() {
  const int32_t shown = GlobalVariables::i_CurrentTrainSelected;
  // With ten trains index 9 turns Next off and index 0 turns Prev off, so neither button can step
  // past its end.
  const bool next = shown < TrainCount() - 1;
  const bool prev = shown > 0;
  SetControl(_NextButton.Get(), next, next);
  SetControl(_PrevButton.Get(), prev, prev);
}

void TrainSelectionHandler::SetVisibilityOfBuyButton(int32_t train) {
  sw::SaveStore& store = GetEngine().Store();
  if (!store.HasKey(GlobalVariables::popupRaised))
    store.SetString(GlobalVariables::popupRaised, kPopupFirst);
  // Buy, price and Play all follow this one flag, so Buy and Play are not offered together.
  const bool unlocked = CheckWhetherTrainUnlocked(train);
  SetControl(_gBuyButton.Get(), !unlocked, !unlocked);
  // The price tag only displays, so any button on it stays off in both cases.
  SetControl(_gPriceTag.Get(), !unlocked, false);
  if (sw::Text* buy_text = _gBuyText.Get()) buy_text->SetEnabled(!unlocked);
  SetControl(_gPlayButton.Get(), unlocked, unlocked);
  SetText(_tTrainCost.Get(), unlocked ? "" : PriceLabel(train));
  if (unlocked && train == 2 && store.GetString(GlobalVariables::popupRaised) == kPopupFirst)
    store.SetString(GlobalVariables::popupRaised, kPopupDone);

  // Only the names are measured, so the four lists must keep the same length for the shared index
  // to be valid.
  if (train < 1 || static_cast<size_t>(train) > Train_names.size()) return;
  const size_t i = static_cast<size_t>(train - 1);
  SetText(Train_name_txt.Get(), Train_names[i]);
  SetText(Train_pType_txt.Get(), Train_ptype[i]);
  SetText(Train_Guage_txt.Get(), Train_Guage[i]);
  // The unit is joined without a space: train 1 reads "750KW".
  SetText(Train_pOut_txt.Get(), Train_pOut[i] + kPowerUnit);
}

void TrainSelectionHandler::SetCoinAndStarData() {
  sw::SaveStore& store = GetEngine().Store();
  SetText(_tAvaliableCoinCount.Get(),
          std::to_string(store.GetInt(GlobalVariables::sTotalCoinsAvaliable)));
  SetText(_tAvaliableStarCount.Get(),
          std::to_string(store.GetInt(GlobalVariables::sTotalStarsGained)));
  // Replaces the star text just set, because the recount may differ from the total that was saved.
  StarsCount();
}

void TrainSelectionHandler::StarsCount() {
  sw::SaveStore& store = GetEngine().Store();
  int32_t total = 0;
  // Levels count from 1, and each has its own key: the shared prefix followed by the level number.
  for (int32_t level = 1; level <= GlobalVariables::iTotalLevels; ++level)
    total += store.GetInt(GlobalVariables::sStarsGainedInEachLevel + std::to_string(level));
  // The total is summed afresh and overwritten, so repeated visits cannot inflate it.
  store.SetInt(GlobalVariables::sTotalStarsGained, total);
  SetText(_tAvaliableStarCount.Get(), std::to_string(total));
}

void TrainSelectionHandler::CheckForUnlockPopUp() {
  sw::SaveStore& store = GetEngine().Store();
  // Goes by the saved count, so it stops rising once that count reaches the total.
  if (store.GetInt(GlobalVariables::sTotalTrainsUnlocked) != TrainCount())
    store.SetInt(kUnlockTrainPopUpCount, store.GetInt(kUnlockTrainPopUpCount) + 1);
}

void TrainSelectionHandler::trainSelectionUIVisibility(bool shown) {
  ButtonAnims* page = _TrainSelectionUI.Get();
  // A missing group costs only the animation. The code carries on, because the delayed state
  // change below must still be set up or clicks would stay off.
  if (!page) {
    sw::LogWarning("TrainSelectionHandler: no train page animation group");
  } else if (shown) {
    page->CallAllAnims();
  } else {
    page->ReverseAll();
  }
  // Hiding ends here, which leaves the click gate closed until the page is shown again.
  if (!shown) return;
  _state = eMENU_STATE::TrainSelection;
  CallLater("ChnageState", kPageInToClicks_s);
}

void TrainSelectionHandler::OnPlayClick() {
  // Leave has already set this after a click on Play; it matters when the method is called by name
  // on its own.
  mState = e_TRAINSELECTIONPAGE_sSTATE::Animating;
  GetEngine().LoadScene(kLevelSelectionScene);
}

void TrainSelectionHandler::OnBackButtonClick() {
  LoadThroughLoadingScene(GetEngine(), kMenuScene);
}

}  // namespace game
