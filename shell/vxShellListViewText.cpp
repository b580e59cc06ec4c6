#include "shell/vxShellListViewText.h"

#include "shell/vxShellCommonValues.h"

#include <vector>

namespace {

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

char UpperLetter(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

// A drive letter and a colon, alone or followed by more.
bool IsDriveForm(std::string_view t) { return t.size() >= 2 && t[1] == ':' && IsLetter(t[0]); }

// "X:\" and more: a path from a drive's root.
bool IsDrivePath(std::string_view t) { return t.size() >= 3 && IsDriveForm(t) && t[2] == '\\'; }

// Resolves the "." and ".." components of t after its first rootLength
// characters (its root: "C:\\" or "\\\\SERVER\\SHARE"); false when a ".."
// would climb above the root.
bool ResolveDots(String& t, size_t rootLength) {
  if (t.find('.') == String::npos) return true;
  std::vector<std::string_view> kept;
  const std::string_view all(t);
  for (size_t start = rootLength; start <= all.size();) {
    size_t end = all.find('\\', start);
    if (end == std::string_view::npos) end = all.size();
    const std::string_view part = all.substr(start, end - start);
    if (part == "..") {
      if (kept.empty()) return false;
      kept.pop_back();
    } else if (!part.empty() && part != ".") {
      kept.push_back(part);
    }
    start = end + 1;
  }
  String resolved(all.substr(0, rootLength));
  for (size_t i = 0; i < kept.size(); ++i) {
    if (i > 0 || (!resolved.empty() && resolved.back() != '\\')) resolved += '\\';
    resolved += kept[i];
  }
  t = resolved;
  return true;
}

// The length of the root of a network path: "\\\\SERVER\\SHARE".
size_t NetworkRootLength(std::string_view t) {
  const size_t server = t.find('\\', 2);
  if (server == std::string_view::npos) return t.size();
  const size_t share = t.find('\\', server + 1);
  return share == std::string_view::npos ? t.size() : share;
}

bool HasDotComponent(std::string_view t) {
  for (size_t start = 0; start <= t.size();) {
    size_t end = t.find('\\', start);
    if (end == std::string_view::npos) end = t.size();
    const std::string_view part = t.substr(start, end - start);
    if (part == "." || part == "..") return true;
    start = end + 1;
  }
  return false;
}

// Completes a path classified so far as kind: its "." and ".." resolved.
// A relative one with such components is made absolute against base (a
// drive path), or is invalid against another base; so is a path whose
// ".." climbs above its root.
TvxShellPathKind ResolveComponents(String& t, std::string_view base, TvxShellPathKind kind) {
  switch (kind) {
    case spkAbsolute:
      return ResolveDots(t, 3) ? spkAbsolute : spkInvalid;
    case spkNetwork:
      return ResolveDots(t, NetworkRootLength(t)) ? spkNetwork : spkInvalid;
    case spkRelative:
      if (!HasDotComponent(t)) return spkRelative;
      if (!IsDrivePath(base)) return spkInvalid;
      t = String(base) + (base.back() == '\\' ? "" : "\\") + t;
      return ResolveDots(t, 3) ? spkAbsolute : spkInvalid;
    default:
      return kind;
  }
}

TvxShellPathKind ClassifyPath(String& t, std::string_view base, bool resolve);

}  // namespace

bool vxShellIsValidItemName(std::string_view name) {
  if (name.empty() || name.size() > 255 || name.back() == '.' || name.back() == ' ') return false;
  for (const char c : name)
    if (static_cast<unsigned char>(c) < 0x20 || std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos)
      return false;
  String stem = UpperCase(name.substr(0, name.find('.')));
  while (!stem.empty() && stem.back() == ' ') stem.pop_back();
  for (const char* device : {"CON", "PRN", "AUX", "NUL"})
    if (stem == device) return false;
  return !(stem.size() == 4 && (stem.starts_with("COM") || stem.starts_with("LPT")) && stem[3] >= '1' && stem[3] <= '9');
}

bool vxShellAttributesMatchKinds(TvxShellObjectKinds kinds, uint32_t attributes) {
  const bool folder = attributes & vxAttrFolder;
  if ((attributes & vxAttrHidden) && !(kinds & skHidden)) return false;
  return folder ? (kinds & skFolders) != 0 : (kinds & skNonFolders) != 0;
}

uint32_t vxShellObjectKindsToEnumFlags(TvxShellObjectKinds kinds) {
  return vxShellEnumFlags(kinds & skFolders, kinds & skNonFolders, kinds & skHidden);
}

TvxShellPathKind vxShellClassifyPath(String& t, std::string_view base, bool resolve) {
  const String original = t;
  const TvxShellPathKind kind = ResolveComponents(t, base, ClassifyPath(t, base, resolve));
  // An invalid text is left as it was typed.
  if (kind == spkInvalid) t = original;
  return kind;
}

namespace {

TvxShellPathKind ClassifyPath(String& t, std::string_view base, bool resolve) {
  if (t.empty()) return spkInvalid;
  if (t.size() > 1 && t.back() == '\\' && t[t.size() - 2] != ':') t.pop_back();
  if (t.size() > 2 && t[0] == '\\' && t[1] == '\\') return spkNetwork;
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
  if (t[0] != '\\' && UpperLetter(t[0]) != UpperLetter(base[0])) return spkInvalid;
  if (t.size() == 2 && t[0] != '\\') {
    if (!resolve) return spkInvalid;
    t = String(base);
    return spkAbsolute;
  }
  if (t[0] == '\\') {
    t = t == "\\" ? String(base.substr(0, 3)) : String(base.substr(0, 2)) + t;
    return spkAbsolute;
  }
  if (!resolve) return spkInvalid;
  t.erase(0, 2);
  return spkRelative;
}

}  // namespace
