#!/usr/bin/env bash
# Installs, with apt-get, only the packages that are missing. Idempotent and
# quick when everything is already there.
set -euo pipefail

PACKAGES=(
  cmake ninja-build ccache g++ clang libclang-rt-14-dev lld
  g++-mingw-w64-x86-64-posix libz-mingw-w64-dev
  wine wine64 xvfb xauth libxtst6 fonts-wine fonts-liberation fonts-dejavu-core fonts-wqy-microhei locales
  zlib1g-dev libpng-dev libjpeg62-turbo-dev nettle-dev libgcrypt20-dev dpkg-dev python3-pil googletest libgtest-dev libbenchmark-dev
  zip unzip p7zip-full sqlite3 libsqlite3-dev openssl python3 imagemagick
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

# On a fresh machine another package manager (the unattended upgrades, a
# first boot's own set-up) may hold the package database for minutes: both
# steps wait for it rather than fail. apt-get's lock timeout covers the
# package database; the package lists' lock, which an update takes, it does
# not wait for, so the update is asked again while that lock is held.
LOCK_WAIT=600
apt_update() {
  local deadline=$((SECONDS + LOCK_WAIT)) log
  log=$(mktemp)
  until $SUDO apt-get -o DPkg::Lock::Timeout=$LOCK_WAIT update -qq 2>"$log"; do
    if ! grep -q 'Could not get lock' "$log" || [ $SECONDS -ge $deadline ]; then
      cat "$log" >&2
      rm -f "$log"
      return 1
    fi
    echo "setup: the package lists are locked by another package manager; waiting"
    sleep 5
  done
  rm -f "$log"
}

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  apt_update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get -o DPkg::Lock::Timeout=$LOCK_WAIT install -y -qq \
    --no-install-recommends "${missing[@]}"
fi

# The cross compiler links with lld (four times faster on the test programs)
# when -fuse-ld=lld finds lld under its own linker's name with ".lld"
# appended: the only place it looks.
if [ -x /usr/bin/ld.lld ] && [ ! -e /usr/bin/x86_64-w64-mingw32-ld.lld ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO ln -s ld.lld /usr/bin/x86_64-w64-mingw32-ld.lld
fi

# The sources of libjpeg-turbo and libpng for the Windows build
# (cmake/Jpeg.cmake and cmake/Png.cmake build each once): Debian's source
# packages, fetched through a source entry given to this call alone, into
# the dependency cache outside the build folders.
DEPS_CACHE=${QE_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/qe-deps}
# fetch_source PACKAGE DIRECTORY: the source package PACKAGE unpacked as
# $DEPS_CACHE/DIRECTORY, unless its CMakeLists.txt is there already.
fetch_source() {
  local package=$1 target="$DEPS_CACHE/$2" fetch
  [ -f "$target/CMakeLists.txt" ] && return 0
  echo "setup: fetching $package's source into $DEPS_CACHE"
  fetch=$(mktemp -d)
  mkdir -p "$fetch/lists/partial" "$fetch/parts" "$fetch/cache/archives/partial" "$fetch/src" "$DEPS_CACHE"
  echo "deb-src http://deb.debian.org/debian bookworm main" >"$fetch/sources.list"
  local apt_source=(-o Dir::Etc::SourceList="$fetch/sources.list" -o Dir::Etc::SourceParts="$fetch/parts"
    -o Dir::State::Lists="$fetch/lists" -o Dir::Cache="$fetch/cache" -o APT::Sandbox::User="$(id -un)" -qq)
  apt-get "${apt_source[@]}" update
  (cd "$fetch/src" && apt-get "${apt_source[@]}" source "$package" >/dev/null 2>&1)
  rm -rf "$target"
  mv "$(find "$fetch/src" -mindepth 2 -maxdepth 2 -name CMakeLists.txt -printf '%h\n' | head -n1)" "$target"
  rm -rf "$fetch"
}
fetch_source libjpeg-turbo libjpeg-turbo-src
fetch_source libpng1.6 libpng-src
