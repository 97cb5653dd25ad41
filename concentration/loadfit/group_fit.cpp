// The source-group fit: one non-negative coefficient per group field so that
// the group fields reproduce the B-point values.
#include <span>

#include "concentration/loadfit/decomposition.h"
#include "concentration/loadfit/non_negative_solve.h"

namespace loadfit {
namespace {

// With fewer group fields than B-points: the normal equations of the system,
// their right-hand side in the leading NG B-point values and their matrix in
// the leading NG x NG block of the FieldMatrix.
void FormNormalEquations(Decomposition& d) {
  for (int32_t k = 1; k <= d.ng; ++k) {
    double r = 0.0;
    for (int32_t l = 1; l <= d.nb; ++l) r = r + d.Matrix(l, k) * d.bvalue(l);
    d.residual(k) = r;
  }
  for (int32_t k = 1; k <= d.ng; ++k) d.bvalue(k) = d.residual(k);
  // The products go to scratch first: they are formed from the columns they
  // replace.
  for (int32_t k = 1; k <= d.ng; ++k) {
    for (int32_t m = 1; m <= d.ng; ++m) {
      double p = 0.0;
      for (int32_t l = 1; l <= d.nb; ++l) {
        p = p + d.Matrix(l, k) * d.Matrix(l, m);
      }
      d.work(common::MatrixIndex(kFieldMatrixDim, k, m)) = p;
    }
  }
  for (int32_t k = 1; k <= d.ng; ++k) {
    for (int32_t m = 1; m <= d.ng; ++m) {
      d.Matrix(k, m) = d.work(common::MatrixIndex(kFieldMatrixDim, k, m));
    }
  }
}

}  // namespace

bool FitGroupLoads(Decomposition& d, common::StageConsole& console) {
  d.ng = d.nps > 0 ? d.nfld - 1 : d.nfld;
  if (d.ng > d.nb) return true;  // no fit: every coefficient stays 0
  if (d.ng < d.nb) FormNormalEquations(d);
  const int32_t n = d.ng < d.nb ? d.ng : d.nb;
  const auto whole = [](auto& array) {
    return std::span(array.data(), static_cast<size_t>(array.size()));
  };
  const int32_t status = NonNegativeSolve(
      kFieldMatrixDim, whole(d.bvalue), whole(d.field_matrix), whole(d.x),
      whole(d.work), whole(d.residual), whole(d.fixed), n);
  if (status < 0) {
    console.Write("(/,\" Resolution error because of too close B-points.\")",
                  {});
    return false;
  }
  return true;
}

}  // namespace loadfit
