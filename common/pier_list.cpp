// Reader of OPIER.AUX.
#include "common/pier_list.h"

#include <optional>

#include "common/grid.h"
#include "common/records.h"

namespace common {

std::vector<PierKnot> ReadPierList() {
  std::vector<PierKnot> piers;
  std::optional<RecordReader> opier = RecordReader::OpenIfReadable("OPIER.AUX");
  if (!opier) return piers;
  // Counts knots, not file records: blank records are passed over, and a record "5" followed by "7
  // 8" gives the knot 5, 7.
  for (int32_t record = 1; record <= MaxListRecords; ++record) {
    PierKnot knot;
    // A failed read may already have stored I, so the knot is added only after kOk.
    if (opier->TryReadFree({knot.i, knot.j}) != ReadStatus::kOk) break;
    piers.push_back(knot);
  }
  return piers;
}

}  // namespace common
