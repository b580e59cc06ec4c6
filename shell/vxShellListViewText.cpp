/*
 * Classifies typed path text and checks names and item kinds with character tests alone, calling
 * no shell interface. vxShellClassifyPath normalises its text in place while it decides, so the
 * caller must pass a modifiable string and use the changed text afterwards. The other functions
 * are pure predicates or flag conversions.
 */
#include "shell/vxShellListViewText.h"

#include "shell/vxShellCommonValues.h"

namespace {

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

char UpperLetter(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

// A drive letter and a colon, alone or followed by more.
bool IsDriveForm(std::string_view t) { return t.size() >= 2 && t[1] == ':' && IsLetter(t[0]); }

// "X:\" and more: a path from a drive's root.
bool IsDrivePath(std::string_view t) { return t.size() >= 3 && IsDriveForm(t) && t[2] == '\\'; }

}  // namespace

bool vxShellIsValidItemName(std::string_view name) {
  // The length limit counts chars, so a multi-byte ANSI name can hold fewer than 255 characters.
  if (name.empty() || name.size() > 255 || name.back() == '.' || name.back() == ' ') return false;
  for (const char c : name)
    if (static_cast<unsigned char>(c) < 0x20 || std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos)
      return false;
  // The stem is the text before the first dot, upper-cased with trailing spaces cut. For example,
  // "con .txt" gives the stem "CON" and is refused.
  String stem = UpperCase(name.substr(0, name.find('.')));
  while (!stem.empty() && stem.back() == ' ') stem.pop_back();
  for (const char* device : {"CON", "PRN", "AUX", "NUL"})
    if (stem == device) return false;
  // Only one digit from 1 to 9 counts, so "COM0" and "COM10" pass.
  return !(stem.size() == 4 && (stem.starts_with("COM") || stem.starts_with("LPT")) && stem[3] >= '1' && stem[3] <= '9');
}

bool vxShellAttributesMatchKinds(TvxShellObjectKinds kinds, uint32_t attributes) {
  const bool folder = attributes & vxAttrFolder;
  // The hidden test comes first, so a hidden folder needs both skHidden and skFolders.
  if ((attributes & vxAttrHidden) && !(kinds & skHidden)) return false;
  return folder ? (kinds & skFolders) != 0 : (kinds & skNonFolders) != 0;
}

uint32_t vxShellObjectKindsToEnumFlags(TvxShellObjectKinds kinds) {
  return vxShellEnumFlags(kinds & skFolders, kinds & skNonFolders, kinds & skHidden);
}

TvxShellPathKind vxShellClassifyPath(String& t, std::string_view base, bool resolve) {
  if (t.empty()) return spkInvalid;
  // One trailing backslash goes unless a colon precedes it: "C:\TEMP\" becomes "C:\TEMP", while
  // "C:\" and "\" stay.
  if (t.size() > 1 && t.back() == '\\' && t[t.size() - 2] != ':') t.pop_back();
  // The text "\\" alone is not a network path; it falls through to the backslash forms.
  if (t.size() > 2 && t[0] == '\\' && t[1] == '\\') return spkNetwork;
  // The prefixes, including "::{", are only recognised in texts at least as long as the name-path
  // prefix.
  if (t.size() >= vxDesktopNamePathPrefix.size()) {
    const String head = UpperCase(std::string_view(t).substr(0, vxDesktopNamePathPrefix.size()));
    if (head == vxDesktopNamePathPrefix) return spkDesktopNamePath;
    if (head == vxRootNamePathPrefix) return spkRootNamePath;
    if (head.starts_with("::{")) return spkParsingName;
  }
  if (IsDrivePath(t)) return spkAbsolute;
  if (t[0] != '\\' && !IsDriveForm(t)) return spkRelative;

  // A backslash form or a drive-relative form: it needs a drive path as base.
  if (!IsDrivePath(base)) return spkInvalid;
  // A drive-relative form naming another drive is refused: "D:X" against base "C:\WORK" is
  // invalid.
  if (t[0] != '\\' && UpperLetter(t[0]) != UpperLetter(base[0])) return spkInvalid;
  if (t.size() == 2 && t[0] != '\\') {
    if (!resolve) return spkInvalid;
    t = String(base);
    return spkAbsolute;
  }
  if (t[0] == '\\') {
    // With base "C:\WORK", "\" becomes "C:\" and "\TEMP" becomes "C:\TEMP".
    t = t == "\\" ? String(base.substr(0, 3)) : String(base.substr(0, 2)) + t;
    return spkAbsolute;
  }
  if (!resolve) return spkInvalid;
  // "C:X" loses its drive and is left as the relative "X".
  t.erase(0, 2);
  return spkRelative;
}
