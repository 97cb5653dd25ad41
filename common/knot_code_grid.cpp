// Reading and writing the concentration model input files.
#include "common/knot_code_grid.h"

#include <cstdlib>
#include <vector>

#include "common/checked.h"

namespace common {

namespace {

// Reads and writes the concentration model's files as separate steps: header, mask, parameters,
// counts and source records. The header yields the dimensions that the mask steps use to find rows
// and to know how many records a row takes, so it has to be read first. ReadMask and WriteMask
// hold the mask logic once for both code widths, int8_t and int32_t, and the public overloads only
// forward to them. The record readers fill a fresh struct and return it, so fields that are not
// read keep their defaults.
template <class Code>
void ReadMask(RecordReader& reader, const GridDims& dims, std::span<Code> codes,
              std::source_location where) {
  const int32_t nx = dims.nx;
  const int32_t ny = dims.ny;
  // The product is taken in 64 bits so that a huge grid cannot wrap around and pass the test. The
  // test comes before the first row is read, so a refused grid leaves both codes and the reader
  // untouched.
  if (nx >= 1 && ny >= 1 &&
      static_cast<int64_t>(nx) * ny > static_cast<int64_t>(codes.size())) {
    ThrowIndexOutOfBounds("KNOT", static_cast<int64_t>(nx) * ny, where);
  }
  std::vector<int32_t> row(ny > 0 ? ny : 0);
  for (int32_t i = 1; i <= nx; ++i) {
    if (ny < 1) {
      (void)reader.ReadLineOrThrow(where);  // the row's empty record
      continue;
    }
    reader.Read(kKnotCodeMaskFormat, {std::span<int32_t>(row)}, where);
    // 0-based start of row I: with NY = 12, row 2 starts at codes[12], which is KnotIndex 13 less
    // 1.
    const size_t first = static_cast<size_t>(i - 1) * ny;
    for (int32_t j = 0; j < ny; ++j) {
      // The cast to int8_t loses nothing, because a one-column field holds a single digit, 0 to 9.
      codes[first + j] = static_cast<Code>(row[j]);
    }
  }
}

template <class Code>
void WriteMask(RecordWriter& writer, const GridDims& dims,
               std::span<const Code> codes) {
  const int32_t nx = dims.nx;
  const int32_t ny = dims.ny;
  if (nx < 1) return;
  if (ny >= 1 &&
      static_cast<int64_t>(nx) * ny > static_cast<int64_t>(codes.size())) {
    // Checked before the first record goes out, so no partial mask is written by this call.
    std::abort();
  }
  std::vector<int32_t> row(ny > 0 ? ny : 0);
  for (int32_t i = 1; i <= nx; ++i) {
    if (ny < 1) {
      // The empty record keeps the file in step with ReadMask and MaskRecordsPerRow, which both
      // take one record for such a row.
      writer.WriteLine("");
      continue;
    }
    const size_t first = static_cast<size_t>(i - 1) * ny;
    for (int32_t j = 0; j < ny; ++j) row[j] = codes[first + j];
    writer.Write(kKnotCodeMaskFormat, {std::span<const int32_t>(row)});
  }
}

}  // namespace

int32_t MaskRecordsPerRow(int32_t ny) {
  if (ny < 1) return 1;
  // Rounds up without the sum ny + 79, which could overflow for a very large NY. 80 gives 79 / 80
  // + 1 = 1, 81 gives 2 and 100 gives 2.
  return (ny - 1) / 80 + 1;
}

int32_t MaskRecordCount(const GridDims& dims, std::source_location where) {
  if (dims.nx < 1) return 0;
  // A grid of 10 by 100 takes 10 * 2 = 20 records.
  return CheckedMul(dims.nx, MaskRecordsPerRow(dims.ny), where);
}

std::string CopiedLine(std::string_view line) {
  std::string copy(line.substr(0, kCopiedLineWidth));
  // Pads a short line only; a longer one was already cut to the width by substr.
  copy.resize(kCopiedLineWidth, ' ');
  return copy;
}

void WriteCopiedLine(RecordWriter& writer, std::string_view line) {
  writer.WriteLine(CopiedLine(line));
}

void ReadKnotCodeHeader(RecordReader& reader, GridDims& dims, float& h,
                        bool with_spacing, std::source_location where) {
  int32_t nx = 0;
  int32_t ny = 0;
  if (with_spacing) {
    reader.ReadFree({nx, ny, h}, where);
  } else {
    reader.ReadFree({nx, ny}, where);
  }
  dims.nx = nx;
  dims.ny = ny;
  int32_t nxy = 0;
  // A product beyond 32 bits is stored as 0: 70000 by 70000 would be 4900000000. nx and ny keep
  // the values read, so size checks must multiply them anew in 64 bits rather than rely on nxy.
  dims.nxy = __builtin_mul_overflow(nx, ny, &nxy) ? 0 : nxy;
}

void ReadKnotCodeMask(RecordReader& reader, const GridDims& dims,
                      std::span<int8_t> codes, std::source_location where) {
  ReadMask(reader, dims, codes, where);
}

void ReadKnotCodeMask(RecordReader& reader, const GridDims& dims,
                      std::span<int32_t> codes, std::source_location where) {
  ReadMask(reader, dims, codes, where);
}

void SkipKnotCodeMask(RecordReader& reader, const GridDims& dims,
                      std::source_location where) {
  // Must give the same number of records that ReadMask would consume, or the parameter record
  // after the mask is read from the wrong place.
  const int32_t lines = MaskRecordCount(dims, where);
  for (int32_t n = 0; n < lines; ++n) {
    (void)reader.ReadLineOrThrow(where);
  }
}

ModelParameters ReadModelParameters(RecordReader& reader, int32_t how_many,
                                    std::source_location where) {
  ModelParameters p;
  std::array<float, 4> v{};
  // Clamped so that the span stays inside v and at least one value is asked for. With how_many = 2
  // only DK and DECAY are read, and C0 and DREF come back as 0.
  if (how_many < 1) how_many = 1;
  if (how_many > 4) how_many = 4;
  reader.ReadFree({std::span<float>(v.data(), how_many)}, where);
  p.dk = v[0];
  p.decay = v[1];
  p.c0 = v[2];
  p.dref = v[3];
  return p;
}

ModelCounts ReadModelCounts(RecordReader& reader, int32_t how_many,
                            std::source_location where) {
  ModelCounts counts;
  if (how_many < 1) how_many = 1;
  if (how_many > ModelCounts::kMaxValues) how_many = ModelCounts::kMaxValues;
  // size keeps the clamped number, so WriteModelCounts puts out as many values as were read: a
  // request for 9 reads and later writes 6.
  counts.size = how_many;
  reader.ReadFree({std::span<int32_t>(counts.values.data(), how_many)}, where);
  return counts;
}

BPointRecord ReadBPointRecord(RecordReader& reader, bool with_carried,
                              std::source_location where) {
  BPointRecord r;
  if (with_carried) {
    reader.ReadFree({r.i, r.j, r.value, r.group, r.carried[0], r.carried[1]},
                    where);
  } else {
    reader.ReadFree({r.i, r.j, r.value, r.group}, where);
  }
  return r;
}

PointSourceRecord ReadPointSourceRecord(RecordReader& reader,
                                        std::source_location where) {
  PointSourceRecord r;
  reader.ReadFree({r.i, r.j, r.value, r.type}, where);
  return r;
}

GroupSourceRecord ReadGroupSourceRecord(RecordReader& reader, int32_t how_many,
                                        std::source_location where) {
  GroupSourceRecord r;
  // how_many picks one of three layouts and is rounded up to it: 4 reads six values, 7 reads all
  // nine.
  if (how_many <= 3) {
    reader.ReadFree({r.source_i, r.source_j, r.value}, where);
  } else if (how_many <= 6) {
    reader.ReadFree(
        {r.source_i, r.source_j, r.value, r.group, r.carried[0], r.carried[1]},
        where);
  } else {
    reader.ReadFree({r.source_i, r.source_j, r.value, r.group, r.carried[0],
                     r.carried[1], r.bpoint_i, r.bpoint_j, r.ratio},
                    where);
  }
  return r;
}

void WriteKnotCodeHeader(RecordWriter& writer, const GridDims& dims, float h) {
  writer.Write(kKnotCodeHeaderFormat, {dims.nx, dims.ny, h});
}

void WriteKnotCodeMask(RecordWriter& writer, const GridDims& dims,
                       std::span<const int8_t> codes) {
  WriteMask(writer, dims, codes);
}

void WriteKnotCodeMask(RecordWriter& writer, const GridDims& dims,
                       std::span<const int32_t> codes) {
  WriteMask(writer, dims, codes);
}

void WriteModelParameters(RecordWriter& writer, const ModelParameters& p) {
  writer.Write(kModelParametersFormat, {p.dk, p.decay, p.c0, p.dref});
}

void WriteModelCounts(RecordWriter& writer, const ModelCounts& counts) {
  // size is a public field that a caller may set freely, so it is clamped again here to keep the
  // span inside values.
  int32_t size = counts.size;
  if (size < 0) size = 0;
  if (size > ModelCounts::kMaxValues) size = ModelCounts::kMaxValues;
  writer.Write(kModelCountsFormat,
               {std::span<const int32_t>(counts.values.data(), size)});
}

void WriteBPointRecord(RecordWriter& writer, const BPointRecord& r) {
  writer.Write(kBPointRecordFormat,
               {r.i, r.j, r.value, r.group, r.carried[0], r.carried[1]});
}

void WritePointSourceRecord(RecordWriter& writer, const PointSourceRecord& r) {
  // The type takes the column of the B-point's group, and the two zeros fill the carried values,
  // so ReadBPointRecord can read this record too and would return the type as group.
  writer.Write(kBPointRecordFormat, {r.i, r.j, r.value, r.type, 0.0f, 0.0f});
}

void WriteGroupSourceRecord(RecordWriter& writer, const GroupSourceRecord& r) {
  writer.Write(kGroupSourceRecordFormat,
               {r.source_i, r.source_j, r.value, r.group, r.carried[0],
                r.carried[1], r.bpoint_i, r.bpoint_j, r.ratio});
}

}  // namespace common
