// VENDUS "2", PELIX0 and PELXFI: the concentration model input ZATOM.AUX and
// ZATON.AUX (and FLOFLX.AUX) from the basin's concentration file; PELIX1: the
// check of ZATON.AUX ("00", "0"); PELXAR: the profiles it does not draw.
#include <set>
#include <string>

#include "common/records.h"
#include "common/stage_dialog.h"
#include "outside/concentration_model.h"
#include "outside/standins.h"
#include "outside/working_files.h"
#include "platform/platform.h"

namespace outside {
namespace {

// The concentration file of the basin that DOMAIN.AUX names, read; the
// reason when there is none or it cannot be used.
std::optional<std::string> ReadBasinConcentrationFile(ConcentrationFile& file,
                                                      std::string& name) {
  const auto basin = DomainBasinName();
  if (!basin) return "DOMAIN.AUX names no basin file";
  const auto found = FindCompanion(*basin, "CON");
  if (!found) {
    const size_t slash = basin->find_last_of('\\');
    const size_t dot = basin->find_last_of('.');
    const bool extension =
        dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return "there is no concentration file " +
           (extension ? basin->substr(0, dot) : *basin) + ".CON";
  }
  name = *found;
  return ReadConcentrationFile(*found, file);
}

std::string Plural(size_t count, std::string_view one, std::string_view many) {
  return Number(static_cast<int64_t>(count)) + " " +
         std::string(count == 1 ? one : many);
}

// "30 x 20 knots, 9 B-points in 3 groups, 2 point sources".
std::string Summary(const ConcentrationModel& model) {
  std::set<int32_t> groups;
  for (const common::BPointRecord& b : model.bpoints) {
    if (b.group > 0) groups.insert(b.group);
  }
  return Number(model.dims.nx) + " x " + Number(model.dims.ny) + " knots, " +
         Plural(model.bpoints.size(), "B-point", "B-points") + " in " +
         Plural(groups.size(), "group", "groups") + ", " +
         Plural(model.point_sources.size(), "point source", "point sources");
}

// The input loop's stage could not make ZATON.AUX: it says why and asks
// whether the loop is to run again (LOSE1.AUX), so that the user can put the
// concentration file right in the meantime. Any other answer lets the loop
// end, and so does the end of the answers (the stage then ends with the
// run-time error of a read at the end of input): a scripted run without a
// usable file cannot repeat the loop for ever.
void OfferRepeat(common::StageConsole& console, std::string_view program,
                 std::string_view tail, const std::string& reason) {
  Say(console, program, tail, reason + "; no ZATON.AUX.");
  const char answer =
      common::AskYesNo(console, " Read the concentration file again? (Y/N): ");
  if (answer != 'Y' && answer != 'y') return;
  common::RecordWriter::CreateOrReplace("LOSE1.AUX").Close();
  Say(console, program, tail, "LOSE1.AUX left: the input is read again.");
}

// What makes a model unfit for the chain that PELIX1 can see at once; the
// reason, or nullopt when there is none.
std::optional<std::string> FaultOfModel(const ConcentrationModel& model) {
  const common::GridDims& dims = model.dims;
  for (int32_t i = 1; i <= dims.nx; ++i) {
    for (int32_t j = 1; j <= dims.ny; ++j) {
      const bool frame = i == 1 || i == dims.nx || j == 1 || j == dims.ny;
      if (frame && model.Code(i, j) == common::KnotCode::Computational) {
        return "the computational knot " + Number(i) + ", " + Number(j) +
               " lies on the grid frame";
      }
    }
  }
  for (const common::BPointRecord& b : model.bpoints) {
    if (!common::OnGrid(dims, b.i, b.j)) {
      return "the B-point at " + Number(b.i) + ", " + Number(b.j) +
             " is not on the grid";
    }
    // Without a computational neighbour to carry its load the B-point would
    // silently drop out of its group.
    if (b.group > 0 && !FirstComputationalNeighbour(model, b.i, b.j)) {
      return "the B-point at " + Number(b.i) + ", " + Number(b.j) +
             " has no computational knot beside it";
    }
  }
  for (const common::PointSourceRecord& p : model.point_sources) {
    if (!common::OnGrid(dims, p.i, p.j) ||
        model.Code(p.i, p.j) != common::KnotCode::Computational) {
      return "the point source at " + Number(p.i) + ", " + Number(p.j) +
             " is not on a computational knot";
    }
  }
  return std::nullopt;
}

// PELIX1 "00" and "0": ANALYSIS.AUX with the reason when ZATON.AUX cannot go
// to the solver; a checked input leaves no ANALYSIS.AUX, not even an old one.
void CheckModelInput(std::string_view tail, common::StageConsole& console) {
  constexpr std::string_view kName = "PELIX1";
  platform::DeleteFile("ANALYSIS.AUX");
  ConcentrationModel model;
  std::optional<std::string> fault = ReadModelFile("ZATON.AUX", model);
  if (!fault) fault = FaultOfModel(model);
  if (fault) {
    auto analysis = common::RecordWriter::CreateOrReplace("ANALYSIS.AUX");
    analysis.WriteLine(" " + *fault + ".");
    analysis.Close();
    Say(console, kName, tail, *fault + "; ANALYSIS.AUX left.");
    return;
  }
  Say(console, kName, tail, "ZATON.AUX checked (" + Summary(model) + ").");
}

}  // namespace

int VendusConcentration(common::StageConsole& console) {
  constexpr std::string_view kName = "VENDUS";
  constexpr std::string_view kTail = "2";
  ConcentrationFile file;
  std::string name;
  if (auto fault = ReadBasinConcentrationFile(file, name)) {
    Say(console, kName, kTail, *fault + "; no ZATOM.AUX.");
    return 0;
  }
  WriteModelFile("ZATOM.AUX", file.model);
  Say(console, kName, kTail,
      "ZATOM.AUX from " + name + " (" + Summary(file.model) + ").");
  return 0;
}

int Pelix0(std::string_view tail, common::StageConsole& console) {
  constexpr std::string_view kName = "PELIX0";
  ConcentrationModel model;
  if (auto fault = ReadModelFile("ZATOM.AUX", model)) {
    OfferRepeat(console, kName, tail, *fault);
    return 0;
  }
  ConcentrationFile file;
  std::string name;
  if (auto fault = ReadBasinConcentrationFile(file, name)) {
    OfferRepeat(console, kName, tail, *fault);
    return 0;
  }
  CopyRecords("ZATOM.AUX", "ZATON.AUX");
  std::string said = "ZATON.AUX from ZATOM.AUX";
  if (!file.flow_points.empty()) {
    auto floflx = common::RecordWriter::CreateOrReplace("FLOFLX.AUX");
    for (const common::FlowPointRecord& f : file.flow_points) {
      common::WriteFlowPoint(floflx, f);
    }
    floflx.Close();
    said += ", FLOFLX.AUX with " +
            Plural(file.flow_points.size(), "flow point", "flow points") +
            " of " + name;
  }
  Say(console, kName, tail, said + ".");
  return 0;
}

int Pelxfi(std::string_view tail, common::StageConsole& console) {
  constexpr std::string_view kName = "PELXFI";
  ConcentrationFile file;
  std::string name;
  if (auto fault = ReadBasinConcentrationFile(file, name)) {
    OfferRepeat(console, kName, tail, *fault);
    return 0;
  }
  WriteModelFile("ZATOM.AUX", file.model);
  WriteModelFile("ZATON.AUX", file.model);
  Say(console, kName, tail,
      "ZATOM.AUX and ZATON.AUX from " + name + " (" + Summary(file.model) +
          ").");
  return 0;
}

int Pelix1(std::string_view tail, common::StageConsole& console) {
  constexpr std::string_view kName = "PELIX1";
  if (tail == "00" || tail == "0") {
    CheckModelInput(tail, console);
  } else if (tail == "01") {
    Say(console, kName, tail,
        platform::CanOpenForReading("AIRFLUX.AUX")
            ? "the air fluxes of AIRFLUX.AUX are not drawn; no CRTEZ.AUX."
            : "there is no AIRFLUX.AUX; nothing drawn.");
  } else {
    Say(console, kName, tail, "nothing to prepare.");
  }
  return 0;
}

int Pelxar(std::string_view tail, common::StageConsole& console) {
  constexpr std::string_view kName = "PELXAR";
  if (platform::CanOpenForReading("PRODAT.AUX")) {
    Say(console, kName, tail,
        "the profile data PRODAT.AUX are left as they are; no topography "
        "profile made.");
  } else if (platform::CanOpenForReading("AIRFLUX.AUX")) {
    Say(console, kName, tail,
        "AIRFLUX.AUX is left as it is; no air-flux profile made.");
  } else {
    Say(console, kName, tail, "no profile data; nothing drawn.");
  }
  return 0;
}

}  // namespace outside
