// The LAPACK a benchmark is bound to at run time, for the benchmark scripts
// that pick the reference LAPACK or OpenBLAS through the dynamic loader.
#pragma once

#include <dlfcn.h>

#include <string>

namespace bench {

// The file of the shared library that provides `symbol` (a LAPACK routine
// such as "spbsv_"), as the loader found it; "?" when the loader cannot
// tell. The symbol is looked up rather than taken by address, which in the
// executable would be its own stub.
inline std::string LapackLibrary(const char* symbol) {
  Dl_info info{};
  void* const address = dlsym(RTLD_DEFAULT, symbol);
  if (address == nullptr || dladdr(address, &info) == 0 ||
      info.dli_fname == nullptr) {
    return "?";
  }
  return info.dli_fname;
}

}  // namespace bench
