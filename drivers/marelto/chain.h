// MARELTO's chain of stage programs, walked from one of its entry points.
#pragma once

namespace marelto {

// The chain's phases; each phase returns the one that comes next.
enum class Step {
  kStartOfChain,   // the domain file
  kWaterMask,      // water mask, stations, water mask from POMOC.AUX
  kGrid,           // KURO0, GRID, OMITTER
  kBaseField,      // TELAMO0 to TELAMO3
  kRightHandSide,  // VURO1 or KURO1 and KURO2, the solutions
  kCurrentField,   // the current-field loop
  kEndOfRun,       // the end markers and the plotting programs
  kDomainRestart,  // grid and input files dropped, NOVI.AUX the domain file
  kEnd,
};

struct ChainOptions {
  char option = '2';  // the menu digit; every option but 1 runs as option 2
  bool WindDriven() const { return option == '1'; }
};

// Walks the chain from `entry` until it ends.
void RunChain(const ChainOptions& options, Step entry);
// Option 3: leaves STEP3.AUX for the tracer driver and starts it.
void TracerHandover();

// Files MARELTO writes for the stages.
void WritePackageWord();
void WriteWindDrivenFlag();

}  // namespace marelto
