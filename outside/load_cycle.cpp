// The source-load cycle that PELIX4 runs once the optimised field REZUL.AUX
// exists; real outside programs in place of the stand-ins would have to run
// the same steps from the same place. In the order of the steps:
//   clear          delete the files of an earlier cycle; with FLOFLX.AUX,
//                  set VESPRIN's ZATON.AUX aside (LOADFIT creates its own)
//                  until the cycle ends, so that a retry finds it again
//   first run      LOADFIT; no ZATOX.AUX afterwards: stop
//   known loads    only when FLOFLX.AUX has inflows and LOADFIT wrote
//                  ZATON.AUX: ZATOX.AUX aside, GRID "2" and UNITFLD on
//                  ZATON.AUX, the field kept as REZUL0.AUX, ZATOX.AUX back
//   batch          CONCSOLV, then UNITFLD; no ZAGA.AUX or no new unit-load
//                  file afterwards: stop
//   next batch     while OPERAT.AUX exists: delete ZATOX.AUX, LOADFIT, back
//                  to batch; no ZATOX.AUX afterwards: stop
//   decomposition  LOADFIT: the loads in INFORM5.AUX, IZLAZ.AUX, TEZINE.AUX
// Every stop says why in one line, below the programs' own messages.
#include <algorithm>
#include <optional>
#include <string>

#include "common/batch_files.h"
#include "common/records.h"
#include "outside/standins.h"
#include "outside/working_files.h"
#include "platform/platform.h"

namespace outside {
namespace {

// Where ZATON.AUX and ZATOX.AUX wait while another file of that name is in
// use; not .AUX names, so that no clean-up of the package deletes them.
constexpr std::string_view kZatonAside = "ZATON.SAV";
constexpr std::string_view kZatoxAside = "ZATOX.SAV";

constexpr std::string_view kEarlierCycleFiles[] = {
    "ZATON.BAU",   "ZATOX.AUX",   "ZAGA.AUX",   "OPERAT.AUX",
    "PREGLED.AUX", "REZUL0.AUX",  "REZUL1.AUX", "REZUL2.AUX",
    "REZUL3.AUX",  "INFORM5.AUX", "IZLAZ.AUX",  "TEZINE.AUX"};
constexpr std::string_view kUnitLoadFiles[] = {"REZUL1.AUX", "REZUL2.AUX",
                                               "REZUL3.AUX"};

// A file moved to another name for a while; put back, replacing what has
// taken its name meanwhile, by Restore or at the end of the scope. Nothing
// is moved when the file does not exist.
class SetAside {
 public:
  SetAside(std::string_view name, std::string_view aside)
      : name_(name), aside_(aside) {
    moved_ = platform::FileExists(name_) && platform::RenameOver(name_, aside_);
  }
  SetAside(const SetAside&) = delete;
  SetAside& operator=(const SetAside&) = delete;
  ~SetAside() { Restore(); }

  void Restore() {
    if (moved_) platform::RenameOver(aside_, name_);
    moved_ = false;
  }

 private:
  std::string name_;
  std::string aside_;
  bool moved_ = false;
};

enum class CycleStep {
  kClear,
  kFirstRun,
  kKnownLoads,
  kBatch,
  kNextBatch,
  kDecomposition,
  kEnd,
};

class SourceLoadCycle {
 public:
  explicit SourceLoadCycle(common::StageConsole& console) : console_(console) {}

  void Run() {
    CycleStep step = CycleStep::kClear;
    while (step != CycleStep::kEnd) step = RunStep(step);
    if (zaton_) zaton_->Restore();
  }

 private:
  CycleStep RunStep(CycleStep step) {
    switch (step) {
      case CycleStep::kClear:
        return Clear();
      case CycleStep::kFirstRun:
        return FirstRun();
      case CycleStep::kKnownLoads:
        return KnownLoads();
      case CycleStep::kBatch:
        return Batch();
      case CycleStep::kNextBatch:
        return NextBatch();
      case CycleStep::kDecomposition:
        return Decomposition();
      case CycleStep::kEnd:
        break;
    }
    return CycleStep::kEnd;
  }

  CycleStep Clear() {
    for (std::string_view name : kEarlierCycleFiles) {
      platform::DeleteFile(name);
    }
    if (platform::FileExists("FLOFLX.AUX")) {
      zaton_.emplace("ZATON.AUX", kZatonAside);
    }
    return CycleStep::kFirstRun;
  }

  CycleStep FirstRun() {
    Start("LOADFIT.EXE", "");
    if (!platform::FileExists("ZATOX.AUX")) {
      // LOADFIT ends with exit code 0 when the answer was no or the B-point
      // groups cannot be decomposed; its own messages say which.
      return Stop("LOADFIT's first run left no ZATOX.AUX" +
                  std::string(EndNote().empty()
                                  ? " (the decomposition was declined, or the "
                                    "B-points do not allow it)"
                                  : ""));
    }
    if (HasInflows() && platform::FileExists("ZATON.AUX")) {
      return CycleStep::kKnownLoads;
    }
    return CycleStep::kBatch;
  }

  // The field of the known loads (the inflow groups and point sources of
  // LOADFIT's ZATON.AUX), which the decomposition takes off the B-point
  // values as REZUL0.AUX.
  CycleStep KnownLoads() {
    SetAside first_batch("ZATOX.AUX", kZatoxAside);
    Start("GRID.EXE", "2");
    if (!platform::FileExists("ZAGA.AUX")) {
      return Stop("GRID 2 left no ZAGA.AUX for the known loads of ZATON.AUX" +
                  LoseReason());
    }
    Start("UNITFLD.EXE", "");
    if (!platform::RenameOver("REZUL1.AUX", "REZUL0.AUX")) {
      return Stop("UNITFLD left no field of the known loads (REZUL1.AUX)");
    }
    platform::DeleteFile("ZAGA.AUX");
    return CycleStep::kBatch;
  }

  CycleStep Batch() {
    ++batch_;
    // CONCSOLV creates ZAGA.AUX new; the previous batch's has been used.
    platform::DeleteFile("ZAGA.AUX");
    platform::DeleteFile("LOSE.AUX");
    const int32_t files_before = UnitLoadFileCount();
    Start("CONCSOLV.EXE", "");
    if (!platform::FileExists("ZAGA.AUX")) {
      return Stop("CONCSOLV left no ZAGA.AUX for batch " + Number(batch_) +
                  LoseReason());
    }
    Start("UNITFLD.EXE", "");
    // Once REZUL1.AUX to REZUL3.AUX exist UNITFLD writes nothing, so the
    // cycle ends after three batches at the most.
    if (UnitLoadFileCount() == files_before) {
      return Stop("UNITFLD wrote no unit-load fields for batch " +
                  Number(batch_));
    }
    return platform::FileExists("OPERAT.AUX") ? CycleStep::kNextBatch
                                              : CycleStep::kDecomposition;
  }

  CycleStep NextBatch() {
    platform::DeleteFile("ZATOX.AUX");
    Start("LOADFIT.EXE", "");
    if (!platform::FileExists("ZATOX.AUX")) {
      return Stop("LOADFIT's next batch left no ZATOX.AUX");
    }
    return CycleStep::kBatch;
  }

  CycleStep Decomposition() {
    Start("LOADFIT.EXE", "");
    if (!platform::FileExists("INFORM5.AUX")) {
      return Stop("LOADFIT's decomposition wrote no INFORM5.AUX");
    }
    Say(console_, "PELIX4", "",
        "the source-load cycle is done: the loads of the source groups in "
        "kg/day are in INFORM5.AUX, with IZLAZ.AUX and TEZINE.AUX.");
    return CycleStep::kEnd;
  }

  void Start(std::string_view program, std::string_view tail) {
    console_.Finish();
    last_program_ = ProgramName(program);
    last_exit_ = platform::RunProgramForExitCode(program, tail);
  }

  // How the program started last ended, when that was not with exit code 0:
  // " (NAME ended with exit code N)" or " (NAME could not be started)".
  std::string EndNote() const {
    if (!last_exit_) return " (" + last_program_ + " could not be started)";
    if (*last_exit_ == 0) return "";
    return " (" + last_program_ + " ended with exit code " +
           Number(*last_exit_) + ")";
  }

  // The cycle's last line: the reason, and how the last program ended.
  CycleStep Stop(const std::string& reason) {
    Say(console_, "PELIX4", "",
        "the source-load cycle stops: " + reason + EndNote() + ".");
    return CycleStep::kEnd;
  }

  // ": " and the first line of LOSE.AUX, blanks trimmed; "" without one.
  static std::string LoseReason() {
    auto lose = common::RecordReader::OpenIfReadable("LOSE.AUX");
    std::string line;
    if (!lose || !lose->ReadLine(line)) return "";
    line = TrimLeft(TrimRight(line));
    return line.empty() ? "" : ": " + line;
  }

  static bool HasInflows() {
    const auto flow_points = common::ReadFlowPointsIfReadable("FLOFLX.AUX");
    return flow_points &&
           std::any_of(flow_points->begin(), flow_points->end(),
                       [](const auto& point) { return point.IsInflow(); });
  }

  static int32_t UnitLoadFileCount() {
    return static_cast<int32_t>(std::count_if(
        std::begin(kUnitLoadFiles), std::end(kUnitLoadFiles),
        [](std::string_view name) { return platform::FileExists(name); }));
  }

  common::StageConsole& console_;
  std::string last_program_;
  std::optional<int> last_exit_ = 0;
  std::optional<SetAside> zaton_;
  int32_t batch_ = 0;
};

}  // namespace

int RunSourceLoadCycle(common::StageConsole& console) {
  SourceLoadCycle(console).Run();
  return 0;
}

}  // namespace outside
