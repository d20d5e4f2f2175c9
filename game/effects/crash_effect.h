#pragma once
// Smoke and sparks where the train hit something. Placed as an inactive template; each active
// copy, from its start, throws a burst of sparks that fly out, fall and die within a second, and
// keeps a column of smoke puffs rising, growing and thinning out above the contact point. The
// pieces are mesh objects made under the copy; the content layer names their meshes.

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace sw {
class MeshRenderer;
struct Material;
}  // namespace sw

namespace game {

class CrashEffect : public sw::Behaviour<CrashEffect> {
 public:
  std::string puffMesh;
  std::string sparkMesh;
  int puffCount = 6;
  int sparkCount = 12;

  void OnStart() override;
  void OnUpdate() override;

 private:
  struct Piece {
    sw::Ref<sw::MeshRenderer> renderer;
    sw::Vec3 velocity{0.0f};  // sparks: the launch velocity; puffs: the drift per cycle
    float phase = 0.0f;       // puffs: where in its cycle the puff starts
  };

  Piece Make(const char* name, const std::string& mesh, sw::Material material, sw::Vec3 velocity,
             float phase);
  void MoveSpark(Piece& spark) const;
  void MovePuff(Piece& puff) const;

  std::vector<Piece> sparks_;
  std::vector<Piece> puffs_;
  float age_s_ = 0.0f;
};

}  // namespace game
