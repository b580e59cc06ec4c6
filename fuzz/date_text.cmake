# The editors' date texts: smart input, locale dates, locale-calendar texts.
qe_add_fuzzer(date_text_fuzz SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/date_text_fuzz.cpp LIBS editors_core)
