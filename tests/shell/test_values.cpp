// The size column's text, the options' enumeration flags, the change
// registration and the drag-and-drop settings.
#include <gtest/gtest.h>

#include "shell/vxShellCommonValues.h"

namespace {

// Each case is sent through vxSizeInKilobytes and then vxFormatKilobytes. A part of a kilobyte
// rounds up (1025 bytes gives 2 KB, 1024 gives 1), thousands are split by spaces, and the text is
// right-aligned to fourteen characters.
TEST(ShellValues, SizesInKilobytes) {
  struct Case {
    uint64_t bytes;
    const char* text;
  };
  const Case cases[] = {
      {0, "          0 KB"},           {1, "          1 KB"},
      {1024, "          1 KB"},        {1025, "          2 KB"},
      {1234 * 1024, "      1 234 KB"}, {999999999ull * 1024, "999 999 999 KB"},
      // Past nine digits nothing is cut off.
      {1073741824ull * 1024, "1 073 741 824 KB"},
  };
  for (const Case& c : cases) EXPECT_EQ(vxFormatKilobytes(vxSizeInKilobytes(c.bytes)), c.text) << c.bytes;
  // vxFormatKilobytes alone takes a count that is already in kilobytes, so 1234 gives the same
  // text as 1234 * 1024 bytes.
  EXPECT_EQ(vxFormatKilobytes(1234), "      1 234 KB");
}

TEST(ShellValues, EnumerationFlagsAndChangeRegistration) {
  // Only the first two arguments set gives 0x60, and the third adds 0x80 to it (0xE0).
  EXPECT_EQ(vxShellEnumFlags(true, true, false), 0x60u);
  EXPECT_EQ(vxShellEnumFlags(true, true, true), 0xE0u);
  EXPECT_EQ(vxShellEnumFlags(false, false, false), 0u);
  EXPECT_EQ(vxShellChangeSources, 0x8003u);
  EXPECT_EQ(vxShellChangeEvents, 0x2B81Fu);
  EXPECT_EQ(VXSM_SHELLCHANGE, 0xB146u);
}

TEST(ShellValues, DragDropSettings) {
  TvxDragDropSettings settings;
  int changes = 0;
  settings.OnChange = [&](TObject*) { ++changes; };
  EXPECT_TRUE(settings.AllowDragObjects());
  EXPECT_EQ(settings.DefaultEffectValue(), 2);
  EXPECT_EQ(settings.AllowedEffects(), 7);
  EXPECT_FALSE(settings.Scroll());
  // The value is already true, so no change is counted; only a real change raises OnChange.
  settings.SetAllowDragObjects(true);
  EXPECT_EQ(changes, 0);
  settings.SetAllowDragObjects(false);
  EXPECT_EQ(changes, 1);
  // The allowed effects are a bit mask, so 1 << deCopy alone leaves AllowedEffects at 1.
  settings.SetDropEffect(1 << deCopy);
  EXPECT_EQ(settings.AllowedEffects(), 1);
  // The default effect's value is one bit per effect: copy 1, move 2, link 4.
  for (auto [effect, value] : {std::pair{deCopy, 1}, {deMove, 2}, {deLink, 4}}) {
    settings.SetDefaultDropEffect(effect);
    EXPECT_EQ(settings.DefaultEffectValue(), value);
  }
}

}  // namespace
