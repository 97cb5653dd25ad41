// RUHELA: shows message NN, its two-digit tail, with what the message means
// in the package that PACKAGE.AUX names; message 05 of VESPRIN with
// BOUNCON.AUX present also starts the boundary-concentration step BCONDRV.
#include <array>
#include <string>

#include "common/records.h"
#include "outside/standins.h"
#include "outside/working_files.h"
#include "platform/platform.h"

namespace outside {
namespace {

struct Message {
  std::string_view package;
  std::string_view number;
  std::string_view text;
};

// The messages whose meaning the callers make clear; the same number means
// different things in the two packages.
constexpr std::array kMessages = {
    Message{"MARELTO", "01", "No current field was computed."},
    Message{"MARELTO", "02", "There is no domain file DOMAIN.AUX."},
    Message{"MARELTO", "03", "There are no tracer points (TRACON.AUX)."},
    Message{"MARELTO", "04", "KURO4 computed no current field."},
    Message{"MARELTO", "07",
            "There is no current pattern (DRAGA1.AUX to DRAGA3.AUX)."},
    Message{"MARELTO", "14", "The right-hand sides are being prepared."},
    Message{"VESPRIN", "02",
            "An illustration of the topography of bottom is displayed."},
    Message{"VESPRIN", "03", "There is no current field DRAGA.AUX."},
    Message{"VESPRIN", "05",
            "A boundary-concentration step is pending (BOUNCON.AUX)."},
    Message{"VESPRIN", "06", "A current field DRAGA.AUX is present."},
    Message{"VESPRIN", "09", "A second concentration input is being solved."},
};

// The package word of PACKAGE.AUX; the current package when it is missing.
std::string PackageWord() {
  auto file = common::RecordReader::OpenIfReadable("PACKAGE.AUX");
  std::string word;
  if (!file || !file->ReadLine(word)) return "MARELTO";
  return TrimRight(word);
}

}  // namespace

std::string MessageText(std::string_view package, std::string_view number) {
  std::string text = "Message " + std::string(number);
  for (const Message& message : kMessages) {
    if (message.package == package && message.number == number) {
      text += ": ";
      text += message.text;
    }
  }
  return text;
}

int Ruhela(std::string_view tail, common::StageConsole& console) {
  if (tail.empty()) {
    Say(console, "RUHELA", "", "no message number given.");
    return 0;
  }
  const std::string package = PackageWord();
  std::string record = " ";
  record += MessageText(package, tail);
  console.Record(record);
  // Message 05 announces the pending boundary-concentration step; it is
  // carried out here, before VESPRIN goes on with its grid step.
  if (tail == "05" && package == "VESPRIN" &&
      platform::FileExists("BOUNCON.AUX")) {
    console.Finish();
    platform::RunProgram("BCONDRV.EXE", "");
  }
  return 0;
}

}  // namespace outside
