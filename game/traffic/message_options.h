#pragma once
// The messages sent to a mover's object at one waypoint: seven parallel lists with one entry per
// message, the method name and the kind and value of its argument.

#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace sw {
class SceneObject;
}  // namespace sw

namespace game {

struct MessageOptions {
  enum class ValueType { None = 0, Object = 1, Text = 2, Numeric = 3, Vector2 = 4, Vector3 = 5 };

  std::vector<std::string> message;  // an empty name is skipped
  std::vector<ValueType> type;
  std::vector<sw::Ref<sw::SceneObject>> obj;
  std::vector<std::string> text;
  std::vector<float> num;
  std::vector<sw::Vec2> vect2;
  std::vector<sw::Vec3> vect3;
};

}  // namespace game
