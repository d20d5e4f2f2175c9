#pragma once
// Wires HUD controls to the gameplay controller the way a scene file binds them. The controller
// is made after the HUD, so each binding looks GamePlayManager::Instance up when it fires; with
// no controller in the scene it logs and does nothing.

namespace sw {

class Button;
class Slider;

// A click calls GamePlayManager::OnButtonClick with the button's object name.
void BindToGameplayDispatcher(Button& button);
// A click calls LevelEnabler::OnButtonClick, the pop-ups' dispatcher, which asks for the ad of
// each way out of a pop-up before the controller acts.
void BindToLevelDispatcher(Button& button);
// A press on the throttle calls GamePlayManager::OnAccelSliderClick.
void BindThrottlePress(Slider& throttle);
// A press on the junction slider calls GamePlayManager::OnDirectionChnageSliderClick.
void BindDirectionPress(Slider& direction);

}  // namespace sw
