# libjpeg (the version 62 interface) as the imported target qe_jpeg.
#
# The host takes Debian's libjpeg62-turbo-dev. The Windows build takes
# libjpeg-turbo built for mingw-w64 from Debian's source package, which
# scripts/setup.sh fetches into the dependency cache; the first configure
# builds it there, once, beside the source, and every build folder of
# every clone reuses it, as the compiler cache is reused. Nothing of it
# lives in the repository or in a build folder.
if(NOT WIN32)
  find_package(JPEG REQUIRED)
  add_library(qe_jpeg INTERFACE IMPORTED)
  target_link_libraries(qe_jpeg INTERFACE JPEG::JPEG)
  return()
endif()

if(DEFINED ENV{QE_DEPS_CACHE})
  set(QE_DEPS_CACHE $ENV{QE_DEPS_CACHE})
elseif(DEFINED ENV{XDG_CACHE_HOME})
  set(QE_DEPS_CACHE $ENV{XDG_CACHE_HOME}/qe-deps)
else()
  set(QE_DEPS_CACHE $ENV{HOME}/.cache/qe-deps)
endif()
set(jpeg_source ${QE_DEPS_CACHE}/libjpeg-turbo-src)
set(jpeg_prefix ${QE_DEPS_CACHE}/libjpeg-turbo-mingw64)

if(NOT EXISTS ${jpeg_prefix}/lib/libjpeg.a)
  if(NOT EXISTS ${jpeg_source}/CMakeLists.txt)
    message(FATAL_ERROR "libjpeg-turbo's source is missing from ${jpeg_source}: run scripts/setup.sh")
  endif()
  message(STATUS "Building libjpeg-turbo for Windows into ${jpeg_prefix}")
  set(jpeg_build ${QE_DEPS_CACHE}/libjpeg-turbo-mingw64-build)
  file(REMOVE_RECURSE ${jpeg_build})
  # The codec in C only (no SIMD assembler), the static library alone.
  execute_process(
    COMMAND ${CMAKE_COMMAND} -G ${CMAKE_GENERATOR} -S ${jpeg_source} -B ${jpeg_build}
            -DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE} -DCMAKE_CROSSCOMPILING_EMULATOR=
            -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=${jpeg_prefix} -DENABLE_SHARED=OFF -DWITH_SIMD=OFF
            -DWITH_TURBOJPEG=OFF
    RESULT_VARIABLE failed OUTPUT_QUIET)
  if(NOT failed)
    execute_process(COMMAND ${CMAKE_COMMAND} --build ${jpeg_build} --target jpeg-static
                    RESULT_VARIABLE failed OUTPUT_QUIET)
  endif()
  if(failed)
    message(FATAL_ERROR "libjpeg-turbo did not build in ${jpeg_build}")
  endif()
  file(MAKE_DIRECTORY ${jpeg_prefix}/include ${jpeg_prefix}/lib)
  file(COPY ${jpeg_source}/jpeglib.h ${jpeg_source}/jmorecfg.h ${jpeg_source}/jerror.h ${jpeg_build}/jconfig.h
       DESTINATION ${jpeg_prefix}/include)
  file(COPY ${jpeg_build}/libjpeg.a DESTINATION ${jpeg_prefix}/lib)
  file(REMOVE_RECURSE ${jpeg_build})
endif()

add_library(qe_jpeg STATIC IMPORTED)
set_target_properties(qe_jpeg PROPERTIES IMPORTED_LOCATION ${jpeg_prefix}/lib/libjpeg.a
                                         INTERFACE_INCLUDE_DIRECTORIES ${jpeg_prefix}/include)
