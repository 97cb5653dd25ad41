// Grid dimensions and the index functions shared by every computing stage.
#pragma once

#include <array>
#include <cstdint>
#include <utility>

namespace common {

// The largest NX*NY that every computing stage holds.
inline constexpr int32_t MaxKnots = 5000;
// The most records read from a list file (OPIER.AUX, a basin file, SADA.AUX).
inline constexpr int32_t MaxListRecords = 1000;

struct GridDims {
  int32_t nx = 0;
  int32_t ny = 0;
  int32_t nxy = 0;  // nx * ny
};

// Linear 1-based index (I-1)*NY + J of knot (I, J).
inline int32_t KnotIndex(const GridDims& g, int32_t i, int32_t j) {
  return (i - 1) * g.ny + j;
}
// Knot (I, J) of field k in a stack of whole-grid fields.
inline int32_t FieldIndex(const GridDims& g, int32_t k, int32_t i, int32_t j) {
  return (k - 1) * g.nxy + KnotIndex(g, i, j);
}
// Element (J, K) of a column-major matrix with leading dimension N.
inline int32_t MatrixIndex(int32_t n, int32_t j, int32_t k) {
  return (k - 1) * n + j;
}
// True when (I, J) lies on the grid.
inline bool OnGrid(const GridDims& g, int32_t i, int32_t j) {
  return i >= 1 && i <= g.nx && j >= 1 && j <= g.ny;
}

// The 4-neighbours in the order they are tried: (I-1,J), (I,J-1), (I,J+1),
// (I+1,J), as (DI, DJ) offsets.
inline constexpr std::array<std::pair<int32_t, int32_t>, 4> Neighbours4 = {
    {{-1, 0}, {0, -1}, {0, 1}, {1, 0}}};
// The 3x3 block around a knot, row by row, without the centre.
inline constexpr std::array<std::pair<int32_t, int32_t>, 8> Neighbours8 = {
    {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 1}, {1, -1}, {1, 0}, {1, 1}}};

}  // namespace common
