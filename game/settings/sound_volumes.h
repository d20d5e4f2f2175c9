#pragma once
// The settings' music and effects volumes on a scene's sound controller: beside it, this keeps
// each of its sources' volumes as the scene set them and scales them, the background music by
// the music volume and every other source by the effects volume. The sound switch stays the
// controller's (the master volume). Reached through Instance, like the controller.

#include <utility>
#include <vector>

#include "platform/audio/sound_source.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace game {

struct GameSettings;

class SoundVolumes : public sw::Behaviour<SoundVolumes> {
 public:
  static inline sw::Ref<SoundVolumes> Instance;

  void OnCreate() override;
  // The sources and their volumes are the scene's by the first frame.
  void OnStart() override;
  void Apply(const GameSettings& settings);

 private:
  struct Scaled {
    sw::Ref<sw::SoundSource> source;
    float scene_volume;
    bool music;
  };
  std::vector<Scaled> sources_;
};

}  // namespace game
