#pragma once
// The frame-rate overlay: a persistent canvas above every scene with the smoothed frame time and
// rate at the top left, hidden unless `shown`; F3 shows or hides it at any time.

namespace sw {

class Engine;

void AddFpsOverlay(Engine& engine, bool shown);

}  // namespace sw
