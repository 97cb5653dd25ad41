// Tests of DOS wildcards, the directory listing and the packed date-time.
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdlib>
#include <ctime>

#include "platform/platform.h"
#include "platform/tests/in_work_dir.h"

namespace {

// Letter case does not count. A pattern with ".*" also takes a name without an extension, but "*"
// alone takes no name that has one. A '?' may stand for nothing only at the end of a part: in
// "?ABC.*" against ABC.DAT it uses up the A, and the pattern's A then meets B.
TEST(MatchesWildcard, DosPatterns) {
  struct Case {
    const char* pattern;
    const char* name;
    bool matches;
  };
  for (const Case& c : {
           Case{"*.AUX", "LOSE.AUX", true},
           Case{"*.AUX", "lose.aux", true},
           Case{"*.AUX", "LOSE.BAU", false},
           Case{"*.AUX", "FAKE.LOG", false},
           Case{"*.AUX", "AUX", false},
           Case{"*.AUX", "A.B.AUX", true},
           Case{"TEME*.AUX", "TEMEL1.AUX", true},
           Case{"TEME*.AUX", "TEME.AUX", true},
           Case{"TEME*.AUX", "TEMP.AUX", false},
           Case{"INFORM*.AUX", "INFORM0.AUX", true},
           Case{"INFORM*.AUX", "INPUT.AUX", false},
           Case{"CRTE*.AUX", "CRT.AUX", false},
           Case{"?ABC.*", "XABC.DAT", true},
           Case{"?ABC.*", "ABC.DAT", false},
           Case{"DRAGA?.AUX", "DRAGA1.AUX", true},
           Case{"DRAGA?.AUX", "DRAGA.AUX", true},  // '?' at a part's end
           Case{"DRAGA?.AUX", "DRAGA12.AUX", false},
           Case{"*.*", "README", true},
           Case{"*", "README", true},
           Case{"*", "LOSE.AUX", false},
           Case{"LOSE.AUX", "lose.AUX", true},
       }) {
    EXPECT_EQ(platform::MatchesWildcard(c.pattern, c.name), c.matches)
        << c.pattern << " " << c.name;
  }
}

// Sets the time zone for one test and puts the old one back.
class TimeZone {
 public:
  explicit TimeZone(const char* zone) {
    // The value is copied into a string because the pointer from getenv may no longer be valid
    // once setenv changes the variable.
    if (const char* old = std::getenv("TZ")) old_ = old;
    setenv("TZ", zone, 1);
    // The C library takes over the new TZ value here; localtime_r, for one, need not look at the
    // variable again by itself.
    tzset();
  }
  // As a destructor this also runs when a failed ASSERT leaves the test early, so the zone does
  // not leak into the next test.
  ~TimeZone() {
    if (old_.empty()) {
      unsetenv("TZ");
    } else {
      setenv("TZ", old_.c_str(), 1);
    }
    tzset();
  }

 private:
  std::string old_;
};

constexpr std::time_t k1994March15At1030Utc = 763727400;
constexpr std::time_t k2044January1Utc = 2335219200;

// The date fills the upper 16 bits as (year - 1980) * 512 + month * 32 + day, the time the lower
// 16 as hour * 2048 + minute * 32 + second / 2. For 1994-03-15 10:30 that is 7279 * 65536 + 21440
// = 477057984. From 2044 the year offset is 64 or more, which sets bit 31 and makes the signed
// result negative. Times outside 1980 to 2107 take the nearest end of the range.
TEST(PackDosDateTime, PacksLocalTime) {
  struct Case {
    const char* zone;
    std::time_t t;
    int32_t packed;
  };
  for (const Case& c : {
           Case{"UTC0", k1994March15At1030Utc, 477057984},
           Case{"UTC0", k1994March15At1030Utc + 1, 477057984},  // seconds/2
           Case{"UTC0", k1994March15At1030Utc + 2, 477057985},
           // 09:30 UTC is 10:30 an hour east of Greenwich.
           Case{"CET-1", k1994March15At1030Utc - 3600, 477057984},
           Case{"UTC0", 315532800, 2162688},  // 1980-01-01 00:00:00
           Case{"UTC0", 315532799, 2162688},  // before 1980: clamped
           Case{"UTC0", 0, 2162688},
           Case{"UTC0", 2335219198, 2141175677},         // 2043-12-31 23:59:58
           Case{"UTC0", k2044January1Utc, -2145320960},  // bit 31 set
           Case{"UTC0", 4354819200, -6307971},  // 2108: the last moment
       }) {
    TimeZone zone(c.zone);
    EXPECT_EQ(platform::PackDosDateTime(c.t), c.packed) << c.zone << " " << c.t;
  }
}

using ListDirectoryTest = InWorkDir;

// Sets the access and modification times to the same whole second; a symbolic link would itself be
// changed, not its target.
void SetModified(const std::string& path, std::time_t t) {
  const timespec times[2] = {{t, 0}, {t, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0)
      << path;
}

TEST_F(ListDirectoryTest, NamesSizesAndTimesSortedByName) {
  // Packed times are local times, so the zone is fixed to keep the expected numbers the same on
  // every machine.
  TimeZone zone("UTC0");
  dir_.Write("DOC\\B.BAY", "12345");
  dir_.Write("DOC\\a.bay", "");
  dir_.Write("DOC\\LONGBASIN.BAY", std::string(12345, 'x'));
  dir_.Write("DOC\\RDONLY.BAY", "xy");
  // A read-only file must be listed like the others.
  ASSERT_EQ(chmod("DOC/RDONLY.BAY", 0444), 0);
  dir_.MakeDir("DOC\\SUB.BAY");
  dir_.Write("DOC\\X.TXT", "x");
  dir_.Write("DOC\\C.BAY.OLD", "x");
  dir_.Write("TOP.BAY", "x");
  // The times are set only after all files are written, since a later write would replace them.
  // These paths go directly to the system and so use forward slashes.
  SetModified("DOC/B.BAY", k1994March15At1030Utc);
  SetModified("DOC/a.bay", 0);
  SetModified("DOC/LONGBASIN.BAY", k2044January1Utc);
  SetModified("DOC/RDONLY.BAY", k1994March15At1030Utc + 2);
  SetModified("DOC/SUB.BAY", k1994March15At1030Utc);

  const std::vector<platform::DirEntry> entries =
      platform::ListDirectory("DOC\\*.BAY");
  struct Expected {
    const char* name;
    int64_t size;
    int32_t packed_time;
  };
  // The order is by byte value, so the lower-case a.bay follows all upper-case names, although the
  // pattern matches it. The directory counts as size 0. X.TXT, C.BAY.OLD and TOP.BAY stay out: two
  // have another extension, the third lies outside DOC.
  const std::vector<Expected> expected = {
      {"B.BAY", 5, 477057984},      {"LONGBASIN.BAY", 12345, -2145320960},
      {"RDONLY.BAY", 2, 477057985}, {"SUB.BAY", 0, 477057984},
      {"a.bay", 0, 2162688},
  };
  // Stops here on a different count, because the loop indexes both lists by the expected size.
  ASSERT_EQ(entries.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(entries[i].name, expected[i].name);
    EXPECT_EQ(entries[i].size, expected[i].size) << expected[i].name;
    EXPECT_EQ(entries[i].packed_time, expected[i].packed_time)
        << expected[i].name;
  }
}

TEST_F(ListDirectoryTest, MissingDirectoryOrNoMatchIsEmpty) {
  // DOC does not exist yet at this call; at the second it exists but holds no matching file.
  EXPECT_TRUE(platform::ListDirectory("DOC\\*.BAY").empty());
  dir_.Write("DOC\\A.TXT", "x");
  EXPECT_TRUE(platform::ListDirectory("DOC\\*.BAY").empty());
}

}  // namespace
