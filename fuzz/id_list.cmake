# The checks of item identifier lists that come from outside the process.
qe_add_fuzzer(id_list_fuzz SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/id_list_fuzz.cpp LIBS shell_core)
