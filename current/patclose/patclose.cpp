// PATCLOSE's chain of file tests and command lines, and its walk.
#include "current/patclose/patclose.h"

#include <utility>

#include "platform/platform.h"

namespace patclose {
namespace {

using Commands = std::vector<std::string_view>;

// A step that only runs its command lines.
ChainStep Lines(int number, Commands commands, int next = kNextStep) {
  // With no file to test, Run takes the exists branch, so the commands and the jump go there and
  // the missing branch stays empty and is never taken.
  return {number, {}, {std::move(commands), next}, {}};
}

// A step's place in the table has to match its number, because Run finds it by position and the
// numbers are not checked. A step put in or taken out means renumbering those after it and the
// jumps that name them. Every jump goes forward, which is what brings the walk to an end. With
// only DRAGA1.AUX there, steps 1 and 2 fall through, step 3 renames it and jumps to 5, past the
// message of step 4.
const std::vector<ChainStep>& Chain() {
  // Built once, on the first call, and kept until the program ends, so the span that ClosingChain
  // hands out stays valid.
  static const std::vector<ChainStep> chain = {
      // The last pattern built becomes DRAGA3.AUX.
      {1, "DRAGA3.AUX", {{}, 5}, {}},
      {2, "DRAGA2.AUX", {{"          REN DRAGA2.AUX DRAGA3.AUX"}, 5}, {}},
      {3, "DRAGA1.AUX", {{"          REN DRAGA1.AUX DRAGA3.AUX"}, 5}, {}},
      Lines(4, {"     RUHELA 07"}, kFinalBlock),
      Lines(5, {"     RUHELA 08"}),
      Lines(6, {"   IF EXIST CRTEZ.AUX DEL CRTEZ.AUX"}),
      Lines(7, {" IF EXIST DOPUN1.AUX DEL DOPUN1.AUX"}),
      Lines(8, {" IF EXIST OPASKA.AUX DEL OPASKA.AUX"}),
      Lines(9, {"   IF EXIST REARR.AUX DEL REARR.AUX"}),
      Lines(10, {"    QZT.EXE 00"}),
      Lines(11, {"         KURO8"}),
      {12, "CRTEZ.AUX", {}, {{"    QZT.EXE 01"}, kFinalBlock}},
      Lines(13, {"IF EXIST GRANICA.AUX REN GRANICA.AUX GRANA.AUX"}),
      Lines(14, {"        PIKTA1"}),
      Lines(15, {"IF EXIST OPASKA.AUX DEL OPASKA.AUX "}),
      Lines(16, {"  IF EXIST GRANA.AUX REN GRANA.AUX GRANICA.AUX"}),
      Lines(17, {"   IF EXIST CRTE*.AUX DEL CRTE*.AUX"}),
      Lines(18, {"   IF EXIST DRAGA.AUX DEL DRAGA.AUX"}),
      Lines(19, {" IF EXIST DOPUN2.AUX DEL DOPUN2.AUX"}),
      Lines(20, {" IF EXIST TEMEL4.AUX DEL TEMEL4.AUX"}),
      Lines(21, {"   IF EXIST REZUL.AUX DEL REZUL.AUX"}),
      Lines(22, {" IF EXIST STRFUN.AUX DEL STRFUN.AUX"}),
      Lines(23, {"   IF EXIST TOCKE.AUX DEL TOCKE.AUX"}),
      {24, "TEMEL1.AUX", {}, {{"   TELAMO0.EXE"}}},
      // The tracer points, or the ones set aside, for the tracer field.
      {25, "TRACON.AUX", {{}, 27}, {}},
      {26,
       "TRACOR.AUX",
       {{"          REN TRACOR.AUX TRACON.AUX"}},
       {{}, kFinalBlock}},
      Lines(27, {"    MELDAN.EXE"}),
      {28, "REZUL.AUX", {}, {{}, kFinalBlock}},
      // The drawings of the tracer field.
      Lines(29, {"        PELIXP"}),
      {30, "CRTEZ.AUX", {}, {{}, 36}},
      Lines(31, {"        PIKTA2"}),
      Lines(32, {"   IF EXIST IZVOZ.AUX DEL IZVOZ.AUX"}),
      Lines(33, {"        PELIXB"}),
      {34, "CRTEZB.AUX", {}, {{}, 36}},
      Lines(35, {"  PIKTOVAR.EXE", "        PIKTA3", "   PIKTOVAR -D",
                 "  PELIX1.EXE 4"}),
      Lines(36, {"           REN REZUL.AUX TRAINT.AUX"}),
      // The composition on the grid, or the one set aside.
      {37, "ADJUST.AUX", {{}, 39}, {}},
      {38,
       "ADJUSR.AUX",
       {{"          REN ADJUSR.AUX ADJUST.AUX"}},
       {{}, kFinalBlock}},
      Lines(39, {"        MIXAL3", "   IF EXIST CRTEZ.AUX DEL CRTEZ.AUX",
                 "         KURO5"}),
      {40, "CRTEZ.AUX", {{"        PIKTA1"}}, {}},
      // The final block, on every path.
      {41,
       "ABCDEF.AUX",
       {{"DEL DOMAIN.AUX", "          REN ABCDEF.AUX DOMAIN.AUX"}},
       {}},
      {42,
       "ZWVURQ.AUX",
       {{" IF EXIST FLOFLX.AUX DEL FLOFLX.AUX",
         "          REN ZWVURQ.AUX FLOFLX.AUX"}},
       {}},
      Lines(43, {"   IF EXIST DALJ*.AUX DEL DALJ*.AUX"}),
      Lines(44, {" IF EXIST KONSTR.AUX DEL KONSTR.AUX"}),
      Lines(45, {" IF EXIST TRAINT.AUX DEL TRAINT.AUX"}, kEndOfChain),
  };
  return chain;
}

}  // namespace

std::span<const ChainStep> ClosingChain() { return Chain(); }

// The outcome of a command line is not looked at: the file tests of later steps decide how the
// walk goes on, as step 28 does with REZUL.AUX after step 27. Reaching the end gives 0 on either
// branch.
int Run(common::StageConsole& console) {
  const std::span<const ChainStep> chain = ClosingChain();
  int number = 1;
  while (number != kEndOfChain) {
    // Steps count from 1 and the table from 0: step 41 is at index 40.
    const ChainStep& step = chain[static_cast<size_t>(number - 1)];
    // The test is made when the step is reached, so it sees what earlier commands did: step 17
    // deletes CRTEZ.AUX, and step 30 finds only one written since.
    const bool exists =
        step.tested.empty() || platform::CanOpenForReading(step.tested);
    const Branch& branch = exists ? step.exists : step.missing;
    for (std::string_view line : branch.commands) {
      // A started program's text begins on a line of its own.
      console.Finish();
      platform::RunShellCommand(line);
    }
    // The last step has to name kEndOfChain, or the walk would go on to 46, beyond the table.
    number = branch.next == kNextStep ? number + 1 : branch.next;
  }
  console.Finish();
  return 0;
}

}  // namespace patclose
