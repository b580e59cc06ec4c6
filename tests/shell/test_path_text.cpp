// What kind of path a text is, and how it is completed against a base
// folder; the item kinds a parse or an enumeration accepts.
#include <gtest/gtest.h>

#include <string>

#include "shell/vxShellListViewText.h"

namespace {

// Each row feeds vxShellClassifyPath a text, a base folder and a resolve switch, then checks the
// kind it returns and what the text reads afterwards, since the function rewrites the text in
// place. A trailing backslash is dropped. A bare drive such as "C:" is completed from the base
// only when resolve is set and the drive matches without regard to case. Another drive, such as
// "D:", is invalid. A text that starts with a backslash takes the base's drive even when resolve
// is false.
TEST(PathText, ClassifiesAndCompletesAgainstABase) {
  struct Case {
    const char* text;
    const char* base;
    bool resolve;
    TvxShellPathKind kind;
    const char* result;
  };
  const Case cases[] = {
      {"", "C:\\WINDOWS", true, spkInvalid, ""},
      {"C:\\", "C:\\WINDOWS", false, spkAbsolute, "C:\\"},
      {"C:\\TEMP\\", "C:\\WINDOWS", false, spkAbsolute, "C:\\TEMP"},
      {"d:\\data", "", false, spkAbsolute, "d:\\data"},
      {"\\\\SERVER\\SHARE", "C:\\WINDOWS", false, spkNetwork, "\\\\SERVER\\SHARE"},
      // Two backslashes alone: one goes, the other is the drive root.
      {"\\\\", "C:\\WINDOWS", true, spkAbsolute, "C:\\"},
      {"C:", "C:\\WINDOWS", true, spkAbsolute, "C:\\WINDOWS"},
      {"c:", "C:\\WINDOWS", true, spkAbsolute, "C:\\WINDOWS"},
      {"C:", "C:\\WINDOWS", false, spkInvalid, "C:"},
      {"\\", "C:\\WINDOWS", true, spkAbsolute, "C:\\"},
      {"\\TEMP", "C:\\WINDOWS", true, spkAbsolute, "C:\\TEMP"},
      {"\\TEMP", "C:\\WINDOWS", false, spkAbsolute, "C:\\TEMP"},
      {"C:SYSTEM32", "C:\\WINDOWS", true, spkRelative, "SYSTEM32"},
      {"C:SYSTEM32", "C:\\WINDOWS", false, spkInvalid, "C:SYSTEM32"},
      {"D:", "C:\\WINDOWS", true, spkInvalid, "D:"},
      {"D:X", "C:\\WINDOWS", true, spkInvalid, "D:X"},
      {"Documents", "C:\\WINDOWS", true, spkRelative, "Documents"},
      {"a\\b\\", "C:\\WINDOWS", true, spkRelative, "a\\b"},
      // A virtual base folder: names are relative, backslash forms unusable.
      {"Documents", "::{20D04FE0-3AEA-1069-A2D8-08002B30309D}", true, spkRelative, "Documents"},
      {"\\TEMP", "::{20D04FE0-3AEA-1069-A2D8-08002B30309D}", true, spkInvalid, "\\TEMP"},
      {"C:", "", true, spkInvalid, "C:"},
      {"::{9C211B58-E6F1-456A-9F22-7B3B418A7BB1}", "", false, spkDesktopNamePath,
       "::{9C211B58-E6F1-456A-9F22-7B3B418A7BB1}"},
      {"::{9c211b58-e6f1-456a-9f22-7b3b418a7bb1}\\Poste", "", false, spkDesktopNamePath,
       "::{9c211b58-e6f1-456a-9f22-7b3b418a7bb1}\\Poste"},
      {"::{63BE9ADB-E4B5-4623-96AA-57440B4EF5A8}\\A\\B", "", false, spkRootNamePath,
       "::{63BE9ADB-E4B5-4623-96AA-57440B4EF5A8}\\A\\B"},
      {"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}", "", false, spkParsingName,
       "::{20D04FE0-3AEA-1069-A2D8-08002B30309D}"},
      // "." and ".." are names like any other: the shell that parses the
      // text decides what they name.
      {"C:\\..", "", false, spkAbsolute, "C:\\.."},
      {"C:\\A\\.\\B\\..\\..\\C\\", "", false, spkAbsolute, "C:\\A\\.\\B\\..\\..\\C"},
      {"\\\\SERVER\\SHARE\\..", "", false, spkNetwork, "\\\\SERVER\\SHARE\\.."},
      {"..\\SYSTEM", "C:\\WINDOWS", true, spkRelative, "..\\SYSTEM"},
      {"A\\..\\B\\", "C:\\WINDOWS", false, spkRelative, "A\\..\\B"},
      {"..", "::{20D04FE0-3AEA-1069-A2D8-08002B30309D}", true, spkRelative, ".."},
      {"\\..", "C:\\WINDOWS", true, spkAbsolute, "C:\\.."},
      // An invalid text keeps what the classifier did to it: its trailing
      // backslash is gone.
      {"D:X\\", "C:\\WINDOWS", true, spkInvalid, "D:X"},
      {"C:SYSTEM32\\", "C:\\WINDOWS", false, spkInvalid, "C:SYSTEM32"},
      {"\\TEMP\\", "::{20D04FE0-3AEA-1069-A2D8-08002B30309D}", true, spkInvalid, "\\TEMP"},
      // 39 characters that begin like a parsing name.
      {"::{20D04FE0-3AEA-1069-A2D8-08002B30309D", "", false, spkRelative, "::{20D04FE0-3AEA-1069-A2D8-08002B30309D"},
  };
  // The cast to String makes a copy of each row's text, because the classifier changes its
  // argument and the next expectation checks that change.
  for (const Case& c : cases) {
    String text = c.text;
    // The streamed text and base name the failing row, since one loop runs every case.
    EXPECT_EQ(vxShellClassifyPath(text, c.base, c.resolve), c.kind) << c.text << " against " << c.base;
    EXPECT_EQ(text, c.result) << c.text << " against " << c.base;
  }
}

// Names are refused for reserved characters, control characters, a trailing dot or space, a
// reserved device name or a length over 255. An empty name is refused too.
TEST(PathText, ItemNamesThatNameNoFileAreRefused) {
  // "console", "con_d", "COM0" and "LPT10" pass. A device name must be the whole stem, and COM and
  // LPT count only with one digit from 1 to 9.
  for (const char* name : {"a.txt", "Zeta", "console", "con_d", "COM0", "LPT10", "a b", ".hidden", "\xC9t\xE9"})
    EXPECT_TRUE(vxShellIsValidItemName(name)) << name;
  // Device names are refused in any letter case and with any extension. "nul.tar.gz" fails on its
  // first stem, and "aux " fails on its trailing space as well.
  for (const char* name : {"", "a<b", "a>b", "a:b", "a/b", "a\\b", "a*", "a?", "a|b", "a\"b", "tab\there", "end.",
                           "end ", "con", "CON", "Con.txt", "nul.tar.gz", "aux ", "com1", "LPT9.log", "prn"})
    EXPECT_FALSE(vxShellIsValidItemName(name)) << name;
  // 255 characters is the longest name accepted; one more is refused.
  EXPECT_TRUE(vxShellIsValidItemName(std::string(255, 'n')));
  EXPECT_FALSE(vxShellIsValidItemName(std::string(256, 'n')));
}

// The folder attribute decides between skFolders and skNonFolders. The hidden attribute matches
// only when skHidden is also asked for, so skHidden alone matches nothing and skFolders refuses a
// hidden folder.
TEST(PathText, KindsMatchAttributesAndGiveEnumerationFlags) {
  struct Case {
    TvxShellObjectKinds kinds;
    uint32_t attributes;
    bool matches;
  };
  const uint32_t folder = vxAttrFolder, hidden = vxAttrHidden;
  const Case cases[] = {
      {skFolders, folder, true},           {skFolders, 0, false},
      {skNonFolders, 0, true},             {skNonFolders, folder, false},
      {skFolders, folder | hidden, false}, {skFolders | skHidden, folder | hidden, true},
      {skNonFolders | skHidden, hidden, true}, {skHidden, hidden, false},
  };
  // On failure, the kinds print as a number and the attributes in hex.
  for (const Case& c : cases)
    EXPECT_EQ(vxShellAttributesMatchKinds(c.kinds, c.attributes), c.matches)
        << int(c.kinds) << " " << std::hex << c.attributes;
  // Each kind maps to one bit of the enumeration flags: non-folders to 0x40, folders to 0x20.
  EXPECT_EQ(vxShellObjectKindsToEnumFlags(skNonFolders), 0x40u);
  EXPECT_EQ(vxShellObjectKindsToEnumFlags(skFolders), 0x20u);
  // 0x20 | 0x40 is 0x60, so the 0xE0 here shows that skHidden adds 0x80.
  EXPECT_EQ(vxShellObjectKindsToEnumFlags(skFolders | skNonFolders | skHidden), 0xE0u);
}

}  // namespace
