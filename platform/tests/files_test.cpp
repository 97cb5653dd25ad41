// Tests of the file tests, deletion and renaming.
#include <sys/stat.h>

#include "platform/platform.h"
#include "platform/tests/in_work_dir.h"

namespace {

using FilesTest = InWorkDir;

// Only the separators change; folding the case would miss files on a case-sensitive file system.
TEST_F(FilesTest, NativePathTurnsBackslashesAndKeepsCase) {
  EXPECT_EQ(platform::NativePath("DOC\\Basin.BAY"), "DOC/Basin.BAY");
  EXPECT_EQ(platform::NativePath("LOSE.AUX"), "LOSE.AUX");
}

// Holds also when the tests run as root, who can open read-only files.
TEST_F(FilesTest, FileExistsOnlyForWritableRegularFiles) {
  dir_.Write("ORDINARY.AUX", "x");
  dir_.Write("EMPTY.AUX", "");
  dir_.Write("RDONLY.AUX", "x");
  ASSERT_EQ(chmod("RDONLY.AUX", 0444), 0);
  dir_.MakeDir("FOLDER.AUX");
  // Links are followed: one that leads to a regular file counts as that file, one that leads
  // nowhere is missing.
  ASSERT_EQ(symlink("ORDINARY.AUX", "LINK.AUX"), 0);
  ASSERT_EQ(symlink("NOWHERE.AUX", "DANGLING.AUX"), 0);
  dir_.Write("DOC\\IN.BAY", "x");

  struct Case {
    const char* name;
    bool exists;
  };
  for (const Case& c : {Case{"ORDINARY.AUX", true}, Case{"EMPTY.AUX", true},
                        Case{"LINK.AUX", true}, Case{"DOC\\IN.BAY", true},
                        Case{"MISSING.AUX", false}, Case{"ordinary.aux", false},
                        Case{"RDONLY.AUX", false}, Case{"FOLDER.AUX", false},
                        Case{"DANGLING.AUX", false}, Case{"", false}}) {
    EXPECT_EQ(platform::FileExists(c.name), c.exists) << c.name;
  }
  // ORDINARY.AUX has 12 characters, so with the NUL and the X the length is 14. It is given
  // explicitly because a conversion from a plain literal would stop at the NUL and find the real
  // file.
  EXPECT_FALSE(platform::FileExists(std::string_view("ORDINARY.AUX\0X", 14)));
}

TEST_F(FilesTest, CanOpenForReadingAcceptsReadOnlyButNotDirectories) {
  dir_.Write("RDONLY.AUX", "x");
  ASSERT_EQ(chmod("RDONLY.AUX", 0444), 0);
  dir_.MakeDir("FOLDER.AUX");
  EXPECT_TRUE(platform::CanOpenForReading("RDONLY.AUX"));
  EXPECT_FALSE(platform::CanOpenForReading("FOLDER.AUX"));
  // An ordinary blocking open of a pipe for reading waits for a writer, so a check that opened it
  // that way would hang here.
  ASSERT_EQ(mkfifo("PIPE.AUX", 0644), 0);
  EXPECT_FALSE(platform::CanOpenForReading("PIPE.AUX"));
  EXPECT_FALSE(platform::CanOpenForReading("MISSING.AUX"));
  EXPECT_FALSE(platform::CanOpenForReading(""));
}

TEST_F(FilesTest, DeleteFileReportsWhetherTheFileWent) {
  dir_.Write("DOC\\A.AUX", "x");
  EXPECT_TRUE(platform::DeleteFile("DOC\\A.AUX"));
  EXPECT_FALSE(dir_.Exists("DOC/A.AUX"));
  EXPECT_FALSE(platform::DeleteFile("DOC\\A.AUX"));
  // DOC is empty by now, so a call that also removes empty directories, such as std::remove, would
  // take it away.
  EXPECT_FALSE(platform::DeleteFile("DOC"));
  EXPECT_TRUE(dir_.Exists("DOC"));
}

// The differing contents show that a refused rename changes neither file.
TEST_F(FilesTest, RenameNoReplaceKeepsAnExistingTarget) {
  dir_.Write("NOVI.AUX", "new");
  dir_.Write("DOMAIN.AUX", "old");
  EXPECT_FALSE(platform::RenameNoReplace("NOVI.AUX", "DOMAIN.AUX"));
  EXPECT_EQ(dir_.Read("NOVI.AUX"), "new");
  EXPECT_EQ(dir_.Read("DOMAIN.AUX"), "old");

  EXPECT_FALSE(platform::RenameNoReplace("MISSING.AUX", "OTHER.AUX"));
  EXPECT_FALSE(dir_.Exists("OTHER.AUX"));

  // With the target gone the same rename succeeds, so it was the target that caused the refusal.
  ASSERT_TRUE(platform::DeleteFile("DOMAIN.AUX"));
  EXPECT_TRUE(platform::RenameNoReplace("NOVI.AUX", "DOMAIN.AUX"));
  EXPECT_EQ(dir_.Read("DOMAIN.AUX"), "new");
  EXPECT_FALSE(dir_.Exists("NOVI.AUX"));
}

TEST_F(FilesTest, RenameOverReplacesTheTarget) {
  dir_.Write("NOVI.AUX", "new");
  dir_.Write("DOMAIN.AUX", "old");
  EXPECT_TRUE(platform::RenameOver("NOVI.AUX", "DOMAIN.AUX"));
  EXPECT_EQ(dir_.Read("DOMAIN.AUX"), "new");
  EXPECT_FALSE(dir_.Exists("NOVI.AUX"));
  // The source has moved away, so this rename fails and must leave the target as it is.
  EXPECT_FALSE(platform::RenameOver("NOVI.AUX", "DOMAIN.AUX"));
  EXPECT_EQ(dir_.Read("DOMAIN.AUX"), "new");
}

}  // namespace
