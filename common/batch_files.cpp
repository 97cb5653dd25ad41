// Reading and writing OPERAT.AUX, PREGLED.AUX, FLOFLX.AUX, ULAZ.AUX and
// OPBOVAL.AUX.
#include "common/batch_files.h"

#include <utility>

#include "common/read_error.h"

namespace common {

namespace {

// A free-format read of a record that may be missing at the end of a list:
// false at the end of the file, a malformed value a run-time error.
bool ReadListRecord(RecordReader& reader, InItems items,
                    std::source_location where) {
  const ReadStatus status = reader.TryReadFree(items);
  // End of file is taken out before RequireRead, so it ends a list quietly, while every other
  // status still goes through that check.
  if (status == ReadStatus::kEndOfFile) return false;
  RequireRead(status, reader, where);
  return true;
}

}  // namespace

bool ReadDeferredRecord(RecordReader& reader, DeferredRecord& r,
                        std::source_location where) {
  DeferredRecord read;
  if (!ReadListRecord(reader,
                      {read.i, read.j, read.value, read.group, read.carried[0],
                       read.carried[1], read.ratio},
                      where)) {
    return false;
  }
  r = read;
  return true;
}

void WriteDeferredRecord(RecordWriter& writer, const DeferredRecord& r) {
  writer.Write(kDeferredRecordFormat, {r.i, r.j, r.value, r.group, r.carried[0],
                                       r.carried[1], r.ratio});
}

void WriteGroupList(std::string_view name, std::span<const int32_t> groups,
                    std::source_location where) {
  RecordWriter writer = RecordWriter::CreateNew(name, where);
  // Each call writes a record of its own, so the repeat count 10 is never used up: groups 3 and 12
  // give two records. ReadGroupList relies on this, as it takes one record per group.
  for (const int32_t group : groups) writer.Write("(10I4)", {group});
  writer.Close(where);
}

std::vector<int32_t> ReadGroupList(std::string_view name, int32_t count,
                                   std::source_location where) {
  RecordReader reader = RecordReader::Open(name, where);
  // A negative count gives an empty list; converted to size_t unguarded, -1 would become a huge
  // length and the constructor would throw. The file is opened first, so it must exist even for a
  // count of 0.
  std::vector<int32_t> groups(count > 0 ? count : 0);
  for (int32_t& group : groups) reader.ReadFree({group}, where);
  return groups;
}

std::vector<FlowPointRecord> ReadFlowPoints(RecordReader& reader,
                                            std::source_location where) {
  std::vector<FlowPointRecord> points;
  // A 21st record is left unread and raises no error.
  for (int32_t n = 0; n < kMaxFlowPoints; ++n) {
    FlowPointRecord r;
    if (!ReadListRecord(reader, {r.i, r.j, r.q}, where)) break;
    points.push_back(r);
  }
  return points;
}

std::optional<std::vector<FlowPointRecord>> ReadFlowPointsIfReadable(
    std::string_view name, std::source_location where) {
  std::optional<RecordReader> reader = RecordReader::OpenIfReadable(name);
  // Nullopt means the file did not open; a file that opens but holds no records gives an empty
  // vector instead.
  if (!reader) return std::nullopt;
  return ReadFlowPoints(*reader, where);
}

void WriteFlowPoint(RecordWriter& writer, const FlowPointRecord& r) {
  writer.WriteFree({r.i, r.j, r.q});
}

InputFactorList InputFactorList::Open(std::string_view name,
                                      std::source_location where) {
  return InputFactorList(RecordReader::Open(name, where));
}

std::optional<InputFactorList> InputFactorList::OpenIfReadable(
    std::string_view name) {
  std::optional<RecordReader> reader = RecordReader::OpenIfReadable(name);
  if (!reader) return std::nullopt;
  return InputFactorList(std::move(*reader));
}

// Either this or SkipHeader must run once before the first NextFactor, which would otherwise read
// record 1 as an input.
InputFactorHeader InputFactorList::ReadHeader(std::source_location where) {
  InputFactorHeader header;
  reader_.ReadFree({header.first, header.scale_records}, where);
  return header;
}

// The line is taken as text without converting its numbers, so a malformed header that makes
// ReadHeader throw passes here.
void InputFactorList::SkipHeader(std::source_location where) {
  (void)reader_.ReadLineOrThrow(where);
}

// The records carry no source number, so the order of the calls alone ties an input to its source.
float InputFactorList::NextFactor(std::source_location where) {
  float factor = 0;
  reader_.ReadFree({factor}, where);
  return factor;
}

void WriteInputFactorList(std::string_view name,
                          const InputFactorHeader& header,
                          std::span<const float> factors,
                          std::source_location where) {
  RecordWriter writer = RecordWriter::CreateNew(name, where);
  writer.WriteFree({header.first, header.scale_records});
  for (const float factor : factors) writer.WriteFree({factor});
  writer.Close(where);
}

bool ReadBoundaryLine(RecordReader& reader, BoundaryLineRecord& r,
                      std::source_location where) {
  BoundaryLineRecord read;
  // Free-format values are told apart by position only, so the unused value must be read to reach
  // the kind.
  if (!ReadListRecord(reader,
                      {read.i0, read.j0, read.di, read.dj, read.step, read.n,
                       read.value, read.kind},
                      where)) {
    return false;
  }
  r = read;
  return true;
}

std::vector<BoundaryLineRecord> ReadBoundaryLineList(
    std::string_view name, int32_t max_records, std::source_location where) {
  RecordReader reader = RecordReader::Open(name, where);
  std::vector<BoundaryLineRecord> lines;
  // With max_records 0 or less nothing is read and the list is empty, though the file must still
  // open.
  for (int32_t n = 0; n < max_records; ++n) {
    BoundaryLineRecord r;
    if (!ReadBoundaryLine(reader, r, where)) break;
    lines.push_back(r);
  }
  return lines;
}

void WriteBoundaryLine(RecordWriter& writer, const BoundaryLineRecord& r) {
  writer.WriteFree({r.i0, r.j0, r.di, r.dj, r.step, r.n, r.value, r.kind});
}

}  // namespace common
