// Test helpers: a temporary working directory, running a built program in it,
// and the fake outside program.
//
// The fake (executable FAKE in the build's bin directory), linked into a
// working directory under any program's name, appends "NAME|tail" to FAKE.LOG
// and then carries out the lines of FAKE.SCN that name it:
//   NAME CALL ACTION FILE [TEXT...]
// CALL is the call number of that program (1, 2, ...) or '*' for every call;
// ACTION is "create" (FILE with TEXT, or empty), "delete", "say" (writes
// TEXT and a line end on standard output; FILE is ignored but must be
// present, e.g. "-"), or "exit" (FILE is the exit code of this start, e.g.
// "MODRA1 1 exit 1"). TEXT is the rest of the line after the one blank behind
// FILE; in it "\n", "\r", "\t" and "\\" stand for those characters, so
// that "KURO1 1 create PARAM.AUX    0\r\n" writes a record with CR LF. FILE may
// be a DOS name ("DOC\X.BAY"). NAME is the name the fake was started by (the
// last component of argv[0]); the tail is its arguments joined by blanks.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace harness {

// The directory of the built executables.
std::string BinDir();
// Full path of a built program, e.g. BuiltProgram("KURO0").
std::string BuiltProgram(std::string_view name);

class WorkDir {
 public:
  WorkDir();   // a fresh directory under the system's temporary directory
  ~WorkDir();  // removes it with everything in it
  WorkDir(const WorkDir&) = delete;
  WorkDir& operator=(const WorkDir&) = delete;

  const std::string& path() const { return path_; }
  std::string PathOf(std::string_view name) const;  // DOS names allowed
  void Write(std::string_view name, std::string_view bytes) const;
  std::string Read(std::string_view name) const;  // "" when missing
  bool Exists(std::string_view name) const;
  void Remove(std::string_view name) const;
  void MakeDir(std::string_view name) const;
  // Names in the directory (not recursive), sorted.
  std::vector<std::string> List() const;
  // Links the built program `target` (default: the same name) as `name`.
  void LinkProgram(std::string_view name, std::string_view target = {}) const;
  // Links the fake outside program under each name.
  void InstallFakes(const std::vector<std::string>& names) const;
  // The scenario of the fakes (FAKE.SCN) and their log (FAKE.LOG lines).
  void SetScenario(std::string_view text) const;
  std::vector<std::string> FakeLog() const;

 private:
  std::string path_;
};

// A WorkDir that is the process's current directory while it lives (the
// previous one is restored at its end), for tests of routines that open
// files by name.
class CurrentWorkDir : public WorkDir {
 public:
  CurrentWorkDir();
  ~CurrentWorkDir();

 private:
  std::string previous_;
};

struct RunResult {
  int exit_code = -1;  // -1 when killed by a signal or timed out
  bool timed_out = false;
  std::string out;
  std::string err;
};

// Runs `program` (a full path) in `dir` with the tail as its one argument
// (nullopt: no argument) and `input` on standard input, killing it after
// `timeout_seconds`.
RunResult Run(const WorkDir& dir, const std::string& program,
              std::optional<std::string> tail, std::string_view input = {},
              int timeout_seconds = 60);
// Runs a program linked into the working directory by name ("./MARELTO").
RunResult RunInDir(const WorkDir& dir, std::string_view name,
                   std::optional<std::string> tail, std::string_view input = {},
                   int timeout_seconds = 60);

// The bytes of a file anywhere (a test fixture); "" when it cannot be read.
std::string ReadFile(const std::string& path);
// Records joined as a file of the working directory holds them: each line
// followed by CR LF.
std::string CrLfRecords(const std::vector<std::string>& lines);
// How often `part` stands in `text`, counted without overlaps (0 for an
// empty `part`).
size_t CountOf(std::string_view text, std::string_view part);

}  // namespace harness
