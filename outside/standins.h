// The stand-ins for the outside programs that the chains start: one
// multi-call program that acts by the name it was started under.
#pragma once

#include <string>
#include <string_view>

#include "common/console.h"

namespace outside {

// The program name of argv[0]: its last path component without a ".EXE" or
// ".COM" extension (any case), e.g. "./POSITION" -> "POSITION".
std::string ProgramName(std::string_view argv0);

// Runs the stand-in called `program` with the command tail; returns the exit
// code. An unknown name says so and returns 1.
int Run(std::string_view program, std::string_view tail,
        common::StageConsole& console);

// The stand-ins with a product of their own (the others only say that they
// had nothing to do).
int Position(common::StageConsole& console);
int Toven(common::StageConsole& console);
int Vendus(std::string_view tail, common::StageConsole& console);
int Pelphe(std::string_view tail, common::StageConsole& console);
int Ventik(common::StageConsole& console);
int Telamo0(common::StageConsole& console);
int Telamo3(std::string_view tail, common::StageConsole& console);
int Kuro1(common::StageConsole& console);
int Ruhela(std::string_view tail, common::StageConsole& console);
int Pikta1(std::string_view tail, common::StageConsole& console);
int Vuro1(std::string_view tail, common::StageConsole& console);
int Vuro4(common::StageConsole& console);
int Kuro8(common::StageConsole& console);
int Meldan(common::StageConsole& console);
int Mixal3(common::StageConsole& console);
// The concentration input and its drawings: VENDUS "2" (ZATOM.AUX), PELIX0
// and PELXFI (ZATON.AUX), PELIX1 (its check), PELXAR, PELIXP (CRTEZ.AUX of
// REZUL.AUX), PIKTA2 (KONC.SVG); NUBEX (CENTRE.AUX and CONFLX.AUX of the
// boundary-concentration step).
int VendusConcentration(common::StageConsole& console);
int Pelix0(std::string_view tail, common::StageConsole& console);
int Pelxfi(std::string_view tail, common::StageConsole& console);
int Pelix1(std::string_view tail, common::StageConsole& console);
int Pelxar(std::string_view tail, common::StageConsole& console);
int Pelixp(std::string_view tail, common::StageConsole& console);
int Pikta2(std::string_view tail, common::StageConsole& console);
int Nubex(std::string_view tail, common::StageConsole& console);
// GRID "2" (the concentration grid step), PELIX3 (SCALE.AUX) and PELIX4 (the
// optimised field REZUL.AUX, ULAZ.AUX and the source-load cycle).
int Grid(std::string_view tail, common::StageConsole& console);
int Pelix3(common::StageConsole& console);
int Pelix4(common::StageConsole& console);
// The source-load cycle of LOADFIT, CONCSOLV and UNITFLD (run by PELIX4).
int RunSourceLoadCycle(common::StageConsole& console);

// The text RUHELA shows for a message number of a package ("MARELTO" or
// "VESPRIN"); "Message NN" when the number has no known meaning there.
std::string MessageText(std::string_view package, std::string_view number);

}  // namespace outside
