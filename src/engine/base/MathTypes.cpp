/*
 * Builds quaternions from degrees, reads them back as angles, and eases a value towards a target.
 * Euler composes three AngleAxis turns and EulerAngles undoes that product, so the order of the
 * axes must change in both together. Angles are degrees at the interface and radians only inside.
 */
#include "engine/base/MathTypes.h"

namespace engine {
namespace {
constexpr float kDegToRad = 0.017453292519943295f;
constexpr float kRadToDeg = 57.29577951308232f;

float Normalize360(float degrees) {
  float r = std::fmod(degrees, 360.0f);
  if (r < 0) r += 360.0f;
  // Adding 360 to a tiny negative such as -1e-9 rounds to exactly 360.0f, which would fall outside
  // the half-open range.
  if (r >= 360.0f) r = 0;
  return r;
}
}  // namespace

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
  float len = axis.Length();
  if (len == 0) return Identity();
  float half = degrees * kDegToRad * 0.5f;
  float s = std::sin(half) / len;
  return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(Vector3 d) {
  // z first, then x, then y: q = qy * qx * qz
  Quaternion qx = AngleAxis(d.x, {1, 0, 0});
  Quaternion qy = AngleAxis(d.y, {0, 1, 0});
  Quaternion qz = AngleAxis(d.z, {0, 0, 1});
  return qy * (qx * qz);
}

Vector3 Quaternion::EulerAngles() const {
  // Inverse of Euler() above for the rotation matrix R = Ry * Rx * Rz.
  float sinX = 2.0f * (w * x - y * z);
  // Rounding can push the sine just past 1, where asin gives NaN.
  if (sinX > 1.0f) sinX = 1.0f;
  if (sinX < -1.0f) sinX = -1.0f;
  float ex = std::asin(sinX);
  float ey, ez;
  if (std::fabs(sinX) < 0.9999999f) {
    ey = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y));
    ez = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z));
  } else {
    // Gimbal lock: fold the whole turn into y.
    ey = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z));
    ez = 0;
  }
  return {Normalize360(ex * kRadToDeg), Normalize360(ey * kRadToDeg), Normalize360(ez * kRadToDeg)};
}

float SmoothApproach(float current, float target, float& velocity, float smoothTime, float deltaTime) {
  if (smoothTime < 1e-4f) smoothTime = 1e-4f;
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  const float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float c = current - target;
  const float t = (velocity + omega * c) * deltaTime;
  velocity = (velocity - omega * t) * k;
  float result = target + (c + t) * k;
  // From 9 towards 10 a result of 10.2 gives true on both sides, and from 11 a result of 9.8 gives
  // false on both; either way the step has crossed the target and is pinned to it.
  if ((target - current > 0) == (result > target)) {
    result = target;
    velocity = 0;
  }
  return result;
}

}  // namespace engine
