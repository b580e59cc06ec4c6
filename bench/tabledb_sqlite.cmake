# The table data set against SQLite through its C API (Debian's
# libsqlite3-dev): appends, scans, lookups and writers; and a small check
# of the lookups with code of its own. Left out where the library is not
# installed.
find_package(SQLite3)
if(SQLite3_FOUND)
  add_executable(tabledb_sqlite_bench ${CMAKE_CURRENT_SOURCE_DIR}/tabledb_sqlite_bench.cpp)
  target_link_libraries(tabledb_sqlite_bench PRIVATE tabledb SQLite::SQLite3)
  add_executable(tabledb_sqlite_lookups ${CMAKE_CURRENT_SOURCE_DIR}/tabledb_sqlite_lookups.cpp)
  target_link_libraries(tabledb_sqlite_lookups PRIVATE tabledb SQLite::SQLite3)
endif()
