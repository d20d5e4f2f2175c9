#pragma once
// Where an interface element stands for a panel motion, and the slide that moves it there. Under
// a canvas a unit is the canvas's width for x and its height for y (1 is just off the screen)
// and the coordinate is the element's anchored position, so a resized window keeps it; off a
// canvas a unit is one world unit and the coordinate is the world position. Axis 0 is x, 1 is y.

#include "platform/tween/tween_system.h"

namespace sw {
class SceneObject;
}

namespace game {

float PanelCoordinate(const sw::SceneObject& element, int axis);
void SetPanelCoordinate(sw::SceneObject& element, int axis, float value);
float PanelUnit(const sw::SceneObject& element, int axis);
// Moves the coordinate to `target` with `options`; the start is read when the delay ends, so a
// slide picks up wherever the last one left the element.
sw::TweenHandle SlidePanelCoordinate(sw::SceneObject& element, int axis, float target,
                                     sw::TweenOptions options);

}  // namespace game
