# Compile time. <windows.h> and the windowed framework layer's headers are
# most of what every windowed source file parses, and GoogleTest's header
# most of what a test file parses: they are compiled once per target as a
# precompiled header. Every target builds as a unity build, a few sources
# per compiler run (CMAKE_UNITY_BUILD in the presets); a source whose private
# names clash with a neighbour's is marked SKIP_UNITY_BUILD_INCLUSION where
# its target is defined.

# qe_windowed_library(TARGET): a library over the windowed framework layer.
# Its unity sources take up to 16 files, twice CMake's default: every
# compiler run of such a library parses the framework's and the controls'
# headers and compiles, at -O2, each inline function and template its files
# use, so that two runs of 8 files took 72 s of processor time where one of
# 16 took 50.
function(qe_windowed_library target)
  if(NOT WIN32)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
  if(target STREQUAL "platform_ui")
    target_precompile_headers(${target} PRIVATE <windows.h> [["platform/ui/Controls.h"]]
      [["platform/ui/Forms.h"]] [["platform/ui/Graphics.h"]] <functional> <memory> <string> <vector>)
  else()
    target_precompile_headers(${target} REUSE_FROM platform_ui)
  endif()
endfunction()

# qe_share_windowed_header(TARGETS): each Windows program or library among
# TARGETS that links the windowed layer and has no precompiled header
# reuses the windowed layer's, and so compiles with its optimisation (a
# precompiled header serves only compiles with its options). Each of their
# sources parsed <windows.h> and the framework's headers itself: the setup
# program's entry took 5 s a compile.
function(qe_share_windowed_header targets)
  if(NOT WIN32)
    return()
  endif()
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY)$" OR target MATCHES "^(platform_ui|qe_test_pch.*)$")
      continue()
    endif()
    get_target_property(imported ${target} IMPORTED)
    get_target_property(own ${target} PRECOMPILE_HEADERS)
    get_target_property(shared ${target} PRECOMPILE_HEADERS_REUSE_FROM)
    qe_links_windowed(${target} windowed)
    if(NOT imported AND NOT own AND NOT shared AND windowed)
      target_precompile_headers(${target} REUSE_FROM platform_ui)
    endif()
  endforeach()
endfunction()

# qe_program_resources(TARGET SCRIPT [DEPENDS TARGET...]): the resource script
# SCRIPT goes into every program that links TARGET (a resource in a static
# library would never be pulled in). It is compiled once, into the object
# library TARGET_rc (after the DEPENDS targets that make what it names),
# whose object every such program links: as a source of each program, and
# of each library on the way, one script took up to 70 compiler runs.
function(qe_program_resources target script)
  cmake_parse_arguments(R "" "" "DEPENDS" ${ARGN})
  add_library(${target}_rc OBJECT ${script})
  if(R_DEPENDS)
    add_dependencies(${target}_rc ${R_DEPENDS})
  endif()
  target_link_libraries(${target} INTERFACE $<TARGET_OBJECTS:${target}_rc>)
endfunction()

# qe_test_optimisation(TARGET): test programs, and the headers precompiled
# for them, compile without optimisation: their long test functions compile
# in half the time of -O2 (and of the sanitizer build's -O1), while the code
# they test keeps the preset's optimisation and sets the tests' speed.
function(qe_test_optimisation target)
  target_compile_options(${target} PRIVATE $<$<CONFIG:Release,RelWithDebInfo,Debug>:-O0>)
endfunction()

# qe_linked_targets(TARGET OUT): OUT lists TARGET and every target it
# links, itself or through the libraries it links.
function(qe_linked_targets target out)
  set(seen "")
  set(pending ${target})
  while(pending)
    list(POP_FRONT pending current)
    if(current IN_LIST seen OR NOT TARGET ${current})
      continue()
    endif()
    list(APPEND seen ${current})
    foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(libs ${current} ${property})
      if(libs)
        list(APPEND pending ${libs})
      endif()
    endforeach()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# qe_links_windowed(TARGET OUT): OUT is true when TARGET links the windowed
# framework layer, itself or through the libraries it links.
function(qe_links_windowed target out)
  qe_linked_targets(${target} linked)
  if("platform_ui" IN_LIST linked)
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

# qe_precompile_test(TARGET): GoogleTest's header for a test program (in
# every build), and on Windows the windowed layer's headers too for one that
# links it, directly or through a control library: most of what such a test
# file parses. Every test program of a build reuses one of two headers
# compiled once (qe_test_pch, qe_test_pch_ui), rather than compiling its
# own: they would all be the same.
function(qe_precompile_test target)
  set(windowed FALSE)
  if(WIN32)
    qe_links_windowed(${target} windowed)
  endif()
  if(windowed)
    set(pch qe_test_pch_ui)
  else()
    set(pch qe_test_pch)
  endif()
  if(NOT TARGET ${pch})
    set(stub ${CMAKE_BINARY_DIR}/${pch}.cpp)
    if(NOT EXISTS ${stub})
      file(WRITE ${stub} "// The test programs' precompiled header is made with this empty source.\n")
    endif()
    add_library(${pch} OBJECT ${stub})
    qe_test_optimisation(${pch})
    target_link_libraries(${pch} PRIVATE GTest::gtest)
    if(pch STREQUAL "qe_test_pch_ui")
      target_link_libraries(${pch} PRIVATE platform_ui)
      target_precompile_headers(${pch} PRIVATE <windows.h> [["platform/ui/Controls.h"]] [["platform/ui/Forms.h"]]
        [["platform/ui/Graphics.h"]] <gtest/gtest.h>)
    else()
      target_precompile_headers(${pch} PRIVATE <gtest/gtest.h> <functional> <memory> <string> <vector>)
    endif()
  endif()
  target_precompile_headers(${target} REUSE_FROM ${pch})
endfunction()
