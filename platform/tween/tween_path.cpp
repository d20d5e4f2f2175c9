#include "platform/tween/tween_path.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace sw {

namespace {
// Arc length samples per curved segment: the pace along the curve stays within half a percent.
constexpr int kSamplesPerSegment = 128;
}  // namespace

struct TweenPath::Data {
  std::vector<Vec3> points;
  PathCurve curve = PathCurve::kCatmullRom;
  bool closed = false;
  // Per segment, the cubic a + b u + c u^2 + d u^3 for u in 0..1 from one point to the next.
  std::vector<std::array<Vec3, 4>> cubics;
  int samples = 1;  // per segment
  // Arc length at each sample, segment by segment; sample k * samples is point k.
  std::vector<float> sample_m;

  size_t Segments() const { return cubics.size(); }

  // Point i of the curve's control polygon, with the ends of an open path mirrored outwards.
  Vec3 Control(long i) const {
    const long n = static_cast<long>(points.size());
    if (closed) return points[static_cast<size_t>(((i % n) + n) % n)];
    if (i < 0) return 2.0f * points[0] - points[1];
    if (i >= n) return 2.0f * points[n - 1] - points[n - 2];
    return points[static_cast<size_t>(i)];
  }

  // Centripetal Catmull-Rom: knots spaced by the square root of the distance between points,
  // which keeps the curve free of cusps and loops where the points are unevenly spaced.
  std::array<Vec3, 4> Cubic(size_t segment) const {
    const long k = static_cast<long>(segment);
    const Vec3 p0 = Control(k - 1);
    const Vec3 p1 = Control(k);
    const Vec3 p2 = Control(k + 1);
    const Vec3 p3 = Control(k + 2);
    if (curve == PathCurve::kStraight) return {p1, p2 - p1, Vec3(0.0f), Vec3(0.0f)};
    auto knot = [](Vec3 a, Vec3 b) { return std::max(std::sqrt(glm::length(b - a)), 1e-4f); };
    const float t01 = knot(p0, p1);
    const float t12 = knot(p1, p2);
    const float t23 = knot(p2, p3);
    // Tangents at p1 and p2, scaled to the segment's own knot span.
    const Vec3 m1 = t12 * ((p1 - p0) / t01 - (p2 - p0) / (t01 + t12) + (p2 - p1) / t12);
    const Vec3 m2 = t12 * ((p2 - p1) / t12 - (p3 - p1) / (t12 + t23) + (p3 - p2) / t23);
    return {p1, m1, 3.0f * (p2 - p1) - 2.0f * m1 - m2, 2.0f * (p1 - p2) + m1 + m2};
  }

  Vec3 Evaluate(size_t segment, float u) const {
    // Exact ends, so the path passes through its points whatever the rounding.
    if (u <= 0.0f) return Control(static_cast<long>(segment));
    if (u >= 1.0f) return Control(static_cast<long>(segment) + 1);
    const auto& [a, b, c, d] = cubics[segment];
    return a + u * (b + u * (c + u * d));
  }

  float Length() const { return sample_m.empty() ? 0.0f : sample_m.back(); }
};

TweenPath::TweenPath(std::vector<Vec3> points, PathCurve curve, bool closed) {
  auto data = std::make_shared<Data>();
  data->points = std::move(points);
  data->curve = curve;
  data->closed = closed && data->points.size() >= 2;
  const size_t n = data->points.size();
  const size_t segments = n < 2 ? 0 : (data->closed ? n : n - 1);
  for (size_t s = 0; s < segments; ++s)
    data->cubics.push_back(data->Cubic(s));
  data->samples = curve == PathCurve::kStraight ? 1 : kSamplesPerSegment;
  data->sample_m.reserve(segments * static_cast<size_t>(data->samples) + 1);
  data->sample_m.push_back(0.0f);
  for (size_t s = 0; s < segments; ++s) {
    Vec3 previous = data->Evaluate(s, 0.0f);
    for (int i = 1; i <= data->samples; ++i) {
      const Vec3 next =
          data->Evaluate(s, static_cast<float>(i) / static_cast<float>(data->samples));
      data->sample_m.push_back(data->sample_m.back() + glm::length(next - previous));
      previous = next;
    }
  }
  data_ = std::move(data);
}

const std::vector<Vec3>& TweenPath::Points() const {
  static const std::vector<Vec3> kNone;
  return data_ ? data_->points : kNone;
}

PathCurve TweenPath::Curve() const {
  return data_ ? data_->curve : PathCurve::kCatmullRom;
}

bool TweenPath::Closed() const {
  return data_ && data_->closed;
}

float TweenPath::Length() const {
  return data_ ? data_->Length() : 0.0f;
}

float TweenPath::DistanceAtPoint(size_t index) const {
  if (!data_ || data_->Segments() == 0) return 0.0f;
  const size_t sample = std::min(index, data_->Segments()) * static_cast<size_t>(data_->samples);
  return data_->sample_m[sample];
}

Vec3 TweenPath::PointAt(float distance_m) const {
  if (!data_ || data_->points.empty()) return Vec3(0.0f);
  const Data& d = *data_;
  if (d.Segments() == 0) return d.points.front();
  const float length = d.Length();
  float s = distance_m;
  if (d.closed && length > 0.0f) {
    s = std::fmod(s, length);
    if (s < 0.0f) s += length;
  } else {
    s = std::clamp(s, 0.0f, length);
  }
  // The last sample at or before s; zero-length stretches are skipped by the search.
  const auto it = std::upper_bound(d.sample_m.begin(), d.sample_m.end(), s);
  const size_t last = d.sample_m.size() - 2;
  const size_t index =
      std::min(static_cast<size_t>(std::max<std::ptrdiff_t>(it - d.sample_m.begin() - 1, 0)), last);
  const float span = d.sample_m[index + 1] - d.sample_m[index];
  const float within = span > 0.0f ? std::clamp((s - d.sample_m[index]) / span, 0.0f, 1.0f) : 0.0f;
  const size_t per = static_cast<size_t>(d.samples);
  const size_t segment = index / per;
  const float u = (static_cast<float>(index % per) + within) / static_cast<float>(d.samples);
  return d.Evaluate(segment, u);
}

Vec3 TweenPath::ChordAt(float distance_m, float ahead_m) const {
  float a = distance_m;
  float b = distance_m + ahead_m;
  if (!Closed()) {
    const float length = Length();
    if (b > length) {
      a -= b - length;
      b = length;
    } else if (b < 0.0f) {
      a -= b;
      b = 0.0f;
    }
    a = std::clamp(a, 0.0f, length);
  }
  return PointAt(b) - PointAt(a);
}

}  // namespace sw
