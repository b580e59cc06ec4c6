# libpng as the imported target qe_png.
#
# The host takes Debian's libpng-dev. The Windows build takes libpng built
# for mingw-w64 from Debian's source package, which scripts/setup.sh
# fetches into the dependency cache; the first configure builds it there,
# once, beside the source, and every build folder of every clone reuses
# it, as cmake/Jpeg.cmake does for libjpeg-turbo. Nothing of it lives in
# the repository or in a build folder.
if(NOT WIN32)
  find_package(PNG REQUIRED)
  add_library(qe_png INTERFACE IMPORTED)
  target_link_libraries(qe_png INTERFACE PNG::PNG)
  return()
endif()

# QE_DEPS_CACHE: the dependency cache, as cmake/Jpeg.cmake (included
# first) found it.
set(png_source ${QE_DEPS_CACHE}/libpng-src)
set(png_prefix ${QE_DEPS_CACHE}/libpng-mingw64)

if(NOT EXISTS ${png_prefix}/lib/libpng.a)
  if(NOT EXISTS ${png_source}/CMakeLists.txt)
    message(FATAL_ERROR "libpng's source is missing from ${png_source}: run scripts/setup.sh")
  endif()
  message(STATUS "Building libpng for Windows into ${png_prefix}")
  set(png_build ${QE_DEPS_CACHE}/libpng-mingw64-build)
  file(REMOVE_RECURSE ${png_build})
  # The static library alone, over the cross zlib (libz-mingw-w64-dev).
  execute_process(
    COMMAND ${CMAKE_COMMAND} -G ${CMAKE_GENERATOR} -S ${png_source} -B ${png_build}
            -DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE} -DCMAKE_CROSSCOMPILING_EMULATOR=
            -DCMAKE_BUILD_TYPE=Release -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF
            -Dld-version-script=OFF
    RESULT_VARIABLE failed OUTPUT_QUIET)
  if(NOT failed)
    execute_process(COMMAND ${CMAKE_COMMAND} --build ${png_build} --target png_static
                    RESULT_VARIABLE failed OUTPUT_QUIET)
  endif()
  if(failed)
    message(FATAL_ERROR "libpng did not build in ${png_build}")
  endif()
  file(MAKE_DIRECTORY ${png_prefix}/include ${png_prefix}/lib)
  file(COPY ${png_source}/png.h ${png_source}/pngconf.h ${png_build}/pnglibconf.h DESTINATION ${png_prefix}/include)
  file(COPY_FILE ${png_build}/libpng16.a ${png_prefix}/lib/libpng.a)
  file(REMOVE_RECURSE ${png_build})
endif()

# ZLIB::ZLIB is the static cross zlib the top level finds.
add_library(qe_png STATIC IMPORTED)
set_target_properties(qe_png PROPERTIES IMPORTED_LOCATION ${png_prefix}/lib/libpng.a
                                        INTERFACE_INCLUDE_DIRECTORIES ${png_prefix}/include
                                        INTERFACE_LINK_LIBRARIES ZLIB::ZLIB)
