// Gauss elimination with complete pivoting, index by index as in DGELG.
#include "common/complete_pivoting.h"

#include <cmath>
#include <source_location>

#include "common/checked.h"

namespace common {

// Solves the system in place by eliminating one column per step and then substituting back. The
// size checks come first, so short spans fail before anything is changed. Each elimination pass
// also finds the pivot of the next step, handing it on through `piv` and `i`. The column
// interchanges are stored on the diagonal of `a`, where the back substitution picks them up to
// restore the order of the unknowns.
int32_t SolveCompletePivoting(std::span<double> r_values,
                              std::span<double> a_values, int32_t m, int32_t n,
                              double eps) {
  if (m <= 0) return kPivotingFailed;
  const CheckedSpan<double> a(a_values, "A");
  const CheckedSpan<double> r(r_values, "R");
  int32_t ier = kPivotingSuccess;
  double piv = 0.0;
  const int32_t mm = CheckedMul(m, m);
  const int32_t nm = CheckedMul(n, m);
  if (a_values.size() < static_cast<size_t>(mm)) {
    ThrowIndexOutOfBounds("A", mm, std::source_location::current());
  }
  if (nm > 0 && r_values.size() < static_cast<size_t>(nm)) {
    ThrowIndexOutOfBounds("R", nm, std::source_location::current());
  }

  // The first element of greatest magnitude in storage order.
  int32_t i = 0;
  for (int32_t l = 1; l <= mm; ++l) {
    const double tb = std::fabs(a(l));
    if (tb > piv) {
      piv = tb;
      i = l;
    }
  }
  const double tol = eps * piv;
  int32_t lst = 1;

  for (int32_t k = 1; k <= m; ++k) {
    // Must precede the division: when the search finds no magnitude above zero, `i` is not set to
    // a pivot and a(i) would be meaningless.
    if (piv <= 0.0) return kPivotingFailed;
    if (ier == kPivotingSuccess && piv <= tol) ier = k - 1;
    double pivi = 1.0 / a(i);
    // Splits the storage index into offsets from step K. With M = 3, K = 1 and i = 8 (row 2,
    // column 3), j = 7/3 = 2, then i = 8 - 6 - 1 = 1 and j = 2 + 1 - 1 = 2.
    int32_t j = (i - 1) / m;
    i = i - j * m - k;  // pivot row - K
    j = j + 1 - k;      // pivot column - K

    // Row interchange and pivot-row reduction of the right-hand sides.
    for (int32_t l = k; l <= nm; l += m) {
      const int32_t ll = l + i;
      const double tb = pivi * r(ll);
      r(ll) = r(l);
      r(l) = tb;
    }
    if (k == m) break;

    const int32_t lend = lst + m - k;
    // Columns are swapped from row K down only. The finished rows above keep their older column
    // order, so the back substitution has to undo the swaps one at a time.
    if (j > 0) {
      const int32_t ii = j * m;
      for (int32_t l = lst; l <= lend; ++l) {
        const double tb = a(l);
        const int32_t ll = l + ii;
        a(l) = a(ll);
        a(ll) = tb;
      }
    }
    // Scaling turns the diagonal element into 1, which need not be stored, so its place is free
    // for the column offset.
    for (int32_t l = lst; l <= mm; l += m) {
      const int32_t ll = l + i;
      const double tb = pivi * a(ll);
      a(ll) = a(l);
      a(l) = tb;
    }
    // The column interchange, kept for the back substitution.
    a(lst) = j;

    piv = 0.0;
    lst = lst + 1;
    j = 0;
    for (int32_t ii = lst; ii <= lend; ++ii) {
      pivi = -a(ii);
      const int32_t ist = ii + m;
      j = j + 1;
      for (int32_t l = ist; l <= mm; l += m) {
        const int32_t ll = l - j;
        a(l) = a(l) + pivi * a(ll);
        const double tb = std::fabs(a(l));
        if (tb > piv) {
          piv = tb;
          i = l;
        }
      }
      for (int32_t l = k; l <= nm; l += m) {
        const int32_t ll = l + j;
        r(ll) = r(ll) + pivi * r(l);
      }
    }
    lst = lst + m;
  }

  // Back substitution, undoing the column interchanges.
  if (m == 1) return ier;
  int32_t ist = mm + m;
  lst = m + 1;
  for (int32_t step = 2; step <= m; ++step) {
    const int32_t ii = lst - step;
    ist = ist - lst;
    // The offset is a non-negative whole number held as a double; adding 0.5 makes the truncation
    // round to it.
    const int32_t l = static_cast<int32_t>(a(ist - m) + 0.5);
    for (int32_t j = ii; j <= nm; j += m) {
      double tb = r(j);
      int32_t ll = j;
      for (int32_t k = ist; k <= mm; k += m) {
        ll = ll + 1;
        tb = tb - a(k) * r(ll);
      }
      const int32_t kk = j + l;
      r(j) = r(kk);
      // Stored last, so that the new value also survives when l is 0 and both indices are the
      // same.
      r(kk) = tb;
    }
  }
  return ier;
}

}  // namespace common
