/*
 * Steps the engine in fixed-length frames, by count or until enough unscaled time has passed.
 */
#include "platform/backend/headless.h"

namespace sw {

void HeadlessBackend::RunFrames(int count) {
  for (int i = 0; i < count; ++i)
    engine_->RunFrame(frame_s_);
}

void HeadlessBackend::RunFor(double seconds) {
  // The 1e-9 s slack keeps rounding in the summed frame times from costing an extra frame.
  const double end = engine_->Time().UnscaledTime() + seconds - 1e-9;
  while (engine_->Time().UnscaledTime() < end)
    engine_->RunFrame(frame_s_);
}

}  // namespace sw
