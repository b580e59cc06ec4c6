// Folders as text, the part that needs no shell: what kind of path a text
// is (normalised on the way), the name-path prefixes, and the item kinds a
// parse or an enumeration accepts.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/Text.h"

// Item kinds, a mask.
using TvxShellObjectKinds = uint8_t;
constexpr TvxShellObjectKinds skNonFolders = 1;
constexpr TvxShellObjectKinds skFolders = 2;
constexpr TvxShellObjectKinds skHidden = 4;

// The attribute bits the kinds are matched against (SFGAO_*).
constexpr uint32_t vxAttrFolder = 0x20000000;
constexpr uint32_t vxAttrHidden = 0x00080000;

// Hidden items only with skHidden, folders only with skFolders, other
// items only with skNonFolders.
bool vxShellAttributesMatchKinds(TvxShellObjectKinds kinds, uint32_t attributes);
// SHCONTF_NONFOLDERS, _FOLDERS and _INCLUDEHIDDEN of the kinds.
uint32_t vxShellObjectKindsToEnumFlags(TvxShellObjectKinds kinds);

enum TvxShellPathKind {
  spkAbsolute,         // a drive letter, a colon and a backslash
  spkRelative,         // a name or path below a base folder
  spkNetwork,          // two backslashes and more
  spkParsingName,      // another shell parsing name, "::{" and at least 40 characters
  spkDesktopNamePath,  // vxDesktopNamePathPrefix and display names from the desktop down
  spkRootNamePath,     // vxRootNamePathPrefix and display names from the root down
  spkInvalid           // empty, or unusable against the base folder
};

// A name path is one of these, a backslash, and the in-folder display
// names of the items down from the desktop or from the root, separated by
// backslashes.
constexpr std::string_view vxDesktopNamePathPrefix = "::{9C211B58-E6F1-456A-9F22-7B3B418A7BB1}";
constexpr std::string_view vxRootNamePathPrefix = "::{63BE9ADB-E4B5-4623-96AA-57440B4EF5A8}";

// What kind of path text is, against base (the base folder's file-system
// path, upper-cased; empty or another text for a virtual folder). One
// trailing backslash is removed (a drive root keeps its own). With resolve,
// drive-relative forms are completed against base: "C:" becomes base
// itself, "\X" the base drive's "C:\X" and "C:X" the relative "X"; without
// it only "\X" is completed and "C:" and "C:X" are invalid.
TvxShellPathKind vxShellClassifyPath(String& text, std::string_view basePath, bool resolve);

// Whether name can name a file or folder: 1 to 255 characters, none of
// \ / : * ? " < > | or a control character, not ending in a dot or a space,
// and not a device name (CON, PRN, AUX, NUL, COM1-9, LPT1-9, with or
// without an extension, any letter case).
bool vxShellIsValidItemName(std::string_view name);
