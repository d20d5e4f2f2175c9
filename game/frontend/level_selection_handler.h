#pragma once
// The level map's screen, one per scene, reached through Instance. It shows which levels are
// open and their stars, the star total and the coin balance; turns a completed level into the
// next unlocked one; sells the gate levels (6, 11, ..., 46) for stars (a threshold, nothing
// spent) or coins (spent, in one save); opens a level's details and plays it in its theme scene
// through the loading scene. Every command arrives as a name through OnButtonClick and acts by
// the pop-up state; pop-ups animate by their panels' show and hide messages and the state lands
// through timed calls by name.
//
// A level that does not ship (not in the playable set the scene gives) shows a "coming soon"
// face, never opens, and so can never leave the map faded out.

#include <array>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/core/enums.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/render/mesh_renderer.h"

namespace sw {
class Image;
class Text;
}  // namespace sw

namespace game {

class LevelSelectionCamera;

class LevelSelectionHandler : public sw::Behaviour<LevelSelectionHandler> {
 public:
  static inline sw::Ref<LevelSelectionHandler> Instance;
  static inline std::string PlayingTheme;

  e_POPUP_STATE mPopUpState = e_POPUP_STATE::Levels;
  // Panels, animated by the messages CallAllAnims and ReverseAll; each carries a canvas, drawn
  // while the panel is shown.
  sw::Ref<sw::SceneObject> _LevelDetailsPopUp, _LevelPageUI, _UnlockUsingStarsPopUp;
  sw::Ref<sw::SceneObject> AllLevels_obj;
  // Index i for level i + 1: a collider named "Level" + number, a face (its mesh renderer) and
  // its star marks as its first children.
  std::vector<sw::Ref<sw::SceneObject>> _LevelsButton;
  sw::Ref<sw::SceneObject> _UnlockLevel6, _UnlockLevel11, _UnlockLevel16, _UnlockLevel21,
      _UnlockLevel26, _UnlockLevel31, _UnlockLevel36, _UnlockLevel41, _UnlockLevel46;
  sw::Ref<sw::Text> _TimerText, _StopsText, _XP1, _XP2, _XP3, _LevelNo;
  sw::Ref<sw::Text> _TitleText, _ObjectiveText;  // the chosen level's title and objective
  sw::Ref<sw::Image> _TrainSelected, _ThemeSelected;
  sw::Ref<sw::Text> _StarsCount, _CoinsText;
  std::vector<std::string> _TrainTextures;  // sprites by GlobalVariables::i_CurrentTrainSelected
  std::vector<std::string> _ThemeTextures;  // 0 every other level, 1 the snow levels
  sw::Ref<LevelSelectionCamera> _cameraScr;
  sw::Ref<sw::SceneObject> _AnimationObj;
  e_POPUP_STATE _state = e_POPUP_STATE::None;

  // Fixed in the game, not scene settings.
  static inline const std::vector<int32_t> DessertLevels_ary{1, 3, 5, 7, 8, 10, 13, 15, 18, 20};
  static inline const std::vector<int32_t> Village_nightLevels_ary{100, 105};
  static inline const std::vector<int32_t> SnowLevels_ary{2, 4, 6, 9, 11, 12, 14, 16, 17, 19};
  static inline const std::vector<int32_t> CityLevels_ary{101, 102};
  static inline const std::vector<int32_t> Village_DayLevels_ary{103, 104};

  bool isShowUnlockUsingStarsPopUp = false;
  // Element i is the face of unlocked button i for i < 20; element 20 is every locked face.
  std::vector<sw::Material> _sprites;
  sw::Ref<sw::Text> _StarReqText, _CoinReqText;

  // The levels that ship; the others wear _ComingSoonSprite in place of the locked face.
  std::set<int32_t> _PlayableLevels;
  sw::Material _ComingSoonSprite;

  // The scene `level` plays in: the first theme list in their fixed order that holds it, else
  // the theme of its group of ten (21-30 green island, 31-40 city, 41-50 day); none outside
  // 1..GlobalVariables::iTotalLevels.
  static std::optional<std::string> ThemeSceneOfLevel(int32_t level);

  static void BindMethods(sw::MethodTable<LevelSelectionHandler>& table);

  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;

  void OnButtonClick(const std::string& name);
  void SetLockForImages();
  void UnlockVisibility(int32_t unlocked);
  void SetUnlockedLevelCount(int32_t unlocked);
  void StarsCount();
  void SetCoinAndStarData();
  void ReSetAnimationObject();
  void CallAnimAfterDelay();
  void ChangeState();
  void hideprev();
  void OnLevelClick(const std::string& name);
  void ShowPopUp();
  void setDataAfterDelay();
  void setLevelDetailsAfterDelay();
  void ClosePopUp();
  void CallLevelSelectionAfterDelay();
  void OnPlay();
  void OnPlayClick();
  void OnBackclick();
  void ShowUnlockPopUp();
  void OnUnlockUsingStars();
  void OnUnlockUsingCoins();
  void closeUnlockUsingStarsPopUp();
  void ChangeStaterate();
  void SetVisibleLayer(sw::SceneObject* object);
  void SetInviisbleLayer(sw::SceneObject* object);

 private:
  // One log line for each reference the scene left empty; what needs it then does nothing.
  void ReportMissingReferences() const;
  // The lock markers in gate order.
  std::array<sw::SceneObject*, 9> GateMarkers() const;
  // The gate one above the saved unlocked count, or none.
  std::optional<int32_t> NextGate() const;
  int32_t UnlockedCount() const;
  bool Ships(int32_t level) const;
  void TapOnMap();
  void OpenGateOnTap(int32_t gate);
  void PlayClick() const;
  void PlayClick2() const;
  // Writes the gate level as the unlocked count (with the coin balance when `coins_left` is
  // given, in one save) and redraws.
  void BuyGate(int32_t gate, std::optional<int32_t> coins_left);
  // Draws `panel` and plays its show animations; the other panels stop being drawn.
  void ShowPanel(sw::SceneObject* panel);

  // Each button's face as the scene made it: its unlocked face from index 20 on.
  std::vector<sw::Material> scene_faces_;
};

}  // namespace game
