#pragma once
// The meshes the trains are drawn with, registered by name with the shared mesh library.
//  - Running gear every train shares (RegisterTrainMeshes): "wheel" (a unit disc turning about
//    x, sized by its object's scale, with a bar across each face so that it shows turning),
//    "bogie_frame" (full size, centred on the axles' line), "door" (a unit leaf with a window
//    on both faces) and "head_lamp" (a unit lens facing +z).
//  - Each model's engine and car bodies (RegisterTrainBodyMeshes): full size in the car's frame
//    (train_layout.h), coloured in the model's colours for a white material; everything that
//    does not move (shell, roof, windows, doorways, underframe, buffers, the engine's boiler or
//    pantograph or panels), and the cab frame round the driver's window. A model with the same
//    look reuses the meshes it registered before.

#include <string>

#include "content/trains/train_model.h"
#include "platform/render/mesh_data.h"

namespace sw {

inline constexpr char kWheelMesh[] = "wheel";
inline constexpr char kBogieFrameMesh[] = "bogie_frame";
inline constexpr char kDoorMesh[] = "door";
inline constexpr char kHeadLampMesh[] = "head_lamp";
inline constexpr char kCrashPuffMesh[] = "crash_puff";
inline constexpr char kCrashSparkMesh[] = "crash_spark";

struct TrainBodyMeshes {
  std::string engine;
  std::string car;
  std::string cab;  // the driver's cab frame, seen only from inside the engine
};

// Registers the shared parts the library does not hold yet.
void RegisterTrainMeshes();
// Registers `model`'s bodies unless the library holds them for its look already; their names.
TrainBodyMeshes RegisterTrainBodyMeshes(const TrainModel& model);

MeshData EngineBodyMesh(const TrainModel& model);
MeshData CarBodyMesh(const TrainModel& model);
// The desk, the window's top bar and pillars (and a steam cab's front plate) round the
// driver's window, in the engine's frame (DriverCabOf); dark, facing the driver.
MeshData CabFrameMesh(const TrainModel& model);

}  // namespace sw
