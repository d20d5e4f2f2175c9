#include "content/frontend/frontend_scenes.h"

#include "platform/engine/engine.h"

namespace sw {

void RegisterFrontEndScenes(Engine& /*engine*/, std::shared_ptr<const LevelLibrary> /*levels*/,
                            std::span<const TrainModel> /*trains*/) {}

}  // namespace sw
