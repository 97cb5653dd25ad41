// The dispatch on the program name, and the stand-ins that leave nothing:
// for them having nothing to do is a valid outcome, so each only says so.
#include <algorithm>
#include <array>
#include <cctype>
#include <functional>
#include <vector>

#include "outside/standins.h"
#include "outside/working_files.h"

namespace outside {
namespace {

// Both views refer to string literals in the table below, which live as long as the program.
struct QuietStandIn {
  std::string_view name;
  std::string_view said;
};

constexpr std::array kQuietStandIns = {
    QuietStandIn{"STRETCH", "the water mask IZVOR.AUX is left as it is."},
    QuietStandIn{"PIKTA3", "no drawing shown."},
    QuietStandIn{"PIKTOVAR", "no drawing shown."},
    QuietStandIn{"PELIXB", "no bottom drawing prepared."},
    QuietStandIn{"OMITTER", "no knot omitted."},
    QuietStandIn{"TELAMO1", "the base fields are left as they are."},
    QuietStandIn{"TELAMO2", "the base fields are left as they are."},
    QuietStandIn{"KURO9", "the current field is accepted."},
    QuietStandIn{"KURO6", "nothing further to do."},
    QuietStandIn{"LATTEX", "no plot made."},
    QuietStandIn{"KUROVA", "no plot made."},
    QuietStandIn{"PROBIX", "the retry may go on."},
    QuietStandIn{"QZT", "nothing to show."},
    QuietStandIn{"LUMPEX", "no patch marked; no CONFLX.AUX."},
    QuietStandIn{"TOLVIK", "the boundary concentrations are left as they are."},
    QuietStandIn{"PELXVA", "no plot made."},
    QuietStandIn{"TELAVA", "no plot made."},
};

using StandIn =
    std::function<int(std::string_view tail, common::StageConsole& console)>;

struct ProductStandIn {
  std::string_view name;
  StandIn run;
};

const std::vector<ProductStandIn>& ProductStandIns() {
  static const std::vector<ProductStandIn> stand_ins = {
      {"POSITION", [](auto, auto& c) { return Position(c); }},
      {"TOVEN", [](auto, auto& c) { return Toven(c); }},
      {"VENDUS",
       [](auto t, auto& c) {
         // Only a tail of exactly "2" selects the concentration variant; any other, an empty one
         // included, goes to Vendus, which receives the tail itself.
         return t == "2" ? VendusConcentration(c) : Vendus(t, c);
       }},
      {"PELPHE", [](auto t, auto& c) { return Pelphe(t, c); }},
      {"VENTIK", [](auto, auto& c) { return Ventik(c); }},
      {"TELAMO0", [](auto, auto& c) { return Telamo0(c); }},
      {"TELAMO3", [](auto t, auto& c) { return Telamo3(t, c); }},
      {"KURO1", [](auto, auto& c) { return Kuro1(c); }},
      {"RUHELA", [](auto t, auto& c) { return Ruhela(t, c); }},
      {"PIKTA1", [](auto t, auto& c) { return Pikta1(t, c); }},
      {"VURO1", [](auto t, auto& c) { return Vuro1(t, c); }},
      {"VURO4", [](auto, auto& c) { return Vuro4(c); }},
      {"KURO8", [](auto, auto& c) { return Kuro8(c); }},
      {"MELDAN", [](auto, auto& c) { return Meldan(c); }},
      {"MIXAL3", [](auto, auto& c) { return Mixal3(c); }},
      {"PELIX0", [](auto t, auto& c) { return Pelix0(t, c); }},
      {"PELXFI", [](auto t, auto& c) { return Pelxfi(t, c); }},
      {"PELIX1", [](auto t, auto& c) { return Pelix1(t, c); }},
      {"PELXAR", [](auto t, auto& c) { return Pelxar(t, c); }},
      {"PELIXP", [](auto t, auto& c) { return Pelixp(t, c); }},
      {"PIKTA2", [](auto t, auto& c) { return Pikta2(t, c); }},
      {"NUBEX", [](auto t, auto& c) { return Nubex(t, c); }},
      {"GRID", [](auto t, auto& c) { return Grid(t, c); }},
      {"PELIX3", [](auto, auto& c) { return Pelix3(c); }},
      {"PELIX4", [](auto, auto& c) { return Pelix4(c); }},
  };
  return stand_ins;
}

}  // namespace

// Drops the directory and a final .EXE or .COM in either case, so "bin/KURO8.exe" gives "KURO8".
// The rest keeps its case, and Run compares it exactly with the upper-case names of the tables.
std::string ProgramName(std::string_view argv0) {
  const size_t slash = argv0.find_last_of('/');
  std::string name(slash == std::string_view::npos ? argv0
                                                   : argv0.substr(slash + 1));
  // More than four characters are required so that something remains once the extension is cut:
  // ".EXE" alone stays as it is.
  if (name.size() > 4) {
    std::string extension = name.substr(name.size() - 4);
    // Only this copy is upper-cased, not the name. The lambda takes an unsigned char because
    // std::toupper is undefined for negative values.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return std::toupper(c); });
    if (extension == ".EXE" || extension == ".COM") {
      name.resize(name.size() - 4);
    }
  }
  return name;
}

int Run(std::string_view program, std::string_view tail,
        common::StageConsole& console) {
  // Stays -1 until a table entry matches, which is how the unknown name is recognised below.
  int code = -1;
  for (const ProductStandIn& stand_in : ProductStandIns()) {
    if (stand_in.name == program) code = stand_in.run(tail, console);
  }
  // Both tables are searched to their ends without a break, so a name belongs in one of them and
  // only once; a second entry would run or report as well and replace the code.
  for (const QuietStandIn& stand_in : kQuietStandIns) {
    if (stand_in.name == program) {
      Say(console, program, tail, stand_in.said);
      code = 0;
    }
  }
  if (code < 0) {
    Say(console, program, tail,
        "started under a name that is no outside program of the suite; "
        "nothing done.");
    code = 1;
  }
  console.Finish();
  return code;
}

}  // namespace outside
