# Sourced by every bench/*.sh: where the benchmarks build, and how.
#
# The build folders lie outside the source folder, so that the benchmarks
# run on a read-only checkout: BUILD_DIR, by default a folder of this
# checkout's own under $TMPDIR (or /tmp), holds one folder a preset
# ($BUILD_DIR/host, $BUILD_DIR/windows), and the Windows build takes its
# host tools from $BUILD_DIR/host. The Wine prefixes the runs make live in
# the Windows build folder, as the tests' do in theirs.
#
#   bench_build PRESET TARGET...   configures the preset's folder and builds
#                                  the targets there (BENCH_JOBS jobs, 4 by
#                                  default)
# After sourcing, the current folder is the source folder, $root.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD_DIR=${BUILD_DIR:-${TMPDIR:-/tmp}/qe-bench$(printf '%s' "$root" | tr / -)}
cd "$root"

bench_build() {
  local preset=$1
  shift
  local options=()
  [ "$preset" = host ] || options=(-DQE_HOST_TOOLS_DIR="$BUILD_DIR/host")
  cmake --preset "$preset" -B "$BUILD_DIR/$preset" "${options[@]}" >/dev/null
  cmake --build "$BUILD_DIR/$preset" -j"${BENCH_JOBS:-4}" --target "$@"
}
