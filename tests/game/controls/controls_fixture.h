#pragma once
// The gameplay test scene with the driving HUD's hold buttons added: brake, reverse (with its
// indicator) and horn. Presses and releases go straight to the buttons' pointer handlers.

#include "game/train/horn_check_script.h"
#include "game/train/train_break_script.h"
#include "platform/ui/image.h"
#include "platform/ui/pointer_handler.h"
#include "tests/game/gameplay/gameplay_fixture.h"

namespace game::test {

constexpr char kBackwardSprite[] = "icon_backward";
constexpr char kForwardSprite[] = "icon_forward";

class ControlsTest : public GameplayTest {
 protected:
  void SetUp() override {
    GameplayTest::SetUp();
    TrainBreakScript::waitForbreak = false;
    LevelEnabler::TrainDirection = 1;
    LevelEnabler::ReverseDone = false;
  }

  // The level as StartLevel builds it, and the three buttons on its HUD.
  void StartWithButtons(LevelSpec spec = {}) {
    StartLevel(std::move(spec));
    sw::SceneObject& hud = Named("GamePlayUICanvas");
    indication_ = &engine.CreateObject("ReverseIndication", &hud);
    indication_->SetActive(false);
    brake_ = &AddButton<TrainBreakScript>("Break", hud, false);
    sw::SceneObject& reverse_object = engine.CreateObject("Reverse", &hud);
    reverse_object.AddComponent<sw::Image>("icon_reverse");
    reverse_object.SetActive(false);  // set up before its creation hook runs
    reverse_ = &reverse_object.AddComponent<TrainBreakScript>(true);
    reverse_->ReverseButtons = {kBackwardSprite, kForwardSprite};
    reverse_->reverseIndication = indication_;
    reverse_object.SetActive(true);
    horn_ = &AddButton<HornCheckScript>("Horn", hud);
  }

  static void Press(sw::PointerHandler& button) { button.OnPointerDown({}); }
  static void Release(sw::PointerHandler& button) { button.OnPointerUp({}); }

  float Throttle() { return SliderOf("Accelerometer").Value(); }
  const std::string& ReverseSprite() {
    return reverse_->Object().GetComponent<sw::Image>()->Sprite();
  }
  bool IndicationShown() const { return indication_->IsActiveSelf(); }
  bool Heard(const std::string& sound) const {
    return std::find(sounds.begin(), sounds.end(), sound) != sounds.end();
  }

  TrainBreakScript* brake_ = nullptr;
  TrainBreakScript* reverse_ = nullptr;
  HornCheckScript* horn_ = nullptr;
  sw::SceneObject* indication_ = nullptr;

 private:
  template <class Button, class... Args>
  Button& AddButton(const char* name, sw::SceneObject& hud, Args... args) {
    sw::SceneObject& object = engine.CreateObject(name, &hud);
    object.AddComponent<sw::Image>();
    return object.AddComponent<Button>(args...);
  }
};

}  // namespace game::test
