// Helpers shared by the files of the platform layer; not for use elsewhere.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::internal {

// True for the paths that mean the built-in command interpreter: any path
// whose last component is COMMAND.COM, in any case ("C:\COMMAND.COM").
bool IsCommandInterpreterPath(std::string_view path);
// The Linux path to execute for a program name: the name as given in the
// working directory, or without a missing .EXE/.COM extension; nullopt when
// neither is an executable regular file.
std::optional<std::string> ResolveProgram(std::string_view path);
// Starts `file` with `tail` as its one argument (none when nullopt), waits
// for it; false when it could not be started. When it ran, `exit_code` (if
// given) receives its exit code, or nullopt when a signal ended it.
bool StartAndWait(const std::string& file,
                  std::optional<std::string_view> tail,
                  std::optional<int>* exit_code = nullptr);
// Runs the built-in interpreter with a COMMAND.COM tail ("/C command").
void RunBuiltInInterpreter(std::string_view tail);

// True when the DOS name holds '*' or '?'.
bool HasWildcard(std::string_view dos_name);
// Linux paths of the regular files a DOS file name or pattern names: the one
// file for a plain name, every match for a wildcard, sorted by name.
std::vector<std::string> MatchingFiles(std::string_view dos_spec);

// The ANSI sequence for a background and text colour index.
std::string ColourSequence(int background, int text);
// Raw mode of the terminal on standard input, put back by LeaveRawMode and
// on every way out (exit, fatal signal). False when input is no terminal.
bool EnterRawMode();
void LeaveRawMode();
// Records whether the cursor is hidden, so that the exit can show it again.
void NoteCursorHidden(bool hidden);

}  // namespace platform::internal
