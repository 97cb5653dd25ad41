// UNITFLD's run: preparation, then the completion and the block of every
// group, with the progress line kept on the console throughout.
#include "concentration/unitfld/unitfld.h"

#include <memory>

namespace unitfld {

int Run(std::string_view /*tail*/, common::StageConsole& console) {
  ProgressDots progress(console);
  auto run = std::make_unique<UnitFieldRun>();

  // Preparation.
  progress.Show();
  ReadBatch(*run);
  MarkPiers(*run);
  progress.Show();
  NumberKnots(*run);
  std::optional<common::RecordReader> zaga = OpenSolutions(*run);
  if (!zaga) {
    progress.Clear();
    return 0;
  }
  // SetOutlets picks source records by group number, so the count LOADFIT prepared must equal the
  // count solved in ZAGA.AUX.
  if (run->ngx != run->solutions.ng) {
    progress.Clear();
    console.Record("");
    console.Record(" The decomposition cannot be carried out");
    return 0;
  }

  // One block per group.
  std::optional<OutputFile> out;
  for (int32_t g = 1; g <= run->solutions.ng; ++g) {
    ReadGroupVector(*run, *zaga);
    SpreadVector(*run);
    FillBoundaryKnots(*run, progress);
    ApplyTraces(*run, progress);
    // Isolated knots average neighbours that include boundary knots, so those must be filled and
    // damped first.
    if (const std::optional<Knot> knot = FillIsolatedKnots(*run, progress)) {
      progress.Clear();
      console.Write(
          "(\" The knot\",2I3,\" must be surrounded by other knots.\")",
          {knot->i, knot->j});
      if (out) out->writer.Close();
      return 0;
    }
    // The factor 1 + R must scale the group's value before BG is added: with CF 2, R 0.5 and BG 1
    // the outlet gets 4, not 4.5.
    SetOutlets(*run, g);
    progress.Show();
    AddBackground(*run);
    progress.Show();
    FindRange(*run);
    // The file is chosen once the first group is complete, so an isolated knot in that group
    // leaves no file behind.
    if (g == 1) {
      out = ChooseOutputFile();
      if (!out) {
        progress.Clear();
        return 0;
      }
    }
    WriteBlock(*run, *out);
  }
  if (out) out->writer.Close();
  progress.Clear();
  return 0;
}

}  // namespace unitfld
