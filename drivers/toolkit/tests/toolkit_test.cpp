// Tests of the driver toolkit: SADA.AUX, the file routines, the grid clean-ups
// and VESPRIN's member of the station step, run in a temporary directory.
#include "drivers/toolkit/toolkit.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "common/run_time_error.h"
#include "drivers/toolkit/station_stage.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "testing/harness.h"

namespace toolkit {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

std::time_t LocalTime(int year, int month, int day, int hour, int minute,
                      int second) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  t.tm_isdst = -1;
  return std::mktime(&t);
}

// Runs each test inside a fresh working directory; output written to
// std::cout is captured.
class ToolkitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    home_ = here;
    ASSERT_EQ(chdir(dir_.path().c_str()), 0);
    saved_cout_ = std::cout.rdbuf(captured_.rdbuf());
  }
  void TearDown() override {
    std::cout.rdbuf(saved_cout_);
    ASSERT_EQ(chdir(home_.c_str()), 0);
  }

  void Touch(std::string_view name, std::string_view bytes = "x") const {
    dir_.Write(name, bytes);
  }
  void MakeReadOnly(std::string_view name) const {
    ASSERT_EQ(chmod(dir_.PathOf(name).c_str(), 0444), 0);
  }
  void SetTime(std::string_view name, std::time_t when) const {
    const timespec times[2] = {{when, 0}, {when, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, dir_.PathOf(name).c_str(), times, 0), 0);
  }
  std::string Output() const { return captured_.str(); }

  // The code of the ProgramExit that `body` ends with, -1 when it returns.
  template <typename Body>
  static int ExitCodeOf(Body body) {
    try {
      body();
    } catch (const common::ProgramExit& exit) {
      return exit.code();
    }
    return -1;
  }

  harness::WorkDir dir_;
  std::string home_;
  std::ostringstream captured_;
  std::streambuf* saved_cout_ = nullptr;
};

TEST(ToolkitInputFileRecordTest, FieldsFollowTheNameAndWideNumbersStayWhole) {
  struct Case {
    std::string_view name;
    int64_t size;
    int32_t packed_time;
    std::string_view record;
  };
  const Case cases[] = {
      // 8 characters: the size ends in column 21, the time in column 34.
      {"BASIN001", 12345, 477057984, "BASIN001        12345    477057984"},
      {"A.BAY", 0, 2162688, "A.BAY               0      2162688"},
      // 12 characters leave 9 columns; a tenth digit lengthens the record.
      {"ABCDEFGH.BAY", 123456789, 1, "ABCDEFGH.BAY123456789            1"},
      {"ABCDEFGH.BAY", 1234567890, 1, "ABCDEFGH.BAY1234567890            1"},
      // Bit 31 set: a negative number.
      {"X.BAY", 7, -1943994368, "X.BAY               7  -1943994368"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(InputFileRecord(c.name, c.size, c.packed_time), c.record)
        << c.name << " " << c.size;
  }
}

TEST_F(ToolkitTest, InputFileListHoldsEveryMatchingEntryOfDoc) {
  Touch("DOC\\BASIN001.BAY", std::string(12345, 'b'));
  Touch("DOC\\A.BAY", "12345");
  Touch("DOC\\LATE.BAY", "1234567");
  Touch("DOC\\NOTES.TXT", "not listed");
  dir_.MakeDir("DOC\\SUB.BAY");
  MakeReadOnly("DOC\\A.BAY");
  SetTime("DOC\\BASIN001.BAY", LocalTime(1994, 3, 15, 10, 30, 0));
  SetTime("DOC\\A.BAY", LocalTime(1980, 1, 2, 0, 0, 2));
  SetTime("DOC\\LATE.BAY", LocalTime(2050, 1, 1, 0, 0, 0));
  SetTime("DOC\\SUB.BAY", LocalTime(1994, 3, 15, 10, 30, 0));
  Touch("SADA.AUX", "an older listing that is replaced\r\n");

  WriteInputFileList();

  EXPECT_EQ(dir_.Read("SADA.AUX"),
            "\r\n\r\n\r\n\r\n"
            "A.BAY               5      2228225\r\n"
            "BASIN001.BAY    12345    477057984\r\n"
            "LATE.BAY            7  -1943994368\r\n"
            "SUB.BAY             0    477057984\r\n");
}

TEST_F(ToolkitTest, InputFileListWithoutMatchesHoldsFourEmptyRecords) {
  WriteInputFileList();
  EXPECT_EQ(dir_.Read("SADA.AUX"), "\r\n\r\n\r\n\r\n");
  dir_.MakeDir("DOC");
  Touch("DOC\\README.TXT");
  WriteInputFileList();
  EXPECT_EQ(dir_.Read("SADA.AUX"), "\r\n\r\n\r\n\r\n");
}

TEST_F(ToolkitTest, ReadOnlyFilesAndDirectoriesCountAsMissing) {
  Touch("LOSE.AUX");
  Touch("KEEP.AUX");
  MakeReadOnly("KEEP.AUX");
  dir_.MakeDir("DIR.AUX");
  EXPECT_TRUE(FileExists("LOSE.AUX"));
  EXPECT_FALSE(FileExists("KEEP.AUX"));
  EXPECT_FALSE(FileExists("DIR.AUX"));
  EXPECT_FALSE(FileExists("NONE.AUX"));
  EXPECT_FALSE(FileExists(""));

  DeleteIfExists({"LOSE.AUX", "KEEP.AUX", "DIR.AUX", "NONE.AUX"});
  EXPECT_FALSE(dir_.Exists("LOSE.AUX"));
  EXPECT_TRUE(dir_.Exists("KEEP.AUX"));
  EXPECT_TRUE(dir_.Exists("DIR.AUX"));
}

TEST_F(ToolkitTest, RenameReplacingMovesOnlyAnExistingSource) {
  Touch("DOMAIN.AUX", "old");
  RenameReplacing("NOVI.AUX", "DOMAIN.AUX");
  EXPECT_EQ(dir_.Read("DOMAIN.AUX"), "old");

  Touch("NOVI.AUX", "new");
  RenameReplacing("NOVI.AUX", "DOMAIN.AUX");
  EXPECT_EQ(dir_.Read("DOMAIN.AUX"), "new");
  EXPECT_FALSE(dir_.Exists("NOVI.AUX"));
}

TEST_F(ToolkitTest, RenameOntoAReadOnlyTargetIsARunTimeError) {
  Touch("NOVI.AUX", "new");
  Touch("DOMAIN.AUX", "old");
  MakeReadOnly("DOMAIN.AUX");
  try {
    RenameReplacing("NOVI.AUX", "DOMAIN.AUX");
    FAIL() << "the rename did not fail";
  } catch (const common::RunTimeError& error) {
    EXPECT_EQ(error.kind(), common::ErrorKind::kRenameFailed);
  }
  EXPECT_EQ(dir_.Read("NOVI.AUX"), "new");
  EXPECT_EQ(dir_.Read("DOMAIN.AUX"), "old");
}

TEST_F(ToolkitTest, DriverFilesHoldTheirBytesWithoutLineEnd) {
  Touch("PACKAGE.AUX", "a longer older content");
  CreateDriverFile("PACKAGE.AUX", "MARELTO");
  CreateDriverFile("LOSE.AUX");
  EXPECT_EQ(dir_.Read("PACKAGE.AUX"), "MARELTO");
  EXPECT_TRUE(dir_.Exists("LOSE.AUX"));
  EXPECT_EQ(dir_.Read("LOSE.AUX"), "");

  dir_.MakeDir("OPTION.AUX");
  EXPECT_THROW(CreateDriverFile("OPTION.AUX", "2"), common::RunTimeError);
}

TEST_F(ToolkitTest, RequireFileEndsSilentlyWhenTheFileIsMissing) {
  Touch("SLOJ.AUX");
  EXPECT_EQ(ExitCodeOf([] { RequireFile("SLOJ.AUX"); }), -1);
  EXPECT_EQ(ExitCodeOf([] { RequireFile("RJESE.AUX"); }), 0);
  EXPECT_EQ(Output(), "");
}

TEST_F(ToolkitTest, AReadOnlyDomainFileStartsPositionAndThenEnds) {
  dir_.InstallFakes({"POSITION"});
  Touch("DOMAIN.AUX");
  MakeReadOnly("DOMAIN.AUX");
  EXPECT_EQ(ExitCodeOf(EnsureDomainFile), 0);
  EXPECT_THAT(dir_.FakeLog(), ElementsAre("POSITION|"));
}

TEST_F(ToolkitTest, AnExistingDomainFileStartsNothing) {
  dir_.InstallFakes({"POSITION"});
  Touch("DOMAIN.AUX");
  EXPECT_EQ(ExitCodeOf(EnsureDomainFile), -1);
  EXPECT_THAT(dir_.FakeLog(), IsEmpty());
}

TEST_F(ToolkitTest, DeleteAllAuxKeepsEveryOtherFile) {
  for (const char* name : {"PACKAGE.AUX", "SADA.AUX", "DOMAIN.AUX", "lower.aux",
                           "NOVI.BAU", "KEEP.DAT"}) {
    Touch(name);
  }
  DeleteAllAux();
  EXPECT_FALSE(dir_.Exists("PACKAGE.AUX"));
  EXPECT_FALSE(dir_.Exists("SADA.AUX"));
  EXPECT_FALSE(dir_.Exists("DOMAIN.AUX"));
  EXPECT_FALSE(dir_.Exists("lower.aux"));
  EXPECT_TRUE(dir_.Exists("NOVI.BAU"));
  EXPECT_TRUE(dir_.Exists("KEEP.DAT"));
}

TEST_F(ToolkitTest, GridFailureCleanupOfEachDriver) {
  struct Case {
    Driver driver;
    GridVariant variant;
    std::vector<std::string> deleted;
    std::string text;
  };
  const std::vector<Case> cases = {
      {Driver::kMarelto,
       GridVariant::kCurrent,
       {"ADJUST.AUX", "REST.AUX", "TRACON.AUX", "CORRECT.AUX", "USERF.AUX",
        "HYDROD.AUX"},
       "\n Correct and/or change necessary records in the\n"
       " F-, G-, and Cn-data in the input (user`s) file\n"
       " and restart the same option with RETRYING.\n"},
      {Driver::kVesprin,
       GridVariant::kConcentration,
       {"ZATON.AUX", "ZATOM.AUX", "USERC.AUX", "CONCEN.AUX", "INFORM.AUX",
        "INFORM0.AUX", "INPUT.AUX", "AIRFLUX.AUX", "INFORM2.AUX", "AIRPUT.AUX",
        "TOCKE.AUX"},
       "\n Correct and/or change necessary records in the\n"
       " B-, Qn-, and S-data in the input (user`s) file\n"
       " and restart the same option with RETRYING.\n"},
      {Driver::kTracdrv,
       GridVariant::kCurrent,
       {"ADJUST.AUX", "REST.AUX", "TRACON.AUX", "CORRECT.AUX", "USERF.AUX",
        "HYDROD.AUX"},
       "\n Restart the same option with RETRAYING.\n"},
  };
  dir_.InstallFakes({"GRID"});
  dir_.SetScenario("GRID * create LOSE.AUX\n");
  for (const Case& c : cases) {
    for (const std::string& name : c.deleted) Touch(name);
    Touch("DRAGA.AUX");
    dir_.Remove("FAKE.LOG");
    captured_.str("");

    EXPECT_EQ(ExitCodeOf([&] { RunGridStage(c.driver, c.variant); }), 0);

    const std::string tail(1, static_cast<char>(c.variant));
    EXPECT_THAT(dir_.FakeLog(), ElementsAre("GRID|" + tail));
    for (const std::string& name : c.deleted) {
      EXPECT_FALSE(dir_.Exists(name)) << name;
    }
    EXPECT_TRUE(dir_.Exists("LOSE.AUX"));
    EXPECT_TRUE(dir_.Exists("DRAGA.AUX"));
    EXPECT_EQ(Output(), c.text);
  }
}

TEST_F(ToolkitTest, GridStageWithoutLoseReturns) {
  dir_.InstallFakes({"GRID"});
  Touch("ADJUST.AUX");
  EXPECT_EQ(
      ExitCodeOf([] { RunGridStage(Driver::kMarelto, GridVariant::kCurrent); }),
      -1);
  EXPECT_TRUE(dir_.Exists("ADJUST.AUX"));
}

TEST_F(ToolkitTest, BandSolverRunsOnlyWhenItsSolutionsAreDue) {
  dir_.InstallFakes({"BANDSOLV"});
  Touch("PARAM.AUX");
  RunBandSolverWhenDue();  // DESNA.AUX missing
  Touch("DESNA.AUX");
  RunBandSolverWhenDue();
  Touch("RJESE.AUX");
  RunBandSolverWhenDue();  // solutions already there
  EXPECT_THAT(dir_.FakeLog(), ElementsAre("BANDSOLV|"));
}

// Standard input read from a file of the working directory while it lives.
class StandardInputFrom {
 public:
  explicit StandardInputFrom(const std::string& path)
      : saved_(dup(0)), file_(open(path.c_str(), O_RDONLY)) {
    EXPECT_GE(file_, 0);
    EXPECT_EQ(dup2(file_, 0), 0);
  }
  ~StandardInputFrom() {
    dup2(saved_, 0);
    close(saved_);
    close(file_);
  }
  // What is left to read behind the consumed bytes.
  static std::string Rest() {
    std::string rest;
    char c;
    while (read(0, &c, 1) == 1) rest.push_back(c);
    return rest;
  }

 private:
  int saved_;
  int file_;
};

// A pause answered from a pipe or file ends its prompt's line, so the next
// program's text starts on a line of its own; the bytes behind the line stay
// for that program.
TEST_F(ToolkitTest, APauseEndsThePromptLineOfPipedAnswers) {
  struct Case {
    std::string_view input;
    std::string_view rest;
  };
  const Case cases[] = {
      {"\n", ""},
      {"typed text\r\nY", "Y"},
      {"last line without line end", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    Touch("ANSWERS", c.input);
    captured_.str("");
    StandardInputFrom input(dir_.PathOf("ANSWERS"));
    std::cout << "    Press ENTER to continue ";
    ReadAndDiscardLine();
    std::cout << "PELIX1 3: nothing to prepare.\n";
    EXPECT_EQ(Output(),
              "    Press ENTER to continue \n"
              "PELIX1 3: nothing to prepare.\n");
    EXPECT_EQ(StandardInputFrom::Rest(), c.rest);
  }
}

// VESPRIN's station step: no PELPHE, TOCKE.AUX among the dropped station
// files, and message 02 in place of the topography text.
class ToolkitVesprinStationTest : public ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    dir_.InstallFakes({"PELPHE", "VENTIK", "PIKTA2", "PELXAR", "PELIXP",
                       "PELIXB", "PIKTOVAR", "PIKTA3", "PELIX1", "RUHELA"});
  }
};

TEST_F(ToolkitVesprinStationTest, TopographyIsAnnouncedByMessage02) {
  dir_.SetScenario(
      "VENTIK 1 create SLOJ.AUX\n"
      "VENTIK 1 create MEASUR.AUX\n"
      "VENTIK 1 create PRODAT.AUX\n"
      "PELXAR 1 create REZUL.AUX\n");
  EXPECT_EQ(ExitCodeOf([] { RunStationStage(StationMember::kVesprin); }), -1);
  EXPECT_THAT(dir_.FakeLog(), ElementsAre("VENTIK|", "PELXAR|", "RUHELA|02",
                                          "PELIXP|", "PIKTA2|", "PELIXB|"));
  EXPECT_EQ(Output(), "");
  EXPECT_FALSE(dir_.Exists("REZUL.AUX"));
  EXPECT_TRUE(dir_.Exists("SLOJ.AUX"));
}

TEST_F(ToolkitVesprinStationTest, AFailedStationRunDropsTockeToo) {
  for (const char* name :
       {"GEOMET.AUX", "USERM.AUX", "MEASUR.AUX", "PRODAT.AUX", "TOCKE.AUX"}) {
    Touch(name);
  }
  // No IZVOR.AUX: VESPRIN does not look for the water mask (no PELPHE).
  EXPECT_EQ(ExitCodeOf([] { RunStationStage(StationMember::kVesprin); }), 0);
  EXPECT_THAT(dir_.FakeLog(), ElementsAre("VENTIK|"));
  for (const char* name :
       {"GEOMET.AUX", "USERM.AUX", "MEASUR.AUX", "PRODAT.AUX", "TOCKE.AUX"}) {
    EXPECT_FALSE(dir_.Exists(name)) << name;
  }
  EXPECT_EQ(Output(),
            " \n"
            " Correct and/or change necessary records in\n"
            " the H-data in the input (user s) file and\n"
            " restart the same option with  RETRAYING.\n"
            " \n");
}

}  // namespace
}  // namespace toolkit
