// Tests of the run-time error of a failed read.
#include "common/read_error.h"

#include <gtest/gtest.h>

#include <optional>

#include "common/tests/file_checks.h"

namespace common {
namespace {

using file_checks::ErrorOf;

TEST(RequireReadTest, EachOutcomeOfAReadAndItsError) {
  struct Case {
    ReadStatus status;
    std::optional<ErrorKind> kind;  // nullopt: no error
  };
  const Case cases[] = {{ReadStatus::kOk, std::nullopt},
                        {ReadStatus::kEndOfFile, ErrorKind::kEndOfFile},
                        {ReadStatus::kMalformed, ErrorKind::kInvalidNumber}};
  // The reader supplies only the name for the message. Its text is empty, so a kOk that passes
  // shows that the status decides and not the reader's position.
  const RecordReader reader = RecordReader::FromText("", "DOC\\ZAGA.AUX");
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.status));
    if (!c.kind) {
      EXPECT_NO_THROW(RequireRead(c.status, reader));
      continue;
    }
    const RunTimeError error = ErrorOf([&] { RequireRead(c.status, reader); });
    EXPECT_EQ(error.kind(), *c.kind);
    // The name appears as it was given to the reader, with its DOS backslash, not as a path of the
    // host.
    EXPECT_EQ(error.statement(), "READ(DOC\\ZAGA.AUX)");
  }
}

}  // namespace
}  // namespace common
