// TOVEN, VENDUS and PELPHE: the water mask IZVOR.AUX, from the basin's
// companion mask file (TOVEN, with OPBOUN.AUX from its open-boundary file and,
// for a basin with tracer records, POMOC.AUX) or from POMOC.AUX (VENDUS "1",
// PELPHE).
#include <string>
#include <vector>

#include "common/records.h"
#include "outside/standins.h"
#include "outside/working_files.h"
#include "platform/platform.h"

namespace outside {
namespace {

// IZVOR.AUX record 2 names at most this many source knots.
constexpr int32_t kMaxSources = 10;

// Checks that a file has the IZVOR.AUX layout: record 1 with NX, NY, an
// integer and X0, X1, Y0; record 2 with the source count and its pairs; and
// NX mask rows of NY digits. Returns the reason when it has not.
std::optional<std::string> CheckMaskLayout(std::string_view name,
                                           common::GridDims& dims) {
  auto file = common::RecordReader::OpenIfReadable(name);
  if (!file) return std::string(name) + " cannot be read";
  int32_t unused = 0;
  float x0 = 0, x1 = 0, y0 = 0;
  if (file->TryReadFree({dims.nx, dims.ny, unused, x0, x1, y0}) !=
      common::ReadStatus::kOk) {
    return "record 1 of " + std::string(name) +
           " is not NX, NY, an integer, X0, X1, Y0";
  }
  if (dims.nx < 2 || dims.ny < 2 || dims.nx > common::MaxKnots ||
      dims.ny > common::MaxKnots / dims.nx) {
    return "the grid of " + std::string(name) + " is not 2 to 5000 knots";
  }
  dims.nxy = dims.nx * dims.ny;
  std::string record;
  if (!file->ReadLine(record)) return std::string(name) + " ends at record 2";
  auto sources = common::RecordReader::FromText(record, std::string(name));
  int32_t count = 0;
  std::vector<int32_t> pairs;
  if (sources.TryReadFree({count}) != common::ReadStatus::kOk || count < 0 ||
      count > kMaxSources) {
    return "record 2 of " + std::string(name) +
           " does not start with a source count of 0 to 10";
  }
  pairs.resize(static_cast<size_t>(2 * count));
  sources.Rewind();
  if (count > 0 && sources.TryReadFree({count, std::span<int32_t>(pairs)}) !=
                       common::ReadStatus::kOk) {
    return "record 2 of " + std::string(name) +
           " does not hold its source pairs on one line";
  }
  // Each row is NY digits, 80 a line; a longer row goes on on the next line.
  std::vector<int32_t> row(static_cast<size_t>(dims.ny));
  for (int32_t i = 1; i <= dims.nx; ++i) {
    if (file->TryRead("(80I1)", {std::span<int32_t>(row)}) !=
        common::ReadStatus::kOk) {
      return std::string(name) + " lacks mask row " + Number(i) + " of " +
             Number(dims.nx);
    }
  }
  return std::nullopt;
}

// IZVOR.AUX copied from POMOC.AUX (which stays), when POMOC.AUX has the mask
// layout.
void MaskFromPomoc(std::string_view program, std::string_view tail,
                   common::StageConsole& console) {
  common::GridDims dims;
  if (auto fault = CheckMaskLayout("POMOC.AUX", dims)) {
    Say(console, program, tail, *fault + "; no water mask.");
    return;
  }
  CopyRecords("POMOC.AUX", "IZVOR.AUX");
  Say(console, program, tail, "IZVOR.AUX made from POMOC.AUX.");
}

// True when a record after the title is a tracer record ("T,").
bool HoldsTracerRecords(std::string_view basin) {
  auto file = common::RecordReader::OpenIfReadable(basin);
  std::string record;
  if (!file || !file->ReadLine(record)) return false;
  while (file->ReadLine(record)) {
    if (record.starts_with("T,")) return true;
  }
  return false;
}

}  // namespace

int Toven(common::StageConsole& console) {
  constexpr std::string_view kName = "TOVEN";
  const auto basin = DomainBasinName();
  if (!basin) {
    Say(console, kName, "", "DOMAIN.AUX names no basin file; no water mask.");
    return 0;
  }
  const auto mask = FindCompanion(*basin, "MSK");
  if (!mask) {
    Say(console, kName, "",
        "there is no mask file (.MSK) beside " + *basin + "; no water mask.");
    return 0;
  }
  common::GridDims dims;
  if (auto fault = CheckMaskLayout(*mask, dims)) {
    Say(console, kName, "", *fault + "; no water mask.");
    return 0;
  }
  CopyRecords(*mask, "IZVOR.AUX");
  std::string said = "IZVOR.AUX from " + *mask + " (" + Number(dims.nx) +
                     " x " + Number(dims.ny) + " knots)";
  if (const auto boundaries = FindCompanion(*basin, "OPB")) {
    CopyRecords(*boundaries, "OPBOUN.AUX");
    said += ", OPBOUN.AUX from " + *boundaries;
  } else {
    said += ", no open boundaries";
  }
  // Data on a tracer are for the tracer option, whose passes make IZVOR.AUX
  // from POMOC.AUX (VENDUS "1"): the same mask is left there too.
  if (HoldsTracerRecords(*basin)) {
    CopyRecords(*mask, "POMOC.AUX");
    said += ", POMOC.AUX for the tracer option";
  }
  Say(console, kName, "", said + ".");
  return 0;
}

int Vendus(std::string_view tail, common::StageConsole& console) {
  constexpr std::string_view kName = "VENDUS";
  if (tail != "1") {
    Say(console, kName, tail, "no concentration input prepared.");
    return 0;
  }
  MaskFromPomoc(kName, tail, console);
  return 0;
}

// The chain starts PELPHE for a water mask when there is no IZVOR.AUX; one
// that is there already is left as it is.
int Pelphe(std::string_view tail, common::StageConsole& console) {
  constexpr std::string_view kName = "PELPHE";
  if (platform::CanOpenForReading("IZVOR.AUX")) {
    Say(console, kName, tail, "the water mask IZVOR.AUX is left as it is.");
    return 0;
  }
  MaskFromPomoc(kName, tail, console);
  return 0;
}

}  // namespace outside
