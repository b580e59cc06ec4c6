# The editors' typed Variant records and the value types' cell records.
qe_add_fuzzer(variant_stream_fuzz SOURCES ${CMAKE_CURRENT_LIST_DIR}/variant_stream_fuzz.cpp LIBS editors_core)
add_executable(variant_stream_seeds ${CMAKE_CURRENT_LIST_DIR}/variant_stream_seeds.cpp)
target_link_libraries(variant_stream_seeds PRIVATE editors_core)
