// Readers and writers of TEMEL1.AUX record 1, PARAM.AUX and DESNA.AUX.
#include "common/station_files.h"

#include "common/checked.h"

namespace common {

BellParameters ReadBellParameters(RecordReader& reader,
                                  std::source_location where) {
  BellParameters bell;
  reader.ReadFree({bell.width_i, bell.width_j, bell.smear_reach}, where);
  return bell;
}

void WriteBellParameters(RecordWriter& writer, const BellParameters& bell) {
  writer.WriteFree({bell.width_i, bell.width_j, bell.smear_reach});
}

int32_t SmearRadius(float smear_reach, std::source_location where) {
  // Truncation toward zero of a float sum, as the conversion to integer does.
  const float reach = smear_reach + 0.1f;
  // Written as a negated range test so that NaN, which fails every comparison, is caught too.
  // Outside this range the cast below would be undefined. Both bounds are exact floats;
  // -2147483648 fits an int32_t, 2147483648 does not.
  if (!(reach > -2147483648.0f && reach < 2147483648.0f)) {
    ThrowIntegerOverflow("INT", where);
  }
  // The product needs its own check: a reach of 1.0e9 passes the range test, but three times it
  // exceeds 32 bits.
  return CheckedMul(3, static_cast<int32_t>(reach), where);
}

GroupCounts ReadGroupCountsFree(RecordReader& reader,
                                std::source_location where) {
  GroupCounts counts{};
  reader.ReadFree({std::span<int32_t>(counts)}, where);
  return counts;
}

GroupCounts ReadGroupCountsFixed(RecordReader& reader,
                                 std::source_location where) {
  GroupCounts counts{};
  // Fields are cut by column, four characters each: "12345678" gives 1234 and 5678, where
  // ReadGroupCountsFree would see a single number.
  reader.Read("(10I4)", {std::span<int32_t>(counts)}, where);
  return counts;
}

ReadStatus TryReadStationRecord(RecordReader& reader, Station& station) {
  return reader.TryReadFree({station.i, station.j, station.u, station.v});
}

void WriteGroupCounts(RecordWriter& writer, const GroupCounts& counts) {
  writer.Write("(10I4)", {std::span<const int32_t>(counts)});
}

void WriteStationRecord(RecordWriter& writer, const Station& station) {
  // E10.2 keeps two significant digits, so a speed of 12.34 is written as 0.12E+02 and comes back
  // as 12.0.
  writer.Write("(2I5,2E10.2)", {station.i, station.j, station.u, station.v});
}

int32_t GroupVectorCount(const GroupCounts& counts,
                         std::source_location where) {
  int32_t sum = 0;
  // Each partial sum is checked, so an overflow midway is an error even if later negative counts
  // would bring the total back into range.
  for (int32_t count : counts) sum = CheckedAdd(sum, count, where);
  return sum;
}

ReadStatus TryReadVectorHeader(RecordReader& reader, int32_t& first) {
  return reader.TryReadFree({first});
}

ReadStatus TryReadVectorValues(RecordReader& reader, std::span<float> values) {
  // Returns without touching the reader, so an empty vector succeeds even at end of file.
  if (values.empty()) return ReadStatus::kOk;
  return reader.TryRead("(10E10.4)", {values});
}

void ReadVectorValues(RecordReader& reader, std::span<float> values,
                      std::source_location where) {
  if (values.empty()) return;
  reader.Read("(10E10.4)", {values}, where);
}

void WriteVectorHeader(RecordWriter& writer,
                       std::span<const int32_t> integers) {
  // TryReadVectorHeader reads this record free-format, so blanks must separate the first integer
  // from the next: 7 and 12 give "   7  12".
  writer.Write("(10I4)", {integers});
}

void WriteVectorValues(RecordWriter& writer, std::span<const float> values) {
  // Mirrors the readers, which take no record for an empty vector; a blank record here would be
  // read as the next header.
  if (values.empty()) return;
  writer.Write("(10E10.4)", {values});
}

}  // namespace common
