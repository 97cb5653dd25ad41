# Shell functions of the benchmark scripts that compare a solver with LAPACK:
# the packages they need and one run of a benchmark per LAPACK. Sourced, not
# run.
#
# A benchmark links liblapack.so.3 as a shared library and answers --lapack
# with the file it is bound to; the dynamic loader's path picks the reference
# LAPACK or OpenBLAS for each run.

# Installs liblapack-dev, libopenblas0-pthread and libbenchmark-dev when
# missing.
install_bench_packages() {
  local need=() p
  for p in liblapack-dev libopenblas0-pthread libbenchmark-dev; do
    dpkg -s "$p" >/dev/null 2>&1 || need+=("$p")
  done
  if ((${#need[@]})); then
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -q
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${need[@]}"
  fi
}

# library_dir PACKAGE FILE: the directory of the shared library FILE
# (liblapack.so.3, libblas.so.3) that PACKAGE installs.
library_dir() {
  local path
  path=$(dpkg -L "$1" | grep "/$2\$" | head -1)
  [[ -n $path ]] || { echo "$0: $1 holds no $2" >&2; exit 1; }
  dirname "$path"
}

# The loader paths of the two libraries; fail when a package lacks its file.
reference_lapack_path() {
  local lapack blas
  lapack=$(library_dir liblapack3 liblapack.so.3) || return 1
  blas=$(library_dir libblas3 libblas.so.3) || return 1
  echo "$lapack:$blas"
}
openblas_lapack_path() { library_dir libopenblas0-pthread liblapack.so.3; }

# run_with_lapack BENCHMARK NAME LIBRARY-PATH CSV ARGS...: one run of the
# benchmark with the LAPACK found along LIBRARY-PATH, single-threaded, five
# repetitions, the aggregates written to CSV; stops when the benchmark is
# bound to another library.
run_with_lapack() {
  local bench=$1 name=$2 path=$3 csv=$4
  shift 4
  local lapack
  lapack=$(LD_LIBRARY_PATH=$path "$bench" --lapack)
  if [[ $lapack != "${path%%:*}"/* ]]; then
    echo "$0: $name run bound to $lapack, not to ${path%%:*}" >&2
    exit 1
  fi
  echo
  echo "== $name: $lapack"
  LD_LIBRARY_PATH=$path OPENBLAS_NUM_THREADS=1 OMP_NUM_THREADS=1 \
    "$bench" --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true \
    --benchmark_out="$csv" --benchmark_out_format=csv "$@"
}
