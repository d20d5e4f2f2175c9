#pragma once
// The showroom: one train of the ten on show at a time, with its name, power type, gauge and
// power output; Next and Prev step through them, a locked train shows its price and Buy, an
// unlocked one Play. Buying spends saved coins; Play goes straight on to the level map with the
// train on show as the selected one (GlobalVariables::i_CurrentTrainSelected), Back returns to
// the menu through the loading scene.
//
// Clicks arrive by button name through OnButtonClick and count only while mState is
// ButtonEnabled and the menu state is TrainSelection: every step to another train sets the menu
// state busy (LevelSelection) until the train page has animated back in, 2.25 s later; at start
// clicks count from 1.75 s. The saved unlock string and count are reconciled when the showroom
// is created and after each purchase; a purchase writes count, string and coins as one
// transaction.

#include <string>
#include <vector>

#include "game/core/enums.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/storage/save_store.h"

namespace sw {
class Image;
class Text;
}  // namespace sw

namespace game {

class ButtonAnims;
class SelectionTrainScript;
class TrainSelectionCamera;

class TrainSelectionHandler : public sw::Behaviour<TrainSelectionHandler> {
 public:
  static inline sw::Ref<TrainSelectionHandler> Instance;

  // Filled at construction; index = train number - 1.
  std::vector<std::string> Train_names;
  std::vector<std::string> Train_ptype;
  std::vector<std::string> Train_Guage;
  std::vector<std::string> Train_pOut;

  sw::Ref<TrainSelectionCamera> _cameraScr;
  std::vector<sw::Ref<SelectionTrainScript>> _selectionTrainScrs;
  sw::Ref<ButtonAnims> _TrainSelectionUI;
  sw::Ref<sw::SceneObject> _trainselectionpage;
  sw::Ref<sw::Image> _NextButton;
  sw::Ref<sw::Image> _PrevButton;
  sw::Ref<sw::Image> _gPlayButton;
  sw::Ref<sw::Image> _gBuyButton;
  sw::Ref<sw::Image> _gPriceTag;
  sw::Ref<sw::Text> _gBuyText;
  sw::Ref<sw::Text> _tTrainCost;
  sw::Ref<sw::Text> Train_name_txt;
  sw::Ref<sw::Text> Train_pType_txt;
  sw::Ref<sw::Text> Train_Guage_txt;
  sw::Ref<sw::Text> Train_pOut_txt;
  sw::Ref<sw::Text> _tAvaliableCoinCount;
  sw::Ref<sw::Text> _tAvaliableStarCount;

  bool mb_IsCameraRotationEnable = false;
  e_TRAINSELECTIONPAGE_sSTATE mState = e_TRAINSELECTIONPAGE_sSTATE::ButtonEnabled;
  bool isCallFromStart = false;
  eMENU_STATE _state = eMENU_STATE::TrainSelection;

  TrainSelectionHandler();

  static void BindMethods(sw::MethodTable<TrainSelectionHandler>& table);
  // Coin price of train number n (1..10), 0 for any other; its fixed price label, empty outside
  // 2..10.
  static int32_t getTrainCost(int32_t train);
  static std::string PriceLabel(int32_t train);
  // False only when the store holds an unlock string and it does not open train number n; the
  // free first train is always open. For those that drive the chosen train.
  static bool IsUnlockedInStore(const sw::SaveStore& store, int32_t train);

  void OnCreate() override;
  void OnStart() override;

  void OnButtonClick(const std::string& name);

  // True when train number n is unlocked; makes the unlock string first when there is none, and
  // repairs a malformed one (keeping every train it unlocks).
  bool CheckWhetherTrainUnlocked(int32_t train);
  void OnUnlockTrain(int32_t train);
  // Unlocks train 2 for nothing, leaving the count; for a control to bind.
  void OnUnlockTraina();
  void SetCoinAndClose();
  void CheckAllTrainsUnlocked();

  // Timed calls.
  void ChnageState();
  void SetButtonvisibilityInStart();
  void SetCameraToCurrentlySelectedTrain();
  void enableCameraRotation();
  void OnPlayClick();
  void OnBackButtonClick();

 private:
  void OnNextClick();
  void OnPrevClick();
  void OnBuyTrainClick();
  void OnButtonClickForTrainChange();
  void SetVisibilityOfButtons();
  void SetVisibilityOfBuyButton(int32_t train);
  void SetCoinAndStarData();
  void StarsCount();
  void CheckForUnlockPopUp();
  void trainSelectionUIVisibility(bool shown);
  void Leave(const char* callback);
  // The saved unlock string, made or repaired (and saved) first when missing or malformed.
  std::string UnlockString();
  // The count and string writes that unlock train number n, in the order they are saved.
  sw::SaveEntries UnlockEntries(int32_t train);
};

}  // namespace game
