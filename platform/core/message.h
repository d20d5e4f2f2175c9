#pragma once
// The optional argument of a method called by name.

#include <string>
#include <variant>

#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace sw {

class SceneObject;

using MessageArg =
    std::variant<std::monostate, int, float, std::string, Vec2, Vec3, Ref<SceneObject>>;

}  // namespace sw
