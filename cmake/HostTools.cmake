# The host programs that the Windows build runs (target qe_host_tools of
# the host build): mkpackage (the demo package), make_pictures (the setup
# program's pictures), skingen (the skins), and tomedb, zatool and
# gallerycheck (the check over the picture sheets) for the tests and
# scripts; the fuzz build takes its skin seeds from the same host build.
# They come from a host build of this same tree in QE_HOST_TOOLS_DIR, which
# the presets set to the host preset's own folder: scripts/test.sh builds
# them there first, so the Windows build finds them made and builds nothing
# twice. Run alone, the Windows build configures that folder with the host
# preset's settings and builds the tools there itself (with
# CMAKE_BUILD_PARALLEL_LEVEL jobs, when set): the tools then are the host
# preset's, whichever build made them first.
set(QE_HOST_TOOLS_DIR ${CMAKE_BINARY_DIR}/host-tools CACHE PATH "Host build of this tree that provides the build-time tools")
set(QE_HOST_MKPACKAGE ${QE_HOST_TOOLS_DIR}/tools/mkpackage/mkpackage)
set(QE_HOST_MAKE_PICTURES ${QE_HOST_TOOLS_DIR}/tools/pictures/make_pictures)
set(QE_HOST_GALLERYCHECK ${QE_HOST_TOOLS_DIR}/tools/gallery/gallerycheck)

# Always run: the host build itself knows what is out of date. One build of
# that folder at a time: the Windows, sanitizer and fuzz builds, run side by
# side, each come here.
add_custom_target(host_tools
  COMMAND ${CMAKE_COMMAND} -E make_directory ${QE_HOST_TOOLS_DIR}
  COMMAND flock ${QE_HOST_TOOLS_DIR}/.qe-host-tools.lock sh -c "{ [ -f \"$1/CMakeCache.txt\" ] || env -u CC -u CXX \"$2\" -S \"$3\" -B \"$1\" --preset host >/dev/null; } && \"$2\" --build \"$1\" --target qe_host_tools"
          build ${QE_HOST_TOOLS_DIR} ${CMAKE_COMMAND} ${CMAKE_SOURCE_DIR}
  BYPRODUCTS ${QE_HOST_MKPACKAGE} ${QE_HOST_MAKE_PICTURES} ${QE_HOST_TOOLS_DIR}/tools/tomedb/tomedb
             ${QE_HOST_TOOLS_DIR}/tools/zatool/zatool ${QE_HOST_GALLERYCHECK}
  COMMENT "Checking the host tools (mkpackage, make_pictures, skingen, tomedb, zatool, gallerycheck)"
  VERBATIM)
