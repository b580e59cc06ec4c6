# The mask engine's time per typed character.
add_executable(edit_mask_bench ${CMAKE_CURRENT_SOURCE_DIR}/edit_mask_bench.cpp)
target_link_libraries(edit_mask_bench PRIVATE editors_core)
