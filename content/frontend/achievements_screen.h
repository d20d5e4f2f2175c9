#pragma once
// The achievements page of the menu scene, and the button on the menu page that opens it.

namespace sw {

class Scene;
class SceneObject;

void AddAchievementsPage(Scene& scene, SceneObject& menu_page);

}  // namespace sw
