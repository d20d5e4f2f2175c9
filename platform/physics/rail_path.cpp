/*
 * Keeps a chain of track pieces laid end to end and turns a coordinate on it into a point. Reset
 * starts it with one piece, the two extend calls add neighbours picked by WayOn, and Trim takes
 * pieces off the ends. Each piece's start equals the end of the one before it, which lets PieceAt
 * search by bisection.
 */
#include "platform/physics/rail_path.h"

#include <algorithm>

#include "platform/physics/track_segment.h"

namespace sw {
namespace {

// Guards against a loop of empty segments.
constexpr int kMaxPiecesPerExtension = 256;

}  // namespace

void RailPath::Reset(TrackSegment& segment, float distance_m, bool along) {
  pieces_.clear();
  const float length = segment.Length();
  const float d = std::clamp(distance_m, 0.0f, length);
  // The start is chosen so that coordinate 0 falls on `d` either way: at 30 m of a 100 m segment
  // the piece covers -30 to 70 when along, and -70 to 30 when against.
  pieces_.push_back({&segment, along, -static_cast<double>(along ? d : length - d), length});
}

double RailPath::Begin() const {
  return pieces_.empty() ? 0.0 : pieces_.front().start;
}

double RailPath::End() const {
  return pieces_.empty() ? 0.0 : pieces_.back().start + pieces_.back().length_m;
}

TrackSegment* RailPath::WayOn(const Piece& piece, bool forward, bool* along) {
  const TrackSegment* segment = piece.segment.Get();
  if (!segment) return nullptr;
  // Running along a segment, its forward end is where its successors join.
  const bool at_segment_end = piece.along == forward;
  // Joined segments are tried in the order they were connected, passing over those gone or not
  // solid.
  for (const Ref<TrackSegment>& joined : at_segment_end ? segment->Next() : segment->Previous()) {
    TrackSegment* candidate = joined.Get();
    if (candidate && candidate->IsSolid()) {
      *along = piece.along;
      return candidate;
    }
  }
  return nullptr;
}

double RailPath::ExtendTo(double target) {
  // A zero-length piece leaves End() where it was, so only the count stops a ring of them.
  for (int i = 0; !pieces_.empty() && End() < target; ++i) {
    bool along = true;
    TrackSegment* next = i < kMaxPiecesPerExtension ? WayOn(pieces_.back(), true, &along) : nullptr;
    if (!next) return End();
    pieces_.push_back({next, along, End(), next->Length()});
  }
  return target;
}

double RailPath::ExtendBackTo(double target) {
  for (int i = 0; !pieces_.empty() && Begin() > target; ++i) {
    bool along = true;
    TrackSegment* previous =
        i < kMaxPiecesPerExtension ? WayOn(pieces_.front(), false, &along) : nullptr;
    if (!previous) return Begin();
    const float length = previous->Length();
    // Growing backward gives the new piece a lower start, so existing coordinates keep their
    // meaning.
    pieces_.push_front({previous, along, Begin() - length, length});
  }
  return target;
}

void RailPath::Trim(double from, double to) {
  // One piece stays whatever the range, since the chain can only grow from a piece it has.
  while (pieces_.size() > 1 && pieces_.front().start + pieces_.front().length_m < from) {
    pieces_.pop_front();
  }
  while (pieces_.size() > 1 && pieces_.back().start > to)
    pieces_.pop_back();
}

const RailPath::Piece* RailPath::PieceAt(double coordinate) const {
  if (pieces_.empty()) return nullptr;
  // The last piece starting at or before the coordinate (the first one when none does).
  auto it = std::upper_bound(pieces_.begin(), pieces_.end(), coordinate,
                             [](double c, const Piece& p) { return c < p.start; });
  // A coordinate on a joint belongs to the later piece.
  const Piece& piece = it == pieces_.begin() ? *it : *std::prev(it);
  return piece.segment ? &piece : nullptr;
}

std::optional<RailPath::Sample> RailPath::At(double coordinate) const {
  const Piece* found = PieceAt(coordinate);
  if (!found) return std::nullopt;
  const Piece& piece = *found;
  TrackSegment* segment = piece.segment.Get();
  const double local = coordinate - piece.start;
  const double clamped = std::clamp(local, 0.0, static_cast<double>(piece.length_m));
  const float on_segment = static_cast<float>(piece.along ? clamped : piece.length_m - clamped);
  TrackPoint point = segment->PointAt(on_segment);
  const Vec3 tangent = piece.along ? point.tangent : -point.tangent;
  // Past a 50 m piece starting at 0, coordinate 53 clamps to 50 and leaves 3 m to go along the
  // tangent; before the start this is negative.
  const float beyond = static_cast<float>(local - clamped);
  return Sample{point.position + tangent * beyond, tangent, segment};
}

}  // namespace sw
