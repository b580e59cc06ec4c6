// Consistency check of a whole database file: every table loads (headers,
// record tab and index tab chains, each index chain covering every record
// once), every undeleted record's values decode and lie within their
// types (texts end within their size, with zeros after their end as
// writers leave them; dates, times and date-times are days and times of
// day, floats are numbers, auto-increment numbers do not pass the table's
// counter), each index lists its records in key order,
// unique indexes hold no equal keys, the tabs hold nothing past the record
// count (but the one item an unfinished append leaves) and end their
// chains, deleted flags are 0 or 1, and no two stored structures (table
// headers, tab chunks, fixed parts, blob areas) overlap. Before the tables,
// what opening relies on: the extension header, the table directory and
// each table's name and definition match their seals (see
// TomeDBFileFormat.h), no two tables share a name, and a directory that
// lists no table has no table data behind it.
//
// The file keeps no copy of an index's keys, only the chain of its records
// in key order: an indexed value is checked against its neighbours in that
// order and against its type. The file keeps no count of its deleted
// records: a deleted flag flipped from 0 to 1 reads as a deletion and is
// not seen. Values have no checksums: a changed byte
// inside a value that still lies within its type and its place (a letter
// of a text, a digit of a number), or in a byte that nothing reads, cannot
// be seen.
#pragma once

#include <vector>

#include "platform/Text.h"

// The problems found, one text each; empty for a sound file. The password
// is needed to decode the values of an encrypted file.
std::vector<String> CheckTomeDatabase(const String& fileName, const String& password);
