# The mask edit modes, typed into through a single-line edit.
qe_add_fuzzer(mask_modes_fuzz SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/mask_modes_fuzz.cpp LIBS editors_core)
target_link_libraries(mask_modes_fuzz PRIVATE fixtures)
