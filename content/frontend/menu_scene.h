#pragma once
// "MenuScene": the diorama (menu_diorama.h) seen by the intro camera, which glides from far out
// to its resting pose ("MenuCameraPos") and then starts the little train and the menu page. The
// page ("MenuPage", its own canvas with the page's ButtonAnims) holds the title, "Play",
// "MoreGames" and "Sounds" (with the icons "SoundOn" and "SoundOff"). Play and Sounds click
// through the front end's click dispatcher; the page's own MoreGames calls the menu controller
// directly, since the dispatcher drops that name. A banner ("NoticeBanner") shows the
// platform's notices for the player; "GUIClickEvent" passes the back key on. The page's "Quit"
// opens the exit overlay ("ExitPage", kept for the whole run), whose "ExitYes" and "ExitNo"
// click into it as Quit does.

#include <span>

#include "content/trains/train_model.h"

namespace sw {

class Scene;

// The diorama's train is the first of `trains`; with none the board stays empty.
void BuildMenuScene(Scene& scene, std::span<const TrainModel> trains);

}  // namespace sw
