#pragma once
// The tutorial hint of the gameplay HUD: a light overlay under the controls, and over them the
// text box "InsBG" with its text "InstructionText" and its "InsOkButton", the "Halt" button
// under the box, and the pointing hand "InstructionHand", which carries the InstructionHandler
// and the InstructionPlaces that keep the hand's place beside each HUD control on any screen's
// width. The buttons click into the gameplay dispatcher with their names. All of it starts hidden,
// the hand off the screen.

namespace sw {

class Image;
class Scene;
class SceneObject;

// Made first, so that it draws under every control and takes no touch.
Image& BuildTutorialOverlay(Scene& scene, SceneObject& hud);
// Made last, so that it draws over the controls.
void BuildTutorialHint(Scene& scene, SceneObject& hud, Image& overlay);

}  // namespace sw
