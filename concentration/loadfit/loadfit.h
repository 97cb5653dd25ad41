// LOADFIT: attaches the B-points of the concentration model input to grid
// knots and hands their groups to the concentration solver in batches (first
// run, next batch), and fits the loads of the groups to the observed values
// once the unit-load fields exist (decomposition). Which branch a run takes
// depends only on which of ZATON.BAU and OPERAT.AUX can be opened.
#pragma once

#include <cstdint>
#include <source_location>
#include <span>
#include <string>

#include "common/checked.h"
#include "common/console.h"
#include "common/grid.h"
#include "common/knot_code_grid.h"
#include "common/records.h"

namespace loadfit {

// The most B-points of ZATOM.AUX, entries of the batch table and point
// sources of the inflow phase.
inline constexpr int32_t kMaxBPoints = 100;
inline constexpr int32_t kMaxBatchEntries = 100;
inline constexpr int32_t kMaxPointSources = 100;
// The most lines of ZATOM.AUX after its count record that ZATON.BAU copies.
inline constexpr int32_t kMaxCopiedLines = 300;
// The most groups the first run accepts.
inline constexpr int32_t kMaxGroups = 14;
// The most groups of one solver run.
inline constexpr int32_t kBatchGroups = 5;
// The fields of the field stack.
inline constexpr int32_t kFieldCount = 4;

// One entry of the batch table: a B-point with the computational knot that
// carries its unit load (the layout of a ZATOX.AUX source record).
using BatchEntry = common::GroupSourceRecord;

// What every branch shares, in fixed arrays.
struct LoadfitState {
  common::GridDims dims;  // from the first grid file the branch reads
  float h = 0;            // grid spacing (km)
  // The KnotCode of knot (I, J) at KnotIndex.
  common::CheckedArray<int8_t, common::MaxKnots> codes{"KNOT"};
  // Knot (I, J) of field k at FieldIndex: the first run keeps the optimised
  // concentration in field 1 and the depths in field 4; the decomposition
  // uses all four.
  common::CheckedArray<float, kFieldCount * common::MaxKnots> fields{"FIELD"};
  common::ModelParameters params;  // DK, DECAY, C0, DREF
  // The B-point table in file order and the batch table in batch order.
  common::CheckedArray<common::BPointRecord, kMaxBPoints> bpoints{"BPOINT"};
  int32_t nbpoints = 0;
  common::CheckedArray<BatchEntry, kMaxBatchEntries> batch{"BATCH"};
  int32_t nbatch = 0;  // NA

  // Set before the branch is chosen; only the decomposition reads them.
  std::string digits = "0123456789";  // the digits of the REZULd.AUX names
  float point_source_total = 0.0f;    // kg/day
  bool point_source_flag = false;

  // The whole code array, as the mask readers and writers take it.
  std::span<int8_t> CodeSpan() {
    return {codes.data(), static_cast<size_t>(codes.size())};
  }
  // The knot code of (I, J); a knot off the grid is a run-time error.
  int8_t& Code(int32_t i, int32_t j,
               std::source_location where = std::source_location::current());
  // Knot (I, J) of field k; a knot off the grid is a run-time error.
  float& Field(int32_t k, int32_t i, int32_t j,
               std::source_location where = std::source_location::current());
};

// Throws the run-time error of an index beyond its array when (I, J) lies off
// the grid: a knot outside the grid would otherwise land on another knot.
void RequireOnGrid(
    const common::GridDims& dims, int32_t i, int32_t j,
    std::source_location where = std::source_location::current());

// The first run: ZATOM.AUX and REZUL.AUX into ZATON.BAU, the first batch
// (ZATOX.AUX), the deferred B-points (OPERAT.AUX), PREGLED.AUX and the inflow
// groups (ZATON.AUX). Returns the exit code.
int RunFirstRun(LoadfitState& state, common::StageConsole& console);

// The next batch from the open OPERAT.AUX and ZATON.BAU, both standing at
// their first record. Returns the exit code.
int RunNextBatch(LoadfitState& state, common::RecordReader& operat,
                 common::RecordReader& zaton_bau);

// The whole program: chooses the branch by the files that can be opened.
int Run(common::StageConsole& console);

}  // namespace loadfit
