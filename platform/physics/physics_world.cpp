#include "platform/physics/physics_world.h"

namespace sw {

void PhysicsWorld::Step(float /*step_s*/) { (void)engine_; }

}  // namespace sw
