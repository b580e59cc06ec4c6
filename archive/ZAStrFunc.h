// String helpers of the archiver: the case-insensitive wildcard matcher and
// mask rules, the stored name of a file, OEM name conversion and DOS times.
//
// Characters are compared through tables built once, on first use: fixed
// ones for the Turkish locale, else from the platform's locale-dependent
// comparison (Text.h): when the locale orders all 256 byte values
// distinctly, its upper-case mapping decides; otherwise its
// case-insensitive comparison of the two one-character strings does.
#pragma once

#include <cstdint>

#include "platform/Text.h"

enum TZAStorePathMode { spNoPath, spRelativePath, spFullPath, spFullPathWithDrive };

// True when the two characters are equal without regard to case.
bool ZACharsMatch(char a, char b);
// The user's default locale identifier (1055 Turkish, 1033 US English...).
int ZAUserLocaleId();
// Builds the character tables for localeId again; the module builds them
// once from ZAUserLocaleId. Turkish (1055) has fixed tables in code page
// 1254; every other locale takes the system's comparison.
void ZABuildCharTables(int localeId);

// '*' and '?' wildcards; the mask "*.*" matches everything.
bool MatchesWildcard(std::string_view name, std::string_view mask, bool ignoreCase = true);
// MatchesWildcard with the mask rules: an empty mask matches nothing, a mask
// ending in "." matches only names without an extension.
bool MatchesMask(std::string_view name, std::string_view mask);

// True when the name begins with a drive ("C:"), on a system that has
// drive letters.
bool ZAHasDrive(std::string_view name);
// The full path of fileName taken relative to baseFolder when it is not
// absolute, with "." and ".." folded. The system's separators are
// understood (both slashes on Windows, with drive letters; "/" alone on a
// POSIX system, where "\\" is a character of a name); the result is
// separated by PathDelim.
String ZAExpandFileName(std::string_view fileName, std::string_view baseFolder);
// An entry's name ("/" separators) as the system spells a path: "/" turned
// into PathDelim ("\\" on Windows).
String ZASystemName(String name);
// A name as the system spells it, with each of the system's separators
// turned into the "/" of an entry's name.
String ZAEntryForm(String name);
// The name under which the file is stored, with "/" separators and without
// a trailing separator (folders get theirs from the caller).
String StoredNameFor(std::string_view fileName, std::string_view baseFolder,
                     TZAStorePathMode storePath);

// Names without the UTF-8 flag are stored in the OEM code page (437, the one
// other zip tools assume for such entries). exact, when given, tells whether
// every character of the UTF-8 text found its place ('?' stands for the
// others).
String ZAOemToUtf8(std::string_view s);
String ZAUtf8ToOem(std::string_view s, bool* exact = nullptr);

// DOS date and time packed as date << 16 | time, in local time.
uint32_t ZAUnixToDosDateTime(int64_t unixSeconds);
int64_t ZADosDateTimeToUnix(uint32_t dosDateTime);
uint32_t ZANowDosDateTime();
