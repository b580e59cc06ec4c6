# The edit mask of the platform's masked edit.
qe_add_fuzzer(edit_mask_fuzz SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/edit_mask_fuzz.cpp LIBS platform)
