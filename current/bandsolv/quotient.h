// The elimination's quotient p / c (p = a * src rounded, c the pivot)
// without a division per element: one division per pivot and fused
// multiply-adds give the same single-precision value as the division, bit
// for bit, for the operands that FitsFastQuotient accepts.
//
// With y = RN(1/c) and q0 = RN(p*y), the remainder r = p - c*q0 is exact
// and RN(q0 + r*y) = RN(p/c) (Markstein's correction), also where q0 is not
// within an ulp of p/c, which happens. Scaled by powers of two, p and c
// have significands P, C in [2^23, 2^24); x = p/c, q0 in the binade of x
// with ulp u (q0 may be 1 just above it); Y = RN(2^47/C) is y*2^24 and
// delta = Y - 2^47/C, |delta| <= (C-1)/(2C) (2^47/C is never a half
// integer). The exact r is R*u*2^-23 with R = C*(x - q0)/u an integer; R~ is
// what the fma gives, R~ = R while |R| < 2^24.
// - For a midpoint m = q0 + k*u/2 (k odd), x - m has the sign of
//   N = 2R - kC, an integer, never 0 (a quotient of floats is never a
//   midpoint), and q0 + r*y - m a positive factor times
//   (2^46/C)*N + R*delta + (R~ - R)*Y.
// - k = +-1, R~ = R: |R| <= (|N| + C)/2 gives |R*delta| <= (|N| + C)/4, and
//   C*(|N| + C) < 2^48*|N| for every C < 2^24 and |N| >= 1, so q0 + r*y and
//   x lie on the same side of both midpoints next to q0.
// - Where |x - q0| < u (always when p >= c: there |x - p*y| < u/2),
//   |R| < C, so r is exact; midpoints farther than those two are more than
//   u/2 from x, and the correction moves x by less than 2^-24 u.
// - Otherwise (p < c, u = 2^-24, |x - q0| = w*u with 1 <= w < 3/2, so
//   RN(x) = q0 +- u; w <= 1/2 + p*|delta|, as x - p*y = -p*delta*u and q0
//   rounds p*y), |R| < 2^25 and |R~ - R| <= 1: counted in 2^-48,
//   q0 + r*y lies within w*c*|delta| + 2y < 0.75c + 2/c + 2^-24 < 2.76 of x,
//   while x lies 2^23 or more from the midpoint between q0 and RN(x), and
//   2^24*(3/2 - w) >= 2^24*(1 - p*|delta|) >= k + x > 3 - 2^-23 from the one
//   beyond it (p = 2 - k*2^-23 with k >= 2 as p < c < 2, and x > p/2).
// So RN(q0 + r*y) = RN(x). The scaling holds while nothing leaves the normal
// range: FitsFastQuotient keeps the operands within 2^-36..2^36, so p lies
// within 2^-72..2^72, x within 2^-108..2^108 and r, when not 0, above
// 2^-120.
//
// For p = +-0 every step gives a zero, whose sign may differ from that of
// p / c; dst - q is the same for both zeros unless dst is -0.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

namespace bandsolv {

// The constants of one pivot c (positive and within the fast range).
struct PivotReciprocal {
  float c = 1.0f;
  float y = 1.0f;  // RN(1 / c)
};

// The pivot row entries for which FastQuotient equals the division: 0 and
// the finite values with kFastQuotientMin <= |v| <= kFastQuotientMax
// (tested on the bit patterns, so that a loop of it vectorizes).
inline constexpr float kFastQuotientMin = 0x1p-36f;
inline constexpr float kFastQuotientMax = 0x1p36f;
inline bool FitsFastQuotient(float v) {
  constexpr uint32_t kLow = std::bit_cast<uint32_t>(kFastQuotientMin);
  constexpr uint32_t kHigh = std::bit_cast<uint32_t>(kFastQuotientMax);
  const uint32_t magnitude = std::bit_cast<uint32_t>(v) & 0x7fffffffu;
  return magnitude == 0 || magnitude - kLow <= kHigh - kLow;
}

inline PivotReciprocal MakePivotReciprocal(float c) { return {c, 1.0f / c}; }

// p / c for p = RN(a * src) with a, src and c accepted by FitsFastQuotient,
// the sign of a zero result aside.
inline float FastQuotient(float p, const PivotReciprocal& r) {
  const float q0 = p * r.y;
  const float remainder = std::fma(-q0, r.c, p);
  return std::fma(remainder, r.y, q0);
}

}  // namespace bandsolv
