#pragma once
// Strips the colliders of a piece of scenery. Created, it walks its own hierarchy (itself first,
// depth first, inactive objects included): an object with a collider loses that collider (its
// first one) and has its renderer enabled; then an object named "Cube..." or "cube..." loses
// its renderer. A track segment's collider is its solidity, not a shape, and is left alone.

#include "platform/core/component.h"

namespace game {

class Myscriptzel : public sw::Behaviour<Myscriptzel> {
 public:
  void OnCreate() override;
};

}  // namespace game
