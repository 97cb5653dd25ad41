// Checked arrays and checked 32-bit integer arithmetic for the stages that
// check bounds and overflow; a violation is a RunTimeError.
#pragma once

#include <array>
#include <cstdint>
#include <source_location>
#include <span>
#include <string>

#include "common/grid.h"
#include "common/run_time_error.h"

namespace common {

[[noreturn]] void ThrowIndexOutOfBounds(const char* array_name, int64_t index,
                                        std::source_location where);
[[noreturn]] void ThrowIntegerOverflow(const char* operation,
                                       std::source_location where);

// a + b, a - b, a * b; overflow: RunTimeError kIntegerOverflow.
inline int32_t CheckedAdd(
    int32_t a, int32_t b,
    std::source_location where = std::source_location::current()) {
  int32_t r;
  if (__builtin_add_overflow(a, b, &r)) ThrowIntegerOverflow("+", where);
  return r;
}
inline int32_t CheckedSub(
    int32_t a, int32_t b,
    std::source_location where = std::source_location::current()) {
  int32_t r;
  if (__builtin_sub_overflow(a, b, &r)) ThrowIntegerOverflow("-", where);
  return r;
}
inline int32_t CheckedMul(
    int32_t a, int32_t b,
    std::source_location where = std::source_location::current()) {
  int32_t r;
  if (__builtin_mul_overflow(a, b, &r)) ThrowIntegerOverflow("*", where);
  return r;
}

// KnotIndex and FieldIndex with every difference, product and sum checked: a
// knot far off the grid, as a damaged record may name, is a run-time error
// instead of an index that lands on another knot.
inline int32_t CheckedKnotIndex(
    const GridDims& g, int32_t i, int32_t j,
    std::source_location where = std::source_location::current()) {
  return CheckedAdd(CheckedMul(CheckedSub(i, 1, where), g.ny, where), j, where);
}
inline int32_t CheckedFieldIndex(
    const GridDims& g, int32_t k, int32_t i, int32_t j,
    std::source_location where = std::source_location::current()) {
  return CheckedAdd(CheckedMul(CheckedSub(k, 1, where), g.nxy, where),
                    CheckedKnotIndex(g, i, j, where), where);
}

// KnotIndex of a knot (I, J) that an input record names and that must lie on
// the grid: a knot off it is a RunTimeError kIndexOutOfBounds "NAME(I,J)",
// never an index into another row or past the arrays.
int32_t OnGridKnotIndex(
    const GridDims& g, int32_t i, int32_t j, const char* name,
    std::source_location where = std::source_location::current());

// A 1-based array of N elements whose index is checked on every access:
//   CheckedArray<float, 5000> depth("H");  depth(i) = 1.0f;
template <class T, int32_t N>
class CheckedArray {
 public:
  explicit CheckedArray(const char* name) : name_(name) { data_.fill(T{}); }
  T& operator()(int32_t i,
                std::source_location where = std::source_location::current()) {
    if (i < 1 || i > N) ThrowIndexOutOfBounds(name_, i, where);
    return data_[i - 1];
  }
  const T& operator()(int32_t i, std::source_location where =
                                     std::source_location::current()) const {
    if (i < 1 || i > N) ThrowIndexOutOfBounds(name_, i, where);
    return data_[i - 1];
  }
  static constexpr int32_t size() { return N; }
  T* data() { return data_.data(); }
  const T* data() const { return data_.data(); }
  void Fill(const T& v) { data_.fill(v); }

 private:
  const char* name_;
  std::array<T, N> data_;
};

// A 1-based view of storage held elsewhere, its index checked on every
// access (T const for a read-only view):
//   CheckedSpan<double> r(values, "R");  r(1) = 0.0;
template <class T>
class CheckedSpan {
 public:
  CheckedSpan(std::span<T> data, const char* name) : data_(data), name_(name) {}
  T& operator()(int32_t i, std::source_location where =
                               std::source_location::current()) const {
    if (i < 1 || static_cast<size_t>(i) > data_.size()) {
      ThrowIndexOutOfBounds(name_, i, where);
    }
    return data_[static_cast<size_t>(i) - 1];
  }

 private:
  std::span<T> data_;
  const char* name_;
};

}  // namespace common
