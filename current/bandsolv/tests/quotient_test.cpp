// FastQuotient against the division it stands for, over a large sweep of
// operand pairs, and the range of operands it is used for.
#include "current/bandsolv/quotient.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

namespace bandsolv {
namespace {

// The sweep's size: hundreds of millions of pairs where fused multiply-adds
// are in hardware, fewer where std::fma is emulated or sanitizers run.
#if defined(__FMA__) && !defined(__SANITIZE_ADDRESS__)
constexpr int64_t kPairsPerKind = int64_t{1} << 26;
#else
constexpr int64_t kPairsPerKind = int64_t{1} << 20;
#endif

uint64_t SplitMix(uint64_t& state) {
  uint64_t z = (state += 0x9e3779b97f4a7c15u);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
  return z ^ (z >> 31);
}

// The float with the given sign bit, unbiased exponent (normal range) and
// 23-bit fraction.
float Compose(uint32_t sign, int32_t exponent, uint32_t fraction) {
  return std::bit_cast<float>((sign << 31) |
                              (static_cast<uint32_t>(exponent + 127) << 23) |
                              (fraction & 0x7fffffu));
}

// An exponent in [low, high] from random bits.
int32_t ExponentIn(uint64_t bits, int32_t low, int32_t high) {
  return low +
         static_cast<int32_t>(bits % static_cast<uint64_t>(high - low + 1));
}

// C^-1 modulo 2^32 for odd C.
uint32_t InverseModulo(uint32_t c) {
  uint32_t inverse = c;  // right to 3 bits; each step doubles them
  for (int k = 0; k < 4; ++k) inverse *= 2u - c * inverse;
  return inverse;
}

enum class PairKind {
  kAnywhereInRange,      // any significands, exponents over the whole range
  kCloseSignificands,    // c near 2, p just below c: RN(p*y) is often not
                         // within an ulp there
  kNearMidpoints,        // p/c within about 2^-48 of a midpoint or a float
  kSpecialSignificands,  // all-ones, powers of two, one bit off each
};

// The range of a product of two entries that FitsFastQuotient accepts.
constexpr float kProductMin = kFastQuotientMin * kFastQuotientMin;
constexpr float kProductMax = kFastQuotientMax * kFastQuotientMax;

// One pair (p, c) of the kind: c positive within the pivot range, p of
// either sign within the range of a product of two accepted entries.
void DrawPair(PairKind kind, uint64_t& state, float& p, float& c) {
  const uint64_t r = SplitMix(state);
  const uint64_t s = SplitMix(state);
  const int32_t ce = ExponentIn(s & 0xffff, -36, 35);
  const int32_t pe = ExponentIn((s >> 16) & 0xffff, -72, 71);
  const uint32_t sign = static_cast<uint32_t>(s >> 63);
  switch (kind) {
    case PairKind::kAnywhereInRange:
      c = Compose(0, ce, static_cast<uint32_t>(r));
      p = Compose(sign, pe, static_cast<uint32_t>(r >> 32));
      return;
    case PairKind::kCloseSignificands: {
      const uint32_t cf = 0x7fffffu - static_cast<uint32_t>(r & 0x3ffff);
      const uint32_t below = 1 + static_cast<uint32_t>((r >> 20) & 0xfffff);
      c = Compose(0, ce, cf);
      p = Compose(sign, pe, cf - below);
      return;
    }
    case PairKind::kNearMidpoints: {
      // C*M = 2^25*K + t with C, M odd and t small: K/C lies within
      // |t|/(2^25 C) of M/2^25, a midpoint of the floats when M >= 2^24 and
      // a float otherwise.
      const uint32_t big_c = 0x800001u | (static_cast<uint32_t>(r) & 0x7ffffeu);
      const int32_t t = static_cast<int32_t>((r >> 32) % 16) * 2 - 15;
      const uint32_t m =
          (static_cast<uint32_t>(t) * InverseModulo(big_c)) & 0x1ffffffu;
      const uint64_t product = static_cast<uint64_t>(big_c) * m;
      const uint64_t k =
          (product - static_cast<uint64_t>(static_cast<int64_t>(t))) >> 25;
      c = Compose(0, ce, big_c);
      // K has at most 24 bits, so p is exact, and so is its scaling.
      p = static_cast<float>(k) * Compose(sign, pe - 23, 0);
      if (std::fabs(p) < kProductMin || std::fabs(p) > kProductMax) {
        p = Compose(sign, pe, 0);
      }
      return;
    }
    case PairKind::kSpecialSignificands: {
      constexpr uint32_t kFractions[] = {0x000000, 0x000001, 0x7fffff,
                                         0x7ffffe, 0x400000, 0x3fffff,
                                         0x555555, 0x2aaaaa};
      constexpr int kCount = sizeof(kFractions) / sizeof(kFractions[0]);
      c = Compose(0, ce, kFractions[r % kCount]);
      p = Compose(sign, pe,
                  (r >> 8) & 1 ? kFractions[(r >> 16) % kCount]
                               : static_cast<uint32_t>(r >> 32));
      return;
    }
  }
}

std::string Hex(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%a", static_cast<double>(v));
  return text;
}

TEST(BandsolvQuotientTest, FastQuotientIsTheDivisionOverALargeSweep) {
  constexpr int kBatch = 4096;
  std::vector<float> p(kBatch), c(kBatch), fast(kBatch), divided(kBatch);
  const PairKind kinds[] = {
      PairKind::kAnywhereInRange, PairKind::kCloseSignificands,
      PairKind::kNearMidpoints, PairKind::kSpecialSignificands};
  for (const PairKind kind : kinds) {
    uint64_t state = 0x5eed0000u + static_cast<uint64_t>(kind);
    int64_t mismatches = 0;
    std::string first;
    for (int64_t done = 0; done < kPairsPerKind; done += kBatch) {
      for (int k = 0; k < kBatch; ++k) DrawPair(kind, state, p[k], c[k]);
      for (int k = 0; k < kBatch; ++k) {
        fast[k] = FastQuotient(p[k], MakePivotReciprocal(c[k]));
        divided[k] = p[k] / c[k];
      }
      for (int k = 0; k < kBatch; ++k) {
        if (std::bit_cast<uint32_t>(fast[k]) ==
            std::bit_cast<uint32_t>(divided[k])) {
          continue;
        }
        if (mismatches++ == 0) first = Hex(p[k]) + " / " + Hex(c[k]);
      }
    }
    EXPECT_EQ(mismatches, 0)
        << "kind " << static_cast<int>(kind) << ", first: " << first;
  }
}

TEST(BandsolvQuotientTest, EdgesOfTheRangeAndZeros) {
  const float min = kFastQuotientMin, max = kFastQuotientMax;
  const float pivots[] = {min,
                          std::nextafter(min, 1.0f),
                          std::nextafter(2 * min, 0.0f),
                          1.0f,
                          std::nextafter(1.0f, 2.0f),
                          3.0f,
                          std::nextafter(max, 0.0f),
                          max};
  const float sources[] = {min,         std::nextafter(min, 1.0f),
                           1.0f / 3.0f, std::nextafter(2.0f, 0.0f),
                           max,         std::nextafter(max, 0.0f)};
  for (const float pivot : pivots) {
    const PivotReciprocal reciprocal = MakePivotReciprocal(pivot);
    for (const float a : sources) {
      for (const float src : sources) {
        for (const float sign : {1.0f, -1.0f}) {
          const float product = sign * a * src;
          EXPECT_EQ(std::bit_cast<uint32_t>(FastQuotient(product, reciprocal)),
                    std::bit_cast<uint32_t>(product / pivot))
              << Hex(product) << " / " << Hex(pivot);
        }
      }
    }
    // A zero quotient may differ from the division in its sign only.
    for (const float zero : {0.0f, -0.0f}) {
      EXPECT_EQ(FastQuotient(zero, reciprocal), 0.0f) << Hex(pivot);
    }
  }
}

TEST(BandsolvQuotientTest, OnlyZeroAndTheFiniteRangeFit) {
  const float min = kFastQuotientMin, max = kFastQuotientMax;
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float v;
    bool fits;
  };
  const Case cases[] = {
      {0.0f, true},
      {-0.0f, true},
      {min, true},
      {-max, true},
      {1.5f, true},
      {std::nextafter(min, 0.0f), false},
      {std::nextafter(max, inf), false},
      {-std::nextafter(max, inf), false},
      {std::numeric_limits<float>::denorm_min(), false},
      {std::numeric_limits<float>::min(), false},
      {inf, false},
      {-inf, false},
      {std::numeric_limits<float>::quiet_NaN(), false},
      {-std::numeric_limits<float>::quiet_NaN(), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FitsFastQuotient(c.v), c.fits) << Hex(c.v);
  }
}

}  // namespace
}  // namespace bandsolv
