// MODRA1, the current-pattern dialogue of the tracer option: it asks the user
// what becomes of the current field just computed and how the next pattern
// is built, and leaves its decision in flag files for TRACDRV (LOSE.AUX,
// KONSTR.AUX, DALJE.AUX, DALJE0.AUX, DALJE4.AUX) and STEP3.AUX. Through the
// command interpreter it shows message 03, deletes the working files of the
// current chain and sets ADJUST.AUX, TRACON.AUX and FLOFLX.AUX aside.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/console.h"

namespace modra1 {

// Everything one run of the dialogue holds.
struct Dialogue {
  explicit Dialogue(common::StageConsole& c) : console(c) {}

  common::StageConsole& console;
  // The largest k of the patterns DRAGAk.AUX (k = 0 to 3) that exist, -1
  // when there is none, and how many of the four exist.
  int32_t highest_pattern = -1;
  int32_t pattern_count = 0;
  // The answers; the character of code 0 until a line is read into them.
  char menu_answer = '\0';
  char pattern_answer = '\0';
  // When on at the end, PatternReset runs.
  bool clean_up_needed = false;
  // The flow points of ADJUST.AUX (PointType 10), read in step 13. Held in
  // 32 bits: ADJUST.AUX may hold up to 200 of them.
  int32_t flow_point_count = 0;
  // NX of ADJUST.AUX, read in step 13.
  int32_t nx = 0;
  // "next " or "first", shown in the option menu.
  std::string pattern_word = "next ";
  // Tested once, in step 5.
  bool draga_exists = false;
  bool wdcmodel_exists = false;
};

// The whole dialogue (steps 0 to 15); returns the exit code.
int Run(common::StageConsole& console);

// ---- Files and commands (files.cpp) ----

// A plain existence test: the file is there and can be opened for reading.
bool Exists(std::string_view name);
// Hands a command line to the command interpreter exactly as written, after
// ending the console's open line.
void RunCommand(Dialogue& dialogue, std::string_view line);
// The flag files: created, or replaced when one is left from an earlier run.
void CreateEmptyFlag(std::string_view name);
void CreateLetterFlag(std::string_view name, char letter);    // (A1)
void CreateNumberFlag(std::string_view name, int32_t value);  // (10I4)
// A console record of a blank and the text padded or cut to 70 characters.
void WriteText70(common::StageConsole& console, std::string_view text);
// The deletions and set-asides of the end of the dialogue.
void PatternReset(Dialogue& dialogue);

// ---- The basin-selection rewrite without fixed flows (basin_rewrite.cpp) ----

// Saves the basin selection without its F, M, I and H records into
// ABCDEF.AUX, points DOMAIN.AUX at it and shows the warning box. DOMAIN.AUX
// (four records) and the basin data file are checked before anything is
// written: a missing one is a run-time error and both files stay as they
// were. Returns false when INDCOL.DAT cannot be opened (the dialogue then
// aborts); ABCDEF.AUX and DOMAIN.AUX are complete by then.
bool RewriteBasinSelection(Dialogue& dialogue);

// Record 1 of ABCDEF.AUX and of the new DOMAIN.AUX: `name` padded or cut to
// 30 characters, blanks to column 39, the digit 1 in column 40, three blanks.
std::string SelectionRecordOne(std::string_view name);
// A record of exactly 70 characters: cut, or padded with blanks.
std::string Record70(std::string_view record);
// True for a basin data record that the copy leaves out: one whose first
// character is F, M, I or H.
bool LeftOutOfCopy(std::string_view record);
// The box background: B > 1 is shifted by MOD(NX, 3) - 1, B <= 1 stays.
int32_t BoxBackground(int32_t background, int32_t nx);

}  // namespace modra1
