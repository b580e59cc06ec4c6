# Which damaged database files tomedb check sees (outside CI).
add_executable(tabledb_damage ${CMAKE_CURRENT_SOURCE_DIR}/tabledb_damage.cpp)
target_link_libraries(tabledb_damage PRIVATE tabledb)
