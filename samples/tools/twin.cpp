// sample_twin: makes the measured B-point values of a concentration file a
// twin experiment. Run in a working directory after a complete concentration
// run with the source-load cycle, it takes the run's unit-load fields
// (REZUL1.AUX), the field of the known loads (REZUL0.AUX) and, for every
// group, the input its unit-load field stands for, and writes into the
// concentration file the B-point values that the given group loads produce:
//
//   value(L) = sum over g of (load(g) / input(g)) * (C_g(L) - C0)
//              + (C_known(L) - C0)
//
// with C_g(L) the unit-load field of group g at B-point L. The input of group
// g's field is LOADFIT's own: the decomposition is run once per group, in a
// scratch directory, on B-point values made of that field alone (plus the
// known field), so that it finds the coefficient 1 for g and 0 for the
// others and writes the input as the total of IZLAZ.AUX.
//
// Usage: sample_twin FILE.CON LOAD1 ... LOADn   (loads in kg/day)
// Prints each group's input and how many B-point values changed.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/batch_files.h"
#include "common/concentration_field.h"
#include "common/knot_code_grid.h"
#include "common/records.h"
#include "common/run_time_error.h"
#include "platform/platform.h"

namespace {

namespace fs = std::filesystem;

struct Basin {
  common::GridDims dims;
  float h = 0;
  common::ModelParameters parameters;
  std::vector<common::BPointRecord> bpoints;
  std::vector<std::string> lines;  // ZATON.BAU as it stands
  size_t first_bpoint_line = 0;
};

Basin ReadBaseCopy() {
  Basin basin;
  auto file = common::RecordReader::Open("ZATON.BAU");
  common::ReadKnotCodeHeader(file, basin.dims, basin.h);
  common::SkipKnotCodeMask(file, basin.dims);
  basin.parameters = common::ReadModelParameters(file);
  const common::ModelCounts counts = common::ReadModelCounts(file, 2);
  basin.first_bpoint_line = file.RecordNumber();
  for (int32_t k = 0; k < counts.values[0]; ++k) {
    basin.bpoints.push_back(common::ReadBPointRecord(file));
  }
  file.Rewind();
  std::string line;
  while (file.ReadLine(line)) basin.lines.push_back(line);
  return basin;
}

std::vector<float> ReadBlock(common::RecordReader& file,
                             const common::GridDims& dims) {
  std::vector<float> field(static_cast<size_t>(dims.nxy));
  common::ConcentrationHeader header;
  if (common::TryReadConcentrationBlock(file, dims, common::HeaderValues::kFour,
                                        header,
                                        field) != common::ReadStatus::kOk) {
    throw std::runtime_error(file.name() + " holds too few fields");
  }
  return field;
}

float At(const std::vector<float>& field, const common::GridDims& dims,
         const common::BPointRecord& b) {
  return field[static_cast<size_t>(common::KnotIndex(dims, b.i, b.j) - 1)];
}

// ZATON.BAU with other B-point values, in a scratch directory that holds the
// files the decomposition reads and LOADFIT; returns the total of IZLAZ.AUX.
float RunDecomposition(const Basin& basin, const std::vector<double>& values,
                       const fs::path& scratch) {
  fs::remove_all(scratch);
  fs::create_directory(scratch);
  for (const fs::directory_entry& entry : fs::directory_iterator(".")) {
    const std::string name = entry.path().filename().string();
    const bool report = name == "INFORM5.AUX" || name == "IZLAZ.AUX" ||
                        name == "TEZINE.AUX" || name == "OPERAT.AUX";
    if (entry.is_regular_file() && name.ends_with(".AUX") && !report) {
      fs::copy_file(entry.path(), scratch / name);
    }
  }
  fs::create_symlink(fs::absolute("LOADFIT"), scratch / "LOADFIT");
  {
    auto out =
        common::RecordWriter::CreateNew((scratch / "ZATON.BAU").string());
    for (size_t k = 0; k < basin.lines.size(); ++k) {
      const size_t n = k - basin.first_bpoint_line;
      if (k >= basin.first_bpoint_line && n < basin.bpoints.size()) {
        common::BPointRecord b = basin.bpoints[n];
        b.value = static_cast<float>(values[n]);
        common::WriteBPointRecord(out, b);
      } else {
        out.WriteLine(basin.lines[k]);
      }
    }
    out.Close();
  }
  const fs::path home = fs::current_path();
  fs::current_path(scratch);
  platform::RunProgram("LOADFIT", "");
  auto izlaz = common::RecordReader::Open("IZLAZ.AUX");
  float total = 0;
  while (!izlaz.AtEnd()) izlaz.ReadFree({total});
  fs::current_path(home);
  fs::remove_all(scratch);
  return total;
}

// Four significant digits, without an exponent.
std::string Value(double value) {
  const int magnitude =
      value == 0.0 ? 0
                   : static_cast<int>(std::floor(std::log10(std::abs(value))));
  const int decimals = std::clamp(3 - magnitude, 0, 9);
  std::string text = common::FormatFixed(value, 24, decimals, false);
  text = text.substr(text.find_first_not_of(' '));
  if (text.starts_with(".")) text = "0" + text;
  if (text.starts_with("-.")) text = "-0" + text.substr(1);
  return text;
}

int Run(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "Usage: sample_twin FILE.CON LOAD1 ... LOADn\n";
    return 2;
  }
  const std::string con = argv[1];
  std::vector<double> loads;
  for (int k = 2; k < argc; ++k) loads.push_back(std::stod(argv[k]));
  const size_t ng = loads.size();

  const Basin basin = ReadBaseCopy();
  const common::GridDims& dims = basin.dims;
  const float c0 = basin.parameters.c0;
  auto known_file = common::RecordReader::Open("REZUL0.AUX");
  const std::vector<float> known = ReadBlock(known_file, dims);
  auto unit_file = common::RecordReader::Open("REZUL1.AUX");
  std::vector<std::vector<float>> unit;
  for (size_t g = 0; g < ng; ++g) unit.push_back(ReadBlock(unit_file, dims));

  const size_t nb = basin.bpoints.size();
  std::vector<double> values(nb, 0.0);
  for (size_t g = 0; g < ng; ++g) {
    std::vector<double> alone(nb);
    for (size_t l = 0; l < nb; ++l) {
      const common::BPointRecord& b = basin.bpoints[l];
      alone[l] = (At(unit[g], dims, b) - c0) + (At(known, dims, b) - c0);
    }
    const float input = RunDecomposition(basin, alone, "twin.scratch");
    std::cout << "group " << g + 1 << ": the unit-load field stands for "
              << common::FormatExponent(input, 14, 6, true) << " kg/day\n";
    for (size_t l = 0; l < nb; ++l) {
      values[l] +=
          loads[g] / input * (At(unit[g], dims, basin.bpoints[l]) - c0);
    }
  }
  for (size_t l = 0; l < nb; ++l) {
    values[l] += At(known, dims, basin.bpoints[l]) - c0;
  }

  // The B records of the concentration file, in the order of ZATON.BAU.
  auto file = common::RecordReader::Open(con);
  std::vector<std::string> lines;
  std::string line;
  while (file.ReadLine(line)) lines.push_back(line);
  size_t next = 0;
  int changed = 0;
  for (std::string& text : lines) {
    if (!text.starts_with("B,")) continue;
    if (next == nb) throw std::runtime_error(con + " has more B records");
    const common::BPointRecord& b = basin.bpoints[next];
    const std::string record =
        "B, " + std::to_string(b.i) + ", " + std::to_string(b.j) + ", " +
        Value(values[next]) + ", " + std::to_string(b.group);
    if (record != text) ++changed;
    text = record;
    ++next;
  }
  if (next != nb) throw std::runtime_error(con + " has fewer B records");
  auto out = common::RecordWriter::CreateOrReplace(con);
  for (const std::string& text : lines) out.WriteLine(text);
  out.Close();
  std::cout << "B-point values changed: " << changed << "\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return common::RunProgramFrame({}, [&] { return Run(argc, argv); });
  } catch (const std::exception& error) {
    std::cerr << "sample_twin: " << error.what() << "\n";
    return 1;
  }
}
