#!/bin/sh
# Compiler launcher: ccache, with paths under the source folder rewritten and
# the build folder left out of the hash, so that a fresh clone elsewhere on
# the same machine reuses the cache.
#
# A precompiled header is the exception: the compiled header records the
# absolute paths of the headers it read, and one made in another checkout
# would make every header of this one seem new to #pragma once (each type
# then defined twice). Its compile keeps the absolute paths in the hash.
#
# Depend mode: ccache hashes the headers the compiler reports having read
# (the -MD file every compile writes for ninja) instead of running the
# preprocessor first to find them. A miss, all there is in a fresh cache,
# then costs little more than the compile itself, where running the
# preprocessor first added 1.1-1.5 s to each unity source.
#
# A header changed while a compile that reads it runs must not be cached:
# the object was made from the old text, and the result would be stored
# under the new one and served to every later build of it. ccache's check of
# the headers' times stays on for that (no include_file_mtime or
# include_file_ctime sloppiness): such a compile is simply not remembered.
#
# Usage: ccache-launch.sh SOURCE_DIR COMPILER ARGS...
src=$1
shift
CCACHE_SLOPPINESS=pch_defines,time_macros
CCACHE_DEPEND=1
export CCACHE_SLOPPINESS CCACHE_DEPEND
case " $* " in
  *cmake_pch.hxx.gch* | *cmake_pch.hxx.pch*) exec ccache "$@" ;;
esac
CCACHE_BASEDIR=$src CCACHE_NOHASHDIR=1 exec ccache "$@"
