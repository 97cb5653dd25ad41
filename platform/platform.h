// The layer over Linux that stands in for the original platform: files, DOS
// names, directory listing, starting programs, the command interpreter, the
// text screen and the keyboard. Every function is implemented once, for POSIX.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// ---- Files and DOS names ----

// The Linux path of a DOS name: backslashes become '/', case is kept.
std::string NativePath(std::string_view dos_name);
// True when the name is not empty and names a regular file that can be opened
// for reading and writing and has its owner-write bit set (so a read-only
// file is missing even for root). Never reports an error.
bool FileExists(std::string_view name);
// True when the name is a regular file that can be opened for reading (a
// stage's optional input); a pipe, a device or a directory is missing.
bool CanOpenForReading(std::string_view name);
// Erases the file; false when that fails.
bool DeleteFile(std::string_view name);
// Renames, never replacing an existing target; false when the source is
// missing, the target exists, or the rename fails.
bool RenameNoReplace(std::string_view from, std::string_view to);
// Renames, replacing an existing target; false when that fails.
bool RenameOver(std::string_view from, std::string_view to);
// Case-insensitive DOS wildcard match of a file name (no directory part):
// '*' and '?' as in 8.3 names ("*.AUX", "TEME*.AUX", "?ABC.*").
bool MatchesWildcard(std::string_view pattern, std::string_view name);

struct DirEntry {
  std::string name;         // as the file system gives it, no directory part
  int64_t size = 0;         // bytes
  int32_t packed_time = 0;  // PackDosDateTime of the last-write time
};
// Entries matching a DOS pattern such as "DOC\*.BAY" (directories included),
// sorted by name; empty when the directory is missing.
std::vector<DirEntry> ListDirectory(std::string_view dos_pattern);
// Packs a local time as year-1980 (bits 31-25), month, day, hour, minute,
// seconds/2; dates before 1980 clamp to 1980-01-01 00:00:00.
// 15 March 1994 10:30:00 -> 477057984.
int32_t PackDosDateTime(std::time_t t);

// ---- Programs ----

// Starts `path` from the working directory (never along PATH) with the tail
// as one argument exactly as written (empty: no argument), waits, and ignores
// the exit status and a failure to start. A name ending in .EXE or .COM that
// is missing is tried without the extension. "C:\COMMAND.COM" and
// "\COMMAND.COM" run the built-in command interpreter with the tail
// ("/C command"). Output is flushed first; SIGINT and SIGQUIT are ignored
// while the child runs.
void RunProgram(std::string_view path, std::string_view tail);
// As RunProgram, for a caller that must know how the program ended: its exit
// code (0 for the built-in interpreter), or nullopt when it could not be
// started or a signal ended it.
std::optional<int> RunProgramForExitCode(std::string_view path,
                                         std::string_view tail);
// The command tail a program was started with: its arguments joined with
// single blanks ("" when there are none).
std::string CommandTail(int argc, char** argv);
// Runs a command line through the interpreter named by COMSPEC with the tail
// "/c " + line when COMSPEC names a program that starts, else through the
// built-in interpreter (the stages' rule).
void RunShellCommand(std::string_view line);
// The built-in command interpreter, in this process: IF EXIST / IF NOT EXIST
// spec command, DEL/ERASE spec, COPY src dst, REN/RENAME src dst, and a
// program by bare name with arguments. Anything else writes
// "Bad command or file name". No word ever reaches a Linux shell.
// Keywords and wildcards ignore case; plain names keep it. Its messages are
// DOS's: "File not found" (DEL), "Access denied" (DEL of a read-only file,
// which stays), "Duplicate file name or file not found" (REN onto an existing
// file or of a missing one), "        1 file(s) copied" and, for a missing
// source, "File not found - NAME" with "        0 file(s) copied" (COPY).
void InterpretCommand(std::string_view line);

// ---- Keyboard ----

// One key without echo (raw mode when standard input is a terminal); nullopt
// at end of input.
std::optional<char> ReadKey();
// As ReadKey; at end of input writes a message on standard error and ends the
// process with exit code 1.
char ReadKeyOrExit();

// ---- Text screen ----
// With a terminal on standard output these draw with ANSI escape sequences;
// otherwise the texts are written line by line without escapes.

bool StdoutIsTerminal();
void ClearScreen();
// Text at a 1-based row and column (non-terminal: the text and a line end).
void WriteAt(int row, int column, std::string_view text);
// Colours by the old sixteen-colour index; a text colour of 16..31 blinks.
void SetColours(int background, int text);
// Normal text mode: colours reset, screen cleared.
void RestoreTextMode();
void CursorOff();
void CursorOn();
// UTF-8 form of a code page 437 character (box-drawing 186, 187, 188, 200,
// 201, 205 and the rest of the page); ASCII stays itself.
std::string Cp437ToUtf8(unsigned char c);

// ---- Graphics adapter ----

// The adapters the drawing programs tell apart: only a monochrome Hercules
// adapter needs its support program started first.
enum class GraphicsAdapter { kHerculesMonochrome, kOther };
// The installed graphics adapter; Linux has no Hercules adapter, so kOther.
GraphicsAdapter InstalledGraphicsAdapter();

}  // namespace platform
