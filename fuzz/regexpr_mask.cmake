# The editors' mask pattern compiler and automaton, and the standard mask.
qe_add_fuzzer(regexpr_mask_fuzz SOURCES ${CMAKE_CURRENT_LIST_DIR}/regexpr_mask_fuzz.cpp LIBS editors_core)
add_executable(regexpr_mask_seeds ${CMAKE_CURRENT_LIST_DIR}/regexpr_mask_seeds.cpp)
target_link_libraries(regexpr_mask_seeds PRIVATE platform)
