// Tests of the command interpreter with the command lines the programs use.
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <map>

#include "platform/platform.h"
#include "platform/tests/in_work_dir.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Fakes linked into every case's working directory.
const std::vector<std::string> kFakes = {"RUHELA",   "QZT",    "KURO8",
                                         "PIKTOVAR", "PELIX1", "TELAMO0",
                                         "MELDAN",   "MYSHELL"};

// One row of the table: the files to start with, one command, and the whole visible result of it.
// A row checks the directory, the started programs and the console text together, so a command
// that does the right thing but prints too much still fails.
struct CommandCase {
  const char* name;
  std::vector<std::string> files;  // each holds its own name
  const char* program;             // interpreter path; "" for a shell line
  const char* command;             // the tail or the shell line
  // The order counts, because the comparison goes position by position against the directory
  // listing. The rows give the names in byte order, so upper case would come before lower case.
  std::vector<std::string> after;  // "NAME" or "NAME=what it holds"
  std::vector<std::string> log;    // starts of the fakes
  const char* out;                 // console text
};

// GoogleTest finds this overload through the argument's namespace and prints the row's name in its
// messages; without it a failure would show the raw bytes of the struct.
void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.name; }

class CommandLineTest : public InWorkDir,
                        public ::testing::WithParamInterface<CommandCase> {
 protected:
  // The base class must come first, since it makes the fresh directory the current one, and bare
  // program names are looked up in the current directory.
  void SetUp() override {
    InWorkDir::SetUp();
    // A COMSPEC inherited from the caller's environment could send the shell rows to a real
    // program instead of the built-in interpreter.
    unsetenv("COMSPEC");
    dir_.InstallFakes(kFakes);
  }

  // The files of the directory as "NAME" or "NAME=contents" where the
  // contents are not the name itself; the fakes and their log left out.
  std::vector<std::string> Files() const {
    // A file that still holds its own name is listed plainly. After COPY DRAGA.AUX DRAGA.BAU the
    // copy holds the text DRAGA.AUX, so it is listed as DRAGA.BAU=DRAGA.AUX, which tells where its
    // contents came from.
    std::vector<std::string> files;
    for (const std::string& name : dir_.List()) {
      // These names belong to the test setup and would otherwise have to be repeated in the
      // expected list of each row. A row must therefore not use one of them for a file of its own,
      // as it would never be listed.
      if (name == "FAKE.LOG" ||
          std::find(kFakes.begin(), kFakes.end(), name) != kFakes.end()) {
        continue;
      }
      const std::string contents = dir_.Read(name);
      files.push_back(contents == name ? name : name + "=" + contents);
    }
    return files;
  }
};

// Runs one row from start to finish: the files are made, the command is run by one of two ways in,
// and then the three results are compared. The checks are EXPECT, not ASSERT, so one failing row
// reports the console text, the files and the log at once.
TEST_P(CommandLineTest, DoesWhatDosDoes) {
  const CommandCase& c = GetParam();
  // Each file gets its own name as contents, which is what lets Files() recognise a renamed or
  // copied one later.
  for (const std::string& file : c.files) dir_.Write(file, file);
  // The capture redirects the file descriptor itself, so it also takes in what a child process
  // writes, not only the output of this process. It must begin before the command and be fetched
  // before the text can be compared.
  testing::internal::CaptureStdout();
  // An empty program name selects RunShellCommand, where the command is the bare line. Otherwise
  // the command is a tail and needs its own /C, as InterpreterWithoutSwitch shows: the tail DEL
  // A.AUX alone is dropped without a message and the file stays.
  if (*c.program != '\0') {
    platform::RunProgram(c.program, c.command);
  } else {
    platform::RunShellCommand(c.command);
  }
  EXPECT_EQ(testing::internal::GetCapturedStdout(), c.out);
  EXPECT_THAT(Files(), ElementsAreArray(c.after));
  EXPECT_THAT(dir_.FakeLog(), ElementsAreArray(c.log));
}

// This path and the next have no matching file in the directory. Both are recognised by their last
// part, COMMAND.COM, and run inside this process.
constexpr char kDrivers[] = "C:\\COMMAND.COM";
constexpr char kTracer[] = "\\COMMAND.COM";
constexpr char kShell[] = "";
// REN gives this one message for two different failures, an existing target and a missing source,
// so the rows for both share it.
constexpr char kRefused[] = "Duplicate file name or file not found\n";
// The eight leading blanks are part of the message, because the captured text is compared exactly.
constexpr char kCopied[] = "        1 file(s) copied\n";

// The leading and trailing blanks in the commands are deliberate test input, as the interpreter
// has to skip them. Several rows hold a near miss that a wildcard must spare: TEME*.AUX takes
// TEMEL1.AUX and TEMEL2.AUX but leaves TEMP.AUX, which lacks the second E, and TEMEL1.BAU, which
// has another extension. In NoShellOperators the words after DEL A.AUX count as surplus
// parameters, so neither file is deleted. In ShellCharactersAreATail the semicolon and all that
// follows reach the program as plain text.
INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineTest,
    ::testing::Values(
        // The drivers, through C:\COMMAND.COM and \COMMAND.COM.
        CommandCase{"DeleteAllAux",
                    {"PACKAGE.AUX", "sada.aux", "LOSE.AUX", "X.BAU", "A.TXT"},
                    kDrivers,
                    "/C IF EXIST *.AUX DEL *.AUX",
                    {"A.TXT", "X.BAU"},
                    {},
                    ""},
        CommandCase{"DeleteAllAuxWithNone",
                    {"X.BAU"},
                    kDrivers,
                    "/C IF EXIST *.AUX DEL *.AUX",
                    {"X.BAU"},
                    {},
                    ""},
        CommandCase{"LowerCaseSwitch",
                    {"A.AUX"},
                    "c:\\command.com",
                    "/c DEL A.AUX",
                    {},
                    {},
                    ""},
        CommandCase{"DeleteInformGroup",
                    {"INFORM.AUX", "INFORM0.AUX", "INFORM5.AUX", "INPUT.AUX"},
                    kDrivers,
                    "/C IF EXIST INFORM*.AUX DEL INFORM*.AUX",
                    {"INPUT.AUX"},
                    {},
                    ""},
        CommandCase{"BackUpCopy",
                    {"DRAGA.AUX"},
                    kDrivers,
                    "/C COPY DRAGA.AUX DRAGA.BAU",
                    {"DRAGA.AUX", "DRAGA.BAU=DRAGA.AUX"},
                    {},
                    kCopied},
        // A missing source leaves its backup as it was.
        CommandCase{"BackUpCopyOfMissingFile",
                    {"TOPOGH.BAU"},
                    kDrivers,
                    "/C COPY TOPOGH.AUX TOPOGH.BAU",
                    {"TOPOGH.BAU"},
                    {},
                    "File not found - TOPOGH.AUX\n        0 file(s) copied\n"},
        CommandCase{"TracerRename",
                    {"NOVI.AUX"},
                    kTracer,
                    "/C REN NOVI.AUX DOMAIN.AUX",
                    {"DOMAIN.AUX=NOVI.AUX"},
                    {},
                    ""},
        CommandCase{"RenameRefusesExistingTarget",
                    {"NOVI.AUX", "DOMAIN.AUX"},
                    kTracer,
                    "/C REN NOVI.AUX DOMAIN.AUX",
                    {"DOMAIN.AUX", "NOVI.AUX"},
                    {},
                    kRefused},
        CommandCase{"RenameRefusesMissingSource",
                    {"DOMAIN.AUX"},
                    kTracer,
                    "/C REN NOVI.AUX DOMAIN.AUX",
                    {"DOMAIN.AUX"},
                    {},
                    kRefused},
        // The pattern dialogue, through COMSPEC's fallback.
        CommandCase{
            "Message03", {}, kShell, "       RUHELA 03", {}, {"RUHELA|03"}, ""},
        CommandCase{"DeleteWindModel",
                    {"WDCMODEL.AUX", "DRAGA.AUX"},
                    kShell,
                    "DEL WDCMODEL.AUX",
                    {"DRAGA.AUX"},
                    {},
                    ""},
        CommandCase{"DeleteField",
                    {"DRAGA.AUX", "DRAGA0.AUX"},
                    kShell,
                    "   DEL DRAGA.AUX",
                    {"DRAGA0.AUX"},
                    {},
                    ""},
        CommandCase{"IfExistFlowFile",
                    {"FLOFLX.AUX"},
                    kShell,
                    "            IF EXIST FLOFLX.AUX DEL FLOFLX.AUX",
                    {},
                    {},
                    ""},
        CommandCase{"IfExistFlowFileMissing",
                    {},
                    kShell,
                    "            IF EXIST FLOFLX.AUX DEL FLOFLX.AUX",
                    {},
                    {},
                    ""},
        CommandCase{"DeleteBaseFields",
                    {"TEMEL1.AUX", "TEMEL2.AUX", "TEMP.AUX", "TEMEL1.BAU"},
                    kShell,
                    "              IF EXIST TEME*.AUX DEL TEME*.AUX",
                    {"TEMEL1.BAU", "TEMP.AUX"},
                    {},
                    ""},
        CommandCase{"SetTracerFileAside",
                    {"TRACON.AUX"},
                    kShell,
                    " IF EXIST TRACON.AUX REN TRACON.AUX TRACOR.AUX",
                    {"TRACOR.AUX=TRACON.AUX"},
                    {},
                    ""},
        CommandCase{"SetGridAsideNothingToMove",
                    {},
                    kShell,
                    " IF EXIST ADJUST.AUX REN ADJUST.AUX ADJUSR.AUX",
                    {},
                    {},
                    ""},
        CommandCase{"DeleteFlowFile",
                    {"FLOFLX.AUX", "ZWVURQ.AUX"},
                    kShell,
                    "  DEL FLOFLX.AUX",
                    {"ZWVURQ.AUX"},
                    {},
                    ""},
        // The closing step.
        CommandCase{"MoveHighestPattern",
                    {"DRAGA1.AUX", "DRAGA2.AUX"},
                    kShell,
                    "          REN DRAGA2.AUX DRAGA3.AUX",
                    {"DRAGA1.AUX", "DRAGA3.AUX=DRAGA2.AUX"},
                    {},
                    ""},
        CommandCase{"ProgramWithExtension",
                    {},
                    kShell,
                    "    QZT.EXE 00",
                    {},
                    {"QZT|00"},
                    ""},
        CommandCase{
            "ProgramAlone", {}, kShell, "         KURO8", {}, {"KURO8|"}, ""},
        CommandCase{"ProgramWithFlag",
                    {},
                    kShell,
                    "   PIKTOVAR -D",
                    {},
                    {"PIKTOVAR|-D"},
                    ""},
        CommandCase{"ProgramWithExtensionAlone",
                    {},
                    kShell,
                    "  PIKTOVAR.EXE",
                    {},
                    {"PIKTOVAR|"},
                    ""},
        CommandCase{"ProgramWithExtensionAndDigit",
                    {},
                    kShell,
                    "  PELIX1.EXE 4",
                    {},
                    {"PELIX1|4"},
                    ""},
        CommandCase{"TrailingBlank",
                    {"OPASKA.AUX"},
                    kShell,
                    "IF EXIST OPASKA.AUX DEL OPASKA.AUX ",
                    {},
                    {},
                    ""},
        CommandCase{"DeleteDrawings",
                    {"CRTEZ.AUX", "CRTEZB.AUX", "CRTEZV.AUX", "CRT.AUX"},
                    kShell,
                    "   IF EXIST CRTE*.AUX DEL CRTE*.AUX",
                    {"CRT.AUX"},
                    {},
                    ""},
        CommandCase{"DeleteFlags",
                    {"DALJE.AUX", "DALJE0.AUX", "DALJE4.AUX", "KONSTR.AUX"},
                    kShell,
                    "   IF EXIST DALJ*.AUX DEL DALJ*.AUX",
                    {"KONSTR.AUX"},
                    {},
                    ""},
        CommandCase{"RenameBack",
                    {"GRANA.AUX"},
                    kShell,
                    "  IF EXIST GRANA.AUX REN GRANA.AUX GRANICA.AUX",
                    {"GRANICA.AUX=GRANA.AUX"},
                    {},
                    ""},
        CommandCase{"RenameOverExisting",
                    {"REZUL.AUX", "TRAINT.AUX"},
                    kShell,
                    "           REN REZUL.AUX TRAINT.AUX",
                    {"REZUL.AUX", "TRAINT.AUX"},
                    {},
                    kRefused},
        // Keywords and wildcards ignore case; plain names keep it.
        CommandCase{"LowerCaseKeywords",
                    {"Y.AUX"},
                    kShell,
                    "if not exist X.AUX copy Y.AUX X.AUX",
                    {"X.AUX=Y.AUX", "Y.AUX"},
                    {},
                    kCopied},
        CommandCase{"IfNotExistWithFile",
                    {"X.AUX", "Y.AUX"},
                    kShell,
                    "IF NOT EXIST X.AUX DEL Y.AUX",
                    {"X.AUX", "Y.AUX"},
                    {},
                    ""},
        CommandCase{"WildcardIgnoresCase",
                    {"a.AUX", "B.aux", "c.bau"},
                    kShell,
                    "erase *.Aux",
                    {"c.bau"},
                    {},
                    ""},
        CommandCase{"PlainNameKeepsCase",
                    {"lose.aux"},
                    kShell,
                    "DEL LOSE.AUX",
                    {"lose.aux"},
                    {},
                    "File not found\n"},
        // What the interpreter does not know does nothing.
        CommandCase{"UnknownCommand",
                    {"A.AUX"},
                    kShell,
                    "FORMAT A.AUX",
                    {"A.AUX"},
                    {},
                    "Bad command or file name\n"},
        CommandCase{"NoShellRedirection",
                    {},
                    kShell,
                    "echo hi > OUT.AUX",
                    {},
                    {},
                    "Bad command or file name\n"},
        CommandCase{"NoShellOperators",
                    {"A.AUX", "B.AUX"},
                    kShell,
                    "IF EXIST A.AUX DEL A.AUX && rm B.AUX",
                    {"A.AUX", "B.AUX"},
                    {},
                    "Too many parameters\n"},
        CommandCase{"ShellCharactersAreATail",
                    {},
                    kShell,
                    "RUHELA 03; rm -rf *",
                    {},
                    {"RUHELA|03; rm -rf *"},
                    ""},
        CommandCase{"NotAlongPath",
                    {},
                    kShell,
                    "ls",
                    {},
                    {},
                    "Bad command or file name\n"},
        CommandCase{"EmptyLine", {"A.AUX"}, kShell, "   ", {"A.AUX"}, {}, ""},
        CommandCase{"IfWithoutCommand",
                    {"A.AUX"},
                    kShell,
                    "IF EXIST A.AUX",
                    {"A.AUX"},
                    {},
                    "Syntax error\n"},
        CommandCase{"DeleteMissing",
                    {},
                    kShell,
                    "DEL *.AUX",
                    {},
                    {},
                    "File not found\n"},
        CommandCase{"InterpreterWithoutSwitch",
                    {"A.AUX"},
                    kDrivers,
                    "DEL A.AUX",
                    {"A.AUX"},
                    {},
                    ""}),
    [](const ::testing::TestParamInfo<CommandCase>& info) {
      // GoogleTest builds the full test name from this, so each row's name must be unique and made
      // of letters, digits and underscores only.
      return std::string(info.param.name);
    });

using ReadOnlyCommandTest = InWorkDir;

// A read-only file is protected from DEL, as by the read-only attribute.
TEST_F(ReadOnlyCommandTest, DelKeepsReadOnlyFilesAndSaysSo) {
  // Both files match the pattern, so a single DEL meets one file that it may erase and one that it
  // may not.
  dir_.Write("R.AUX", "r");
  dir_.Write("W.AUX", "w");
  // The relative name works because the fixture has made the test directory the current one.
  ASSERT_EQ(chmod("R.AUX", 0444), 0);
  testing::internal::CaptureStdout();
  platform::InterpretCommand("DEL *.AUX");
  // One refused file gives one message, and erasing W.AUX adds none. The refusal does not stop the
  // command either, since W.AUX is gone afterwards while R.AUX remains.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Access denied\n");
  EXPECT_THAT(dir_.List(), ElementsAre("R.AUX"));
}

using CopyTest = InWorkDir;

TEST_F(CopyTest, CopiesByteForByteAndReplacesALongerTarget) {
  std::string bytes;
  // As 7 is odd, i * 7 runs through all 256 byte values in every 256 steps. The data thus holds
  // NUL, line ends and byte 26, the old DOS end-of-text mark, any of which could cut short or
  // change a copy made as text.
  for (int i = 0; i < 200000; ++i) bytes += static_cast<char>(i * 7);
  dir_.Write("DRAGA.AUX", bytes);
  // The old target is 100000 bytes longer than the source, so a copy that overwrote it without
  // shortening it would leave a tail of the letter o.
  dir_.Write("DRAGA.BAU", std::string(300000, 'o'));
  testing::internal::CaptureStdout();
  platform::InterpretCommand("COPY DRAGA.AUX DRAGA.BAU");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), kCopied);
  // Comparing the whole strings checks the length as well as the contents.
  EXPECT_EQ(dir_.Read("DRAGA.BAU"), bytes);
}

// The two names differ as text but lead to the same file, so comparing the spelling would not be
// enough to notice it.
TEST_F(CopyTest, NeverCopiesAFileOntoItself) {
  dir_.Write("DRAGA.AUX", "field");
  testing::internal::CaptureStdout();
  platform::InterpretCommand("COPY DRAGA.AUX .\\DRAGA.AUX");
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "File cannot be copied onto itself\n        0 file(s) copied\n");
  // Opening the target for writing normally empties it, so the check has to come before that;
  // otherwise the contents would be lost here.
  EXPECT_EQ(dir_.Read("DRAGA.AUX"), "field");
}

// When the target is a directory, COPY puts the source's file name behind it: SAVE becomes
// SAVE\SLOJ.AUX. The message is the same as for a plain copy and counts one file.
TEST_F(CopyTest, IntoADirectoryUnderTheSameName) {
  dir_.Write("SLOJ.AUX", "depth");
  dir_.MakeDir("SAVE");
  testing::internal::CaptureStdout();
  platform::InterpretCommand("COPY SLOJ.AUX SAVE");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), kCopied);
  EXPECT_EQ(dir_.Read("SAVE\\SLOJ.AUX"), "depth");
}

// The environment belongs to the whole process, so a COMSPEC set by one of these tests would last
// into later ones. Clearing it in TearDown works even when an assertion ends the test body early.
class ComspecTest : public InWorkDir {
 protected:
  void TearDown() override {
    unsetenv("COMSPEC");
    InWorkDir::TearDown();
  }
};

// The other branch of RunShellCommand: once the named program has started, the built-in
// interpreter must not see the line as well.
TEST_F(ComspecTest, AStartableComspecGetsTheLineBehindSlashC) {
  dir_.InstallFakes({"MYSHELL"});
  dir_.Write("A.AUX", "a");
  // A bare name is resolved to ./MYSHELL, so the fake installed above is the one that starts.
  setenv("COMSPEC", "MYSHELL", 1);
  platform::RunShellCommand("   DEL A.AUX");
  // The line is passed on untouched: the blank of "/c " and the line's own three make the four
  // blanks in the log.
  EXPECT_THAT(dir_.FakeLog(), ElementsAre("MYSHELL|/c    DEL A.AUX"));
  // The fake only records its start, so A.AUX would be gone only if the built-in interpreter had
  // also run the DEL.
  EXPECT_TRUE(dir_.Exists("A.AUX"));
}

TEST_F(ComspecTest, OtherwiseTheBuiltInInterpreterRuns) {
  dir_.InstallFakes({"RUHELA"});
  dir_.Write("NOTEXEC", "text");
  // The values fail at different steps. The path ending in COMMAND.COM is recognised by name and
  // never started, NOSUCH.EXE is found neither with nor without its extension, and NOTEXEC exists
  // but is no executable file.
  for (const char* comspec :
       {"C:\\DOS\\COMMAND.COM", "NOSUCH.EXE", "NOTEXEC", ""}) {
    setenv("COMSPEC", comspec, 1);
    // RUHELA is a program, so each pass leaves exactly one line in the log, and a value that
    // swallowed the command would show as a missing line.
    platform::RunShellCommand("RUHELA 03");
  }
  unsetenv("COMSPEC");
  // The case of no COMSPEC at all uses 04 instead of 03, so that its line can be told apart from
  // the four of the loop.
  platform::RunShellCommand("RUHELA 04");
  EXPECT_THAT(dir_.FakeLog(), ElementsAre("RUHELA|03", "RUHELA|03", "RUHELA|03",
                                          "RUHELA|03", "RUHELA|04"));
}

}  // namespace
