# The image editor's values: the optional header, then the picture bytes of
# the formats the host reads (bitmap files and JPEG through libjpeg).
qe_add_fuzzer(image_value_fuzz SOURCES ${CMAKE_CURRENT_LIST_DIR}/image_value_fuzz.cpp LIBS editors_ext_core platform)
add_executable(image_value_seeds ${CMAKE_CURRENT_LIST_DIR}/image_value_seeds.cpp)
target_link_libraries(image_value_seeds PRIVATE editors_ext_core platform)
