# The editors' mask pattern compiler and automaton, and the standard mask.
qe_add_fuzzer(edit_mask_fuzz SOURCES ${CMAKE_CURRENT_LIST_DIR}/edit_mask_fuzz.cpp LIBS editors_core)
add_executable(edit_mask_seeds ${CMAKE_CURRENT_LIST_DIR}/edit_mask_seeds.cpp)
target_link_libraries(edit_mask_seeds PRIVATE platform)
