// The phases of LOADFIT's first run and what they hand each other.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "common/console.h"
#include "common/records.h"
#include "concentration/loadfit/batching.h"
#include "concentration/loadfit/loadfit.h"

namespace loadfit {

// The counts and switches of one first run.
struct FirstRun {
  FirstRun(LoadfitState& s, common::StageConsole& c) : state(s), console(c) {}
  LoadfitState& state;
  common::StageConsole& console;
  int32_t n1 = 0;    // BPointCount
  int32_t n2 = 0;    // PointSourceCount
  int32_t n4 = 0;    // must not be positive
  int32_t n5 = 0;    // copied into ZATON.BAU
  int32_t maxg = 0;  // highest group number
  int32_t nfp = 0;   // inflow flow points: the highest NFP groups are inflows
  int32_t ngb = 0;   // B-point groups, 1 to NGB
  int32_t nsb = 0;   // batch entries of the first batch
  int32_t nf = 0;    // point-source records of ZATOX.AUX
  int32_t batch_groups = kBatchGroups;  // B-point groups of the first batch
  bool slot_for_input_only = false;     // the slot's one record stands for
                                        // INPUT.AUX
  CreatedFiles created;
};

// The width of the first run's framed messages.
inline constexpr size_t kMessageWidth = 70;
// A message line padded with blanks (or cut) to kMessageWidth characters.
void Text70(common::StageConsole& console, std::string text);

// The texts of the group check's end (and of an inflow phase without inflow
// B-points).
void WriteCannotBeCarriedOut(common::StageConsole& console);

// Steps of the first batch on the open ZATON.BAU, standing after its B-point
// records, and the open ZATOX.AUX, standing after its parameter record: the
// attachment of every B-point group, OPERAT.AUX, PREGLED.AUX and the source
// records. False when the run has stopped (the background test).
bool WriteFirstBatch(FirstRun& run, common::RecordReader& zaton_bau,
                     common::RecordWriter& zatox);

// The inflow groups into ZATON.AUX (runs only when NFP > 0).
void WriteInflowGroups(FirstRun& run);

}  // namespace loadfit
