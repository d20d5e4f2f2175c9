#pragma once
// The front-end scenes: "StartUp", "MenuScene", "LoadingScene", "TrainSelection" (the
// showroom) and "LevelSelection".

#include <memory>
#include <span>

#include "content/scenes/level_library.h"
#include "content/trains/train_model.h"

namespace sw {

class Engine;

// Registers every front-end scene; the builders keep what they need of the levels and trains.
void RegisterFrontEndScenes(Engine& engine, std::shared_ptr<const LevelLibrary> levels,
                            std::span<const TrainModel> trains);

}  // namespace sw
