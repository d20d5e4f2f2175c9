#pragma once
// The unit meshes the train models are made of (see train_builder.h for their shapes), registered
// by name with the shared mesh library so the renderer can draw the trains.

namespace sw {

void RegisterTrainMeshes();

}  // namespace sw
