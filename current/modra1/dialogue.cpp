// MODRA1's steps 0 to 15: the questions, their branches and the flag files.
#include <optional>
#include <span>
#include <string>

#include "common/records.h"
#include "common/stage_dialog.h"
#include "current/modra1/modra1.h"

namespace modra1 {
namespace {

using common::IsNoAnswer;
using common::StageConsole;

// Each value but kPause and kEnd has a handler of its own that returns the next step; Next maps
// one to the other. A new step needs both a value here and a case there.
enum class Step {
  kNoTracer,        // 1: no TRACON.AUX
  kCountPatterns,   // 2
  kOffer,           // 3: the estimation is offered
  kComplete,        // 4: three patterns
  kSurvey,          // 5: DRAGA.AUX, WDCMODEL.AUX, the patterns so far
  kAnotherPattern,  // 6
  kWindDriven,      // 7
  kPause,           // 8
  kStepFlag,        // 8a: STEP3.AUX and the fixed flows
  kOptionMenu,      // 9
  kChoiceAB,        // 10: no pattern yet, and no field
  kSaveQuestion,    // 11
  kNotSaved,        // 12
  kSaved,           // 13
  kAbort,           // 14
  kEnd,             // 15
};

// Not the opposite of IsNoAnswer: a character can be neither yes nor no, and the steps that test
// both send such an answer down a path of its own.
bool IsYes(char answer) { return answer == 'Y' || answer == 'y'; }

void EmptyRecords(StageConsole& console, int count) {
  for (int k = 0; k < count; ++k) console.Record("");
}

// A question: an empty record first when asked for, the prompt without line
// end, one typed line whose first character is the answer, and two empty
// records after it unless told otherwise.
char Ask(StageConsole& console, bool empty_record_first,
         std::string_view prompt, bool empty_records_after = true) {
  if (empty_record_first) console.Record("");
  const char answer = common::AskYesNo(console, prompt);
  if (empty_records_after) EmptyRecords(console, 2);
  return answer;
}

// Without TRACON.AUX there is nothing to ask. The empty LOSE.AUX carries the outcome, and the
// clean-up flag makes Run call PatternReset even though the dialogue ends at its first step.
Step NoTracer(Dialogue& d) {
  if (Exists("TRACON.AUX")) return Step::kCountPatterns;
  RunCommand(d, "       RUHELA 03");
  d.clean_up_needed = true;
  CreateEmptyFlag("LOSE.AUX");
  EmptyRecords(d.console, 2);
  return Step::kEnd;
}

// Gaps are allowed, so the two results can differ: DRAGA0.AUX and DRAGA2.AUX alone give a count of
// 2 and a highest pattern of 2. The loop must run upwards, because the last file found sets
// highest_pattern.
Step CountPatterns(Dialogue& d) {
  for (int32_t k = 0; k <= 3; ++k) {
    if (Exists("DRAGA" + std::to_string(k) + ".AUX")) {
      ++d.pattern_count;
      d.highest_pattern = k;
    }
  }
  return Step::kOffer;
}

Step Offer(Dialogue& d) {
  // With a pattern on disk the offer is skipped. A no further down goes to Abort before
  // pattern_answer has been read, so its initial character of code 0 is what Abort puts into a new
  // LOSE.AUX.
  if (d.highest_pattern != -1) return Step::kComplete;
  EmptyRecords(d.console, 2);
  for (const char* text :
       {"An estimation of the mean current field can be obtained from the",
        "transport model by using the best fit of a linear combination of",
        "at most three typical current patterns which have to be defined by",
        "the user. (Fixed boundary fluxes are also incorporated)."}) {
    WriteText70(d.console, text);
  }
  d.menu_answer =
      Ask(d.console, true,
          " Do you want such estimiation of the mean current field? (Y/N): ");
  return IsNoAnswer(d.menu_answer) ? Step::kAbort : Step::kComplete;
}

Step Complete(Dialogue& d) {
  // The highest number decides, not the count, so DRAGA3.AUX alone is enough to end here with 3 in
  // KONSTR.AUX.
  if (d.highest_pattern != 3) return Step::kSurvey;
  CreateNumberFlag("KONSTR.AUX", 3);
  return Step::kEnd;
}

Step Survey(Dialogue& d) {
  // Both results are kept for the rest of the run. Later steps delete these files but go on
  // branching on what was found here, so the tests must precede every deletion.
  d.draga_exists = Exists("DRAGA.AUX");
  d.wdcmodel_exists = Exists("WDCMODEL.AUX");
  // A field in DRAGA.AUX is dealt with first, whatever the patterns. The question below is
  // therefore reached only without that file and with a highest pattern of 1 or 2, as 3 has
  // already ended in Complete.
  if (d.draga_exists) return Step::kSaveQuestion;
  if (d.highest_pattern < 1) return Step::kChoiceAB;
  d.console.Write(
      "(\" There has been constructed\",I2,\" current patterns already.\")",
      {d.pattern_count});
  d.pattern_answer =
      Ask(d.console, false,
          " Do you wish to construct another current pattern? (Y/N): ");
  return Step::kAnotherPattern;
}

Step AnotherPattern(Dialogue& d) {
  if (!IsNoAnswer(d.pattern_answer)) return Step::kWindDriven;
  CreateLetterFlag("KONSTR.AUX", d.pattern_answer);
  return Step::kEnd;
}

// The files are tested before the answer. WDCMODEL.AUX leads to its deletion and a pause whatever
// was typed; without it a missing ADJUST.AUX ends the dialogue. Only when both tests are passed
// does an answer other than yes abort.
Step WindDriven(Dialogue& d) {
  if (d.wdcmodel_exists) {
    RunCommand(d, "DEL WDCMODEL.AUX");
    d.clean_up_needed = true;
    return Step::kPause;
  }
  if (!Exists("ADJUST.AUX")) return Step::kEnd;
  if (!IsYes(d.pattern_answer)) return Step::kAbort;
  d.pattern_word = "next ";
  return Step::kOptionMenu;
}

Step StepFlag(Dialogue& d) {
  CreateLetterFlag("STEP3.AUX", d.pattern_answer);
  // The count is 0 unless Saved has read ADJUST.AUX, so paths that do not go through Saved end
  // here with only STEP3.AUX written.
  if (d.flow_point_count == 0) return Step::kEnd;
  // ABCDEF.AUX marks a rewrite already done, so it is made only once. When it exists only
  // FLOFLX.AUX is removed, and that happens before PatternReset could set it aside.
  if (!Exists("ABCDEF.AUX")) {
    return RewriteBasinSelection(d) ? Step::kEnd : Step::kAbort;
  }
  RunCommand(d, "            IF EXIST FLOFLX.AUX DEL FLOFLX.AUX");
  return Step::kEnd;
}

// The option menu of steps 9 and 12 with its answers a, b and c; nullopt for
// any other answer, which each step handles in its own way.
std::optional<Step> OptionMenu(Dialogue& d) {
  StageConsole& console = d.console;
  console.Record("");
  console.Record(" Do you wish the " + d.pattern_word +
                 " pattern field to construct by");
  console.Record(" any or both of the two following options:");
  for (const char* text :
       {"(a) omitting or/and changing data on measurd velocities;",
        "(b) changing boundary conditions of velocities at the open "
        "bounadries;",
        "(c) defining the centre of an eddy in the basin.",
        "(d) Nothing of it."}) {
    WriteText70(console, text);
  }
  d.menu_answer =
      Ask(console, true, " Choose one of the options, (a,b c or d): ");
  // A copy, so that option c can be rerouted below while menu_answer keeps the character typed.
  char answer = d.menu_answer;
  if (answer == 'a' || answer == 'A') return Step::kPause;
  if (answer == 'c' || answer == 'C') {
    // With OTOK.AUX present an eddy is option b.
    if (Exists("OTOK.AUX")) {
      // Falls through to the test for b below, so the clean-up flag is switched on and no
      // DALJE4.AUX is written.
      answer = 'B';
    } else {
      CreateLetterFlag("DALJE4.AUX", d.pattern_answer);
      return Step::kPause;
    }
  }
  if (answer == 'B' || answer == 'b') {
    d.clean_up_needed = true;
    return Step::kPause;
  }
  return std::nullopt;
}

char AskCompose(StageConsole& console) {
  return Ask(
      console, false,
      " Do you wish to compose the current field from patterns? (Y/N):", false);
}

Step OptionMenuStep(Dialogue& d) {
  if (const std::optional<Step> next = OptionMenu(d)) return *next;
  d.menu_answer = AskCompose(d.console);
  return IsYes(d.menu_answer) ? Step::kAnotherPattern : Step::kAbort;
}

// Survey comes here with a highest pattern of -1 or 0, so the count is 0 or 1 and picks the
// matching sentence. Answer A goes straight to StepFlag without a pause. Answer B pauses first
// and, as in the option menu, either asks for the clean-up or leaves DALJE4.AUX, depending on
// OTOK.AUX.
Step ChoiceAB(Dialogue& d) {
  EmptyRecords(d.console, 2);
  WriteText70(
      d.console,
      d.pattern_count == 0
          ? "There has not been constructed a current pattern yet. If you have"
          : "Only the fixed current pattern has been constructed. If youhave");
  WriteText70(d.console,
              "data on currents you might wish to construct A) a current "
              "pattern ");
  WriteText70(d.console,
              "first. Otherwise, you can construct B) only one addy in the "
              "basin.");
  d.pattern_answer =
      Ask(d.console, true, " Choose one of the options, (A/B): ");
  const char answer = d.pattern_answer;
  if (answer == 'A' || answer == 'a') return Step::kStepFlag;
  if (answer != 'B' && answer != 'b') return Step::kAbort;
  if (Exists("OTOK.AUX")) {
    d.clean_up_needed = true;
  } else {
    CreateLetterFlag("DALJE4.AUX", d.pattern_answer);
  }
  return Step::kPause;
}

Step SaveQuestion(Dialogue& d) {
  if (d.highest_pattern == -1) {
    EmptyRecords(d.console, 2);
    WriteText70(d.console,
                "The current field which has been constructed already can be");
    WriteText70(d.console,
                "used as the first pattern field in this estimation procedure");
    d.pattern_answer =
        Ask(d.console, true,
            " Do you want to save this field as the first pattern? (Y/N): ");
  } else {
    d.pattern_answer = Ask(
        d.console, true,
        " Do you want to save the present field as the next pattern? (Y/N): ");
  }
  // Anything but a no goes on to Saved, which then aborts unless it is a yes. The letter stays in
  // pattern_answer, and StepFlag or Abort later writes it to a flag file.
  return IsNoAnswer(d.pattern_answer) ? Step::kNotSaved : Step::kSaved;
}

Step NotSaved(Dialogue& d) {
  RunCommand(d, "   DEL DRAGA.AUX");
  if (d.wdcmodel_exists) {
    RunCommand(d, "DEL WDCMODEL.AUX");
    return Step::kPause;
  }
  // Both words are five characters long, so the menu line keeps its length.
  d.pattern_word = d.highest_pattern == 0 ? "first" : "next ";
  if (const std::optional<Step> next = OptionMenu(d)) return *next;
  d.menu_answer = AskCompose(d.console);
  if (!IsYes(d.menu_answer)) return Step::kAbort;
  // The yes is recorded in KONSTR.AUX, and the next step is StepFlag directly, without the pause
  // that the menu options lead to.
  CreateLetterFlag("KONSTR.AUX", d.menu_answer);
  return Step::kStepFlag;
}

Step Saved(Dialogue& d) {
  if (!IsYes(d.pattern_answer)) return Step::kAbort;
  std::optional<common::RecordReader> adjust =
      common::RecordReader::OpenIfReadable("ADJUST.AUX");
  if (!adjust) return Step::kEnd;
  int32_t ny = 0;
  // NY is read only to get past it. Of the eleven counts that follow, indexed by point type from 0
  // to 10, only the last is used.
  adjust->ReadFree({d.nx, ny});
  int32_t counts[11] = {};
  adjust->ReadFree({std::span<int32_t>(counts)});
  d.flow_point_count = counts[10];
  StageConsole& console = d.console;
  // Reached when an earlier pattern exists and the basin has flow points. The flag is empty here,
  // and its name tells whether the selection without fixed flows exists already: DALJE.AUX if
  // ABCDEF.AUX is there, DALJE0.AUX if StepFlag has yet to make it.
  if (d.highest_pattern >= 0 && d.flow_point_count > 0) {
    // The fixed flows belong to one pattern only.
    EmptyRecords(console, 2);
    WriteText70(
        console,
        "There can be fixed flows in your basin. They can be included ONLY");
    WriteText70(
        console,
        "in one of current patterns. Therefore, if they are included in the");
    WriteText70(
        console,
        "previous patterns, they will be OMITTED in the present pattern.");
    EmptyRecords(console, 2);
    d.clean_up_needed = true;
    CreateEmptyFlag(Exists("ABCDEF.AUX") ? "DALJE.AUX" : "DALJE0.AUX");
    return Step::kPause;
  }
  // Here the flag holds the highest pattern number before this save. No pattern and 5 flow points
  // give DALJE0.AUX with -1; highest pattern 1 and no flow points give DALJE.AUX with 1.
  CreateNumberFlag(d.highest_pattern == -1 && d.flow_point_count > 0
                       ? "DALJE0.AUX"
                       : "DALJE.AUX",
                   d.highest_pattern);
  return Step::kPause;
}

// Aborting is an ordinary end: it returns kEnd, so a clean-up asked for by an earlier step still
// runs, for example after RewriteBasinSelection returned false.
Step Abort(Dialogue& d) {
  WriteText70(
      d.console,
      "If you are unsatisfied with the processing run MARELTO with RETRYING.");
  EmptyRecords(d.console, 2);
  // A LOSE.AUX left by the driver keeps its contents.
  if (!Exists("LOSE.AUX")) CreateLetterFlag("LOSE.AUX", d.pattern_answer);
  return Step::kEnd;
}

// Runs one step and returns its successor. The pause has no handler because it always leads to
// StepFlag. Run stops at kEnd before calling this, so that case only completes the switch.
Step Next(Dialogue& d, Step step) {
  switch (step) {
    case Step::kNoTracer:
      return NoTracer(d);
    case Step::kCountPatterns:
      return CountPatterns(d);
    case Step::kOffer:
      return Offer(d);
    case Step::kComplete:
      return Complete(d);
    case Step::kSurvey:
      return Survey(d);
    case Step::kAnotherPattern:
      return AnotherPattern(d);
    case Step::kWindDriven:
      return WindDriven(d);
    case Step::kPause:
      common::PauseForEnter(d.console);
      return Step::kStepFlag;
    case Step::kStepFlag:
      return StepFlag(d);
    case Step::kOptionMenu:
      return OptionMenuStep(d);
    case Step::kChoiceAB:
      return ChoiceAB(d);
    case Step::kSaveQuestion:
      return SaveQuestion(d);
    case Step::kNotSaved:
      return NotSaved(d);
    case Step::kSaved:
      return Saved(d);
    case Step::kAbort:
      return Abort(d);
    case Step::kEnd:
      break;
  }
  return Step::kEnd;
}

}  // namespace

int Run(StageConsole& console) {
  Dialogue dialogue(console);
  EmptyRecords(console, 2);
  Step step = Step::kNoTracer;
  while (step != Step::kEnd) step = Next(dialogue, step);
  // PatternReset must wait until the loop is over, because it removes or renames ADJUST.AUX and
  // TRACON.AUX, which the steps test and read. An exception from a step skips it.
  if (dialogue.clean_up_needed) PatternReset(dialogue);
  console.Finish();
  // An aborted dialogue also returns 0; the flag files carry the outcome, not the exit code.
  return 0;
}

}  // namespace modra1
