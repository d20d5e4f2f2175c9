#pragma once
// The gameplay HUD and its pop-ups, as a gameplay scene holds them, with every object name that
// the gameplay controller, the level timer and the driving controls look up.
//
// "GamePlayUICanvas" (sort order kHudSortOrder) is laid out for phone screens from 1280x720
// reference units, kept at the full reference height, each control pinned to the edge or corner
// it belongs to: pause, camera and lights top left; timer, speed and speed limit top centre; XP
// and stars top right; horn under the left thumb; throttle ("Accelerometer", vertical, 0..1),
// brake ("Break") and reverse under the right thumb; the junction slider
// ("DirectionChangeSlider", -1..1, resting at 0) bottom centre; the warning text mid-screen;
// over it all the tutorial hint (content/hud/tutorial_hint.h).
// "LevelComplete", "LevelFailed" and "PausePopUp" are root objects with canvases of sort order
// kPopUpSortOrder. They stay active and start hidden with their canvas disabled: pop-ups share
// button names ("Retry", "Home", "MoreGames"), which the dispatcher tells apart by game state.
// The sound switch "Sound" is on the pause pop-up only: the dispatcher takes it in the pause
// state alone, and the controller looks it up once to show its sprite.
// Buttons click into GamePlayManager::OnButtonClick with their name; a press on the throttle
// calls OnAccelSliderClick, one on the junction slider OnDirectionChnageSliderClick. The brake
// and reverse buttons take touches; their press-and-hold behaviour, and the junction slider's
// return to 0 on release, are components of their own, added with the train controls.
// The HUD shrinks to fit on screens narrower than 16:9 and keeps the full height on wider ones.
// Icons sit on dark plates and floating texts carry a dark outline, so both read on snow and on
// a night sky. Cues say what to do next by motion as well as colour: the arrow to swipe pulses
// while a junction is armed, the horn's icon while a horn zone waits, and the speed carries its
// unit.

#include "content/hud/ui_elements.h"

namespace sw {

class Scene;
class SceneObject;

inline constexpr int kHudSortOrder = 10;
inline constexpr int kPopUpSortOrder = 20;

// Places on the HUD canvas that the layout keeps clear for read-outs added by other builders:
// the distance to the next stop under the XP panel, top right, and a level's title card under
// the top strip, centred.
UiPlace DistanceReadOutPlace();
UiPlace TitleCardPlace();

// Builds the HUD and the three pop-ups into `scene`; returns the HUD canvas object.
SceneObject& BuildGameplayHud(Scene& scene);

}  // namespace sw
