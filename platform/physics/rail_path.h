#pragma once
// The stretch of track under a consist and behind it: whole segments in travel order, each run
// along or against its points. A coordinate is metres along this chain; it only has meaning
// for one path (double, since a long run adds up). The chain grows at either end only when a
// vehicle gets there, taking the first solid segment joined at that end, so the cars behind
// the front retrace the way the front actually came.

#include <deque>
#include <optional>

#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace sw {

class TrackSegment;

class RailPath {
 public:
  struct Sample {
    Vec3 position{0.0f};
    Vec3 tangent{kForward};  // unit, towards growing coordinates
    TrackSegment* segment = nullptr;
  };

  // Starts the chain on `segment`, coordinate 0 being `distance_m` along it. `along`: the
  // chain's forward is the direction of the segment's points.
  void Reset(TrackSegment& segment, float distance_m, bool along);
  double Begin() const;
  double End() const;

  // Grows the chain forward towards `target`; returns how far it reaches (at most target).
  double ExtendTo(double target);
  // Grows it backward; returns how far back it reaches (at least target).
  double ExtendBackTo(double target);
  // Drops the segments that lie wholly outside [from, to].
  void Trim(double from, double to);
  // The point at `coordinate`, straight on past either end. Empty when a segment is gone.
  std::optional<Sample> At(double coordinate) const;
  // Whether At(coordinate) has a sample: the segment there is still alive.
  bool Reaches(double coordinate) const { return PieceAt(coordinate) != nullptr; }

 private:
  struct Piece {
    Ref<TrackSegment> segment;
    bool along = true;
    double start = 0.0;
    float length_m = 0.0f;
  };
  // The piece whose segment lies under `coordinate`, nullptr when that segment is gone.
  const Piece* PieceAt(double coordinate) const;
  // The first solid segment joined at the end of `piece` that the chain runs towards
  // (`forward`) or away from.
  static TrackSegment* WayOn(const Piece& piece, bool forward, bool* along);

  std::deque<Piece> pieces_;
};

}  // namespace sw
