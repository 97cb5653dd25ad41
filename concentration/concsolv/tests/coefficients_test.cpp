// The exponentially fitted coefficients: the three regimes, their borders,
// the upwind side, exactness of the middle form and diagonal dominance.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "concentration/concsolv/concsolv.h"

namespace concsolv {
namespace {

// Checks the fitted coefficients of one axis in three ways: against closed forms in double,
// against single-precision copies of the three regimes, and by properties they must keep. The
// regime follows from S = sqrt(R + P^2): the series up to 0.001, the exact form up to 11 and the
// upwind form beyond. Series, ExactForm and Upwind serve the border test, which compares exactly;
// the known cases allow a small tolerance. The tests share no state and may run in any order.
struct Expected {
  const char* name;
  float p;
  float r;
  double a, w, e;
};

TEST(FittedCoefficients, KnownCases) {
  // For P = 0.5 and R = 0, S is 0.5 and q = exp(-2S) = exp(-1). The factor 2S is then 1, which
  // leaves W = 1 / (1 - q) and E = q / (1 - q).
  const double q = std::exp(-1.0);
  // For P = 12 and R = 1, S = sqrt(145), about 12.04, which is beyond 11.
  const double s145 = std::sqrt(145.0);
  const double x = std::exp(-1.0 / (12.0 + s145));
  const double s200 = std::sqrt(200.0);
  const Expected cases[] = {
      {"no current, no decay", 0.0f, 0.0f, 2.0, 1.0, 1.0},
      {"P = 0.5 exact form", 0.5f, 0.0f, (1 + q) / (1 - q), 1 / (1 - q),
       q / (1 - q)},
      {"P = -0.5 mirrors it", -0.5f, 0.0f, (1 + q) / (1 - q), q / (1 - q),
       1 / (1 - q)},
      {"P = 12 upwind from below", 12.0f, 1.0f, 2 * s145, 2 * s145 * x, 0.0},
      {"P = -12 upwind from above", -12.0f, 1.0f, 2 * s145, 0.0, 2 * s145 * x},
      {"P = 0 with large decay takes the lower side", 0.0f, 200.0f, 2 * s200,
       2 * s200 * std::exp(-200.0 / s200), 0.0},
  };
  for (const Expected& c : cases) {
    SCOPED_TRACE(c.name);
    const Coefficients got = FittedCoefficients(c.p, c.r);
    // All three tolerances are relative to A, because W or E may be expected as 0 and would then
    // allow no error at all.
    EXPECT_NEAR(got.a, c.a, 1e-6 * c.a);
    EXPECT_NEAR(got.w, c.w, 1e-6 * c.a);
    EXPECT_NEAR(got.e, c.e, 1e-6 * c.a);
  }
  const Coefficients plain = FittedCoefficients(0.0f, 0.0f);
  EXPECT_EQ(plain.a, 2.0f);
  EXPECT_EQ(plain.w, 1.0f);
  EXPECT_EQ(plain.e, 1.0f);
}

// The single-precision forms, as the stage must evaluate them.
Coefficients Series(float p, float r) {
  const float t = r + p * p;
  const float d = 1.0f + t / 6.0f;
  // The values are given in the order E, W, A, unlike the A, W, E of Expected.
  return {(1.0f - p + p * p / 2.0f) / d, (1.0f + p + p * p / 2.0f) / d,
          2.0f * (1.0f + t / 2.0f) / d};
}
Coefficients ExactForm(float p, float r) {
  const float s = std::sqrt(r + p * p);
  // At S = 0, q is 1 and the quotients below become 0 / 0, which is why the smallest S need the
  // series.
  const float q = std::exp(-2.0f * s);
  return {2.0f * s * std::exp(-s - p) / (1.0f - q),
          2.0f * s * std::exp(p - s) / (1.0f - q),
          2.0f * s * (1.0f + q) / (1.0f - q)};
}
Coefficients Upwind(float p, float r) {
  const float s = std::sqrt(r + p * p);
  // R / (|P| + S) equals S - |P|, but avoids the loss of digits from subtracting two nearly equal
  // numbers. With R = 0 it gives x = 1.
  const float x = std::exp(-r / (std::abs(p) + s));
  // P = 0 counts as positive, so the lower side W gets the whole weight.
  return {p >= 0 ? 0.0f : 2.0f * s * x, p >= 0 ? 2.0f * s * x : 0.0f, 2.0f * s};
}

TEST(FittedCoefficients, RegimeBordersAreInclusive) {
  // The next representable number above each limit is used, so even the smallest shift of a border
  // would show.
  const float above_small = std::nextafter(0.001f, 1.0f);
  const float above_eleven = std::nextafter(11.0f, 12.0f);
  struct Border {
    const char* name;
    float p;
    Coefficients (*form)(float, float);
  };
  const Border borders[] = {
      {"S exactly 0.001: series", 0.001f, Series},
      {"S just above 0.001: exact form", above_small, ExactForm},
      {"S exactly 11: exact form", 11.0f, ExactForm},
      {"S exactly 11, negative P: exact form", -11.0f, ExactForm},
      {"S just above 11: upwind", above_eleven, Upwind},
      {"S just above 11, negative P: upwind", -above_eleven, Upwind},
  };
  for (const Border& b : borders) {
    SCOPED_TRACE(b.name);
    // With R = 0, S is |P| exactly.
    ASSERT_EQ(std::sqrt(b.p * b.p), std::abs(b.p));
    const Coefficients got = FittedCoefficients(b.p, 0.0f);
    const Coefficients want = b.form(b.p, 0.0f);
    EXPECT_EQ(got.a, want.a);
    EXPECT_EQ(got.w, want.w);
    EXPECT_EQ(got.e, want.e);
  }
}

// For P, R and S = sqrt(R + P^2), A c(i) = W c(i-1) + E c(i+1) holds for
// c = exp(lambda i) with lambda = P + S and P - S.
TEST(FittedCoefficients, ExactFormSolvesTheAxisEquation) {
  const float ps[] = {0.0f, 0.3f, -0.3f, 2.0f, -4.0f, 6.5f};
  const float rs[] = {0.0f, 0.25f, 3.0f};
  for (float p : ps) {
    for (float r : rs) {
      const double s = std::sqrt(double{r} + double{p} * p);
      // Only P = 0 with R = 0 is skipped here; the largest S, for P = 6.5 and R = 3, is about 6.7.
      if (s <= 0.001 || s > 11) continue;
      SCOPED_TRACE(::testing::Message() << "P " << p << " R " << r);
      const Coefficients c = FittedCoefficients(p, r);
      for (double lambda : {p + s, p - s}) {
        const double lhs = c.a;
        const double rhs = c.w * std::exp(-lambda) + c.e * std::exp(lambda);
        EXPECT_NEAR(lhs, rhs, 1e-5 * (c.a + c.w * std::exp(-lambda)));
      }
    }
  }
}

// R = 0 is left out because A then equals W + E, as in 2 = 1 + 1. Steps of 0.125 are exact in
// binary, so the sweep meets P = 0 exactly.
TEST(FittedCoefficients, DecayMakesTheDiagonalDominantInEveryRegime) {
  for (float r : {0.01f, 1.0f, 50.0f}) {
    for (float p = -20.0f; p <= 20.0f; p += 0.125f) {
      const Coefficients c = FittedCoefficients(p, r);
      EXPECT_GT(c.a, c.w + c.e) << "P " << p << " R " << r;
      EXPECT_GE(c.w, 0.0f);
      EXPECT_GE(c.e, 0.0f);
      // The upstream neighbour weighs more.
      if (p > 0) {
        EXPECT_GE(c.w, c.e);
      } else if (p < 0) {
        EXPECT_GE(c.e, c.w);
      }
    }
  }
}

}  // namespace
}  // namespace concsolv
