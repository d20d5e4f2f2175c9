#include "content/trains/train_meshes.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/mesh_library.h"
#include "platform/render/mesh_shapes.h"

namespace sw {
namespace {

constexpr int kRoundSegments = 16;

// A unit cylinder (1 m across, 1 m long) turned so that its axis runs along `axis`.
MeshData CylinderAlong(Vec3 axis) {
  MeshData mesh;
  const Mat4 turn = axis.y > 0.5f ? Mat4(1.0f)
                                  : glm::rotate(Mat4(1.0f), glm::half_pi<float>(),
                                                axis.x > 0.5f ? Vec3(0, 0, 1) : Vec3(1, 0, 0));
  mesh.Append(CylinderMesh(0.5f, 1.0f, kRoundSegments), turn);
  return mesh;
}

}  // namespace

void RegisterTrainMeshes() {
  MeshLibrary& library = MeshLibrary::Shared();
  for (const char* box : {"bogie_frame", "buffer_beam", "car_body", "car_roof", "car_windows",
                          "coal_load", "door", "loco_cab", "loco_electric_body", "loco_frame",
                          "loco_tender", "pantograph", "solar_panel", "stripe"}) {
    library.Register(box, BoxMesh(Vec3(1.0f)));
  }
  library.Register("wheel", CylinderAlong(kRight));
  library.Register("loco_steam_boiler", CylinderAlong(kForward));
  library.Register("loco_chimney", CylinderAlong(kUp));
  library.Register("loco_dome", CylinderAlong(kUp));
  library.Register("head_lamp", CylinderAlong(kForward));
}

}  // namespace sw
