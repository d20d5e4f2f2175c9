#pragma once
// The gameplay pop-ups: "LevelComplete" (stars, XP and coins earned, next level, retry, home,
// more games), "LevelFailed" (title, level, retry, home, more games) and "PausePopUp" (level,
// the run's driving time "DrivingTime", resume, retry, home, sound, more games). Each is a root
// object with its own canvas above the HUD, a dimmer over the view and a card; each starts
// hidden, its canvas disabled.

namespace sw {

class Scene;

void BuildGameplayPopUps(Scene& scene, int sort_order);

}  // namespace sw
