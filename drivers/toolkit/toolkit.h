// The routines the run drivers share: file tests, deletes and renames, starting
// programs, the silent and message stops, the basin-file listing SADA.AUX, the
// domain-file and grid-stage steps and the yes/no key.
//
// File names are DOS names relative to the working directory. A routine that
// ends the driver throws common::ProgramExit (exit code 0); a failing erase,
// rename or creation of a driver's own file throws common::RunTimeError, which
// the driver's frame turns into the run-time error line and its exit code.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace toolkit {

// The drivers whose grid-stage clean-up differs.
enum class Driver { kMarelto, kVesprin, kTracdrv };

// The tail given to GRID: the current or the concentration package.
enum class GridVariant : char { kCurrent = '1', kConcentration = '2' };

// True when the name is not empty and the file can be opened for reading and
// writing; a read-only file or a directory is missing. Never fails.
bool FileExists(std::string_view name);
// Erases the file when FileExists; a failing erase is a run-time error.
void DeleteIfExists(std::string_view name);
// DeleteIfExists on each name, in order.
void DeleteIfExists(std::initializer_list<std::string_view> names);
// Starts the program, waits for it and ignores its status and a failure to
// start. Console output is flushed first.
void RunProgram(std::string_view path, std::string_view tail);
// Only when the source exists: deletes the target, then renames the source to
// it. A failing rename (a read-only target, for one) is a run-time error.
void RenameReplacing(std::string_view source, std::string_view target);
// Ends the driver silently (exit code 0) when the file is missing.
void RequireFile(std::string_view name);
// Ends the driver silently with exit code 0.
[[noreturn]] void EndDriver();
// Writes the input-error text and ends the driver with exit code 0.
[[noreturn]] void StopWithInputError();
// Deletes every .AUX file of the working directory through the interpreter.
void DeleteAllAux();
// Creates the file new (replacing an existing one) holding exactly `bytes`
// (no line end) and closes it; a failure is a run-time error.
void CreateDriverFile(std::string_view name, std::string_view bytes = {});

// One record of SADA.AUX: the name as it stands, the size right-justified in
// 21 - n columns and the packed date-time in 13; a number wider than its
// field is written whole.
std::string InputFileRecord(std::string_view name, int64_t size,
                            int32_t packed_time);
// Writes SADA.AUX new: four empty records, then one record per entry of
// DOC\*.BAY (every kind of entry). A missing DOC leaves the four records only.
void WriteInputFileList();

// Starts POSITION when DOMAIN.AUX is missing, then requires DOMAIN.AUX.
void EnsureDomainFile();
// When CRTEZ.AUX is missing, KURO5 draws the domain titled by the domain
// file's first line: DOMAIN.AUX is LEGEND.AUX for that one run and then
// DOMAIN.AUX again (both renames only when their source exists).
void DrawDomainFigureWhenMissing();
// Starts GRID with the variant; a LOSE.AUX afterwards ends the driver through
// its GridFailureCleanup.
void RunGridStage(Driver driver, GridVariant variant);
// Deletes the driver's grid products (LOSE.AUX stays), writes an empty line
// and its correction text, ends the driver with exit code 0.
[[noreturn]] void GridFailureCleanup(Driver driver);
// Starts the banded solver when its solutions RJESE.AUX are missing and both
// of its inputs, PARAM.AUX and DESNA.AUX, are there.
void RunBandSolverWhenDue();

// Reads keys without echo until N, Y, n or y; echoes it with a line end. At
// the end of input the driver ends (exit code 1).
char ReadYesNoKey();
// True for Y and y.
inline bool IsYes(char key) { return key == 'Y' || key == 'y'; }
// Reads one line from the keyboard and discards it; the prompt's line is ended
// (by the terminal's echo, or here for piped input). The end of input ends the
// driver as a key read there does.
void ReadAndDiscardLine();
// Shows message `number` (two digits) through RUHELA.
void ShowMessage(std::string_view number);
// When PELIXB left the second drawing CRTEZB.AUX: PIKTOVAR " ", PIKTA3,
// PIKTOVAR "-D" and PELIX1 "4" show it.
void ShowSecondDrawingWhenMade();

}  // namespace toolkit
