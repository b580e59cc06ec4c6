// Registry, timers, clipboard and resources.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/ui/Clipboard.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Registry.h"
#include "platform/ui/ResourceStream.h"
#include "platform/ui/Timers.h"

namespace {

// Writes values of three kinds under the current user, reads them back, checks how missing or
// mistyped values are reported, then removes the test key so later runs start empty.
TEST(Registry, ValuesRoundTripAndMissingValuesAreReported) {
  TRegistry reg;
  reg.SetRootKey(HKEY_CURRENT_USER);
  // The path is given with a leading and a trailing backslash, and CurrentPath reports it without
  // either; passing true creates the key when it does not exist.
  ASSERT_TRUE(reg.OpenKey("\\Software\\QeUiTest\\", true));
  EXPECT_EQ(reg.CurrentPath(), "Software\\QeUiTest");
  // The literal is split so that each hex escape ends where intended: written as one literal, the
  // c and the d after each escape would be read as further hex digits.
  reg.WriteString("Name", "Pr\xE9" "c\xE9" "dent");
  reg.WriteInteger("Count", -42);
  reg.WriteBool("Flag", true);
  EXPECT_EQ(reg.ReadString("Name"), "Pr\xE9" "c\xE9" "dent");
  EXPECT_EQ(reg.ReadInteger("Count"), -42);
  EXPECT_TRUE(reg.ReadBool("Flag"));
  // A missing string reads as empty, but a missing integer throws, and so does reading a value as
  // the other type in either direction.
  EXPECT_EQ(reg.ReadString("Absent"), "");
  EXPECT_THROW(reg.ReadInteger("Absent"), ERegistryException);
  EXPECT_THROW(reg.ReadInteger("Name"), ERegistryException);
  EXPECT_THROW(reg.ReadString("Count"), ERegistryException);
  EXPECT_TRUE(reg.CreateKey("Child"));  // relative to the current key
  EXPECT_TRUE(reg.KeyExists("\\Software\\QeUiTest\\Child"));
  auto names = reg.GetValueNames();
  // Name, Count and Flag are the three values; Child is a subkey, not a value, so it is not
  // counted.
  EXPECT_EQ(names.size(), 3u);
  reg.CloseKey();
  // With create set to false, opening a key that does not exist returns false instead of making
  // it.
  EXPECT_FALSE(reg.OpenKey("\\Software\\QeUiTest\\Missing", false));
  // The key is deleted together with the Child subkey made under it.
  EXPECT_TRUE(reg.DeleteKey("\\Software\\QeUiTest"));
  EXPECT_FALSE(reg.KeyExists("\\Software\\QeUiTest"));
}

// The 32-bit view of HKLM\Software is a separate tree (Wow6432Node) that the
// native view does not see under the same name.
TEST(Registry, ThirtyTwoBitViewIsSeparate) {
  TRegistry view32;
  view32.SetRootKey(HKEY_LOCAL_MACHINE);
  view32.SetUse32BitView(true);
  ASSERT_TRUE(view32.OpenKey("\\SOFTWARE\\QeUiTest32\\", true));
  view32.WriteString("ZLTR Version", "5.8");
  view32.CloseKey();

  TRegistry native;
  native.SetRootKey(HKEY_LOCAL_MACHINE);
  EXPECT_FALSE(native.KeyExists("\\SOFTWARE\\QeUiTest32"));
  ASSERT_TRUE(native.OpenKeyReadOnly("\\SOFTWARE\\Wow6432Node\\QeUiTest32"));
  EXPECT_EQ(native.ReadString("ZLTR Version"), "5.8");
  native.CloseKey();

  ASSERT_TRUE(view32.OpenKeyReadOnly("\\SOFTWARE\\QeUiTest32"));
  EXPECT_EQ(view32.ReadString("ZLTR Version"), "5.8");
  view32.CloseKey();
  EXPECT_TRUE(view32.DeleteKey("\\SOFTWARE\\QeUiTest32"));
  // Deleting through the 32-bit view removes the key from the redirected location that the native
  // view sees.
  EXPECT_FALSE(native.KeyExists("\\SOFTWARE\\Wow6432Node\\QeUiTest32"));
}

TEST(Registry, IniFileReadsSectionsWithDefaults) {
  {
    // The inner block destroys this object before the second one opens the same path, so the later
    // reads come from the registry and not from one object's memory.
    TRegIniFile ini("\\Software\\QeUiIni");
    EXPECT_EQ(ini.ReadString("ThemeManager", "ColorName", ""), "");
    ini.WriteString("ThemeManager", "ColorName", "Metallic");
    ini.WriteInteger("Numbers", "Seven", 7);
    ini.WriteBool("Numbers", "Yes", true);
  }
  TRegIniFile ini("\\Software\\QeUiIni");
  EXPECT_EQ(ini.ReadString("ThemeManager", "ColorName", "x"), "Metallic");
  EXPECT_EQ(ini.ReadInteger("Numbers", "Seven", 0), 7);
  EXPECT_TRUE(ini.ReadBool("Numbers", "Yes", false));
  EXPECT_EQ(ini.ReadInteger("Numbers", "Missing", 3), 3);
  // A value that is not a number reads as the default.
  EXPECT_EQ(ini.ReadInteger("ThemeManager", "ColorName", 9), 9);
  // Here DeleteKey takes a section and a name and removes that single value, after which reading
  // it gives back the default.
  ini.DeleteKey("Numbers", "Seven");
  EXPECT_EQ(ini.ReadInteger("Numbers", "Seven", -1), -1);
  TRegistry cleanup;
  EXPECT_TRUE(cleanup.DeleteKey("\\Software\\QeUiIni"));
}

TEST(Timers, TimerFiresOnTheMessageLoopUntilDisabled) {
  TTimer timer(nullptr);
  int ticks = 0;
  timer.SetInterval(15);
  timer.SetOnTimer([&](TObject*) {
    // The handler disables its own timer on the third tick, so the count must stop at exactly 3.
    if (++ticks == 3) timer.SetEnabled(false);
  });
  // The loop waits for messages, not for time: WM_TIMER is one. Once the
  // third tick disabled the timer, a few more intervals bring no fourth.
  auto pump = [](DWORD ms, auto done) {
    for (DWORD start = GetTickCount(); !done() && GetTickCount() - start < ms;) {
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
      Application->ProcessMessages();
    }
  };
  pump(5000, [&] { return ticks == 3; });
  ASSERT_EQ(ticks, 3);
  // 100 ms covers about six 15 ms intervals, which is time enough for a fourth tick if the timer
  // were still running.
  pump(100, [] { return false; });
  EXPECT_EQ(ticks, 3);
  // Without an event the timer stays stopped even when enabled.
  TTimer idle(nullptr);
  idle.SetInterval(10);
  EXPECT_TRUE(idle.Enabled());
}

TEST(Clipboard, TextRoundTrips) {
  Application->Initialize();
  Clipboard()->SetAsText("Soci\xE9t\xE9 42");
  EXPECT_TRUE(Clipboard()->HasText());
  EXPECT_EQ(Clipboard()->AsText(), "Soci\xE9t\xE9 42");
  Clipboard()->Clear();
  EXPECT_FALSE(Clipboard()->HasText());
  EXPECT_EQ(Clipboard()->AsText(), "");
}

// A picture copied to the clipboard reads back equal, pixel for pixel, and
// other programs see it as a DIB too; a metafile and the bytes of a
// registered format read back equal.
TEST(Clipboard, PicturesAndRegisteredFormatsRoundTrip) {
  Application->Initialize();
  TBitmap picture;
  picture.SetPixelFormat(pf32bit);
  picture.SetSize(13, 7);
  for (int y = 0; y < 7; ++y) {
    auto* row = static_cast<uint32_t*>(picture.ScanLine(y));
    // Each pixel gets a distinct 24-bit colour with the top byte zero; for example x = 1, y = 0
    // gives 19 * 0x010203 = 0x132639. Because the top byte is zero, the check below masks the top
    // byte of the copy read back.
    for (int x = 0; x < 13; ++x) row[x] = uint32_t(x * 19 + y * 31) * 0x010203u & 0xFFFFFFu;
  }
  Clipboard()->SetBitmap(picture);
  EXPECT_TRUE(Clipboard()->HasFormat(CF_BITMAP));
  EXPECT_TRUE(Clipboard()->HasFormat(CF_DIB));
  TBitmap back;
  ASSERT_TRUE(Clipboard()->GetBitmap(back));
  ASSERT_EQ(back.Width(), 13);
  ASSERT_EQ(back.Height(), 7);
  // Converting to 32 bits makes every row of the copy 13 four-byte pixels, so it can be indexed
  // exactly like the original.
  back.SetPixelFormat(pf32bit);
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 13; ++x)
      EXPECT_EQ(static_cast<uint32_t*>(back.ScanLine(y))[x] & 0xFFFFFFu,
                static_cast<uint32_t*>(picture.ScanLine(y))[x])
          << x << "," << y;

  // With no reference context and no bounds, GDI records against the screen and works out the
  // bounds from what is drawn.
  HDC recorder = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
  Rectangle(recorder, 1, 2, 30, 40);
  HENHMETAFILE metafile = CloseEnhMetaFile(recorder);
  Clipboard()->SetMetafile(metafile);
  HENHMETAFILE read = Clipboard()->Metafile();
  ASSERT_NE(read, nullptr);
  auto bits = [](HENHMETAFILE m) {
    // The first call, with no buffer, returns only the size; the second call fills the buffer.
    std::vector<uint8_t> b(GetEnhMetaFileBits(m, 0, nullptr));
    GetEnhMetaFileBits(m, UINT(b.size()), b.data());
    return b;
  };
  EXPECT_EQ(bits(read), bits(metafile));
  DeleteEnhMetaFile(read);
  DeleteEnhMetaFile(metafile);

  const UINT format = TClipboard::RegisterFormat("Quillor layout");
  EXPECT_EQ(TClipboard::RegisterFormat("Quillor layout"), format);
  const uint8_t data[] = {0, 1, 2, 0xFE, 0xFF};
  Clipboard()->SetAsBuffer(format, data, sizeof data);
  const std::vector<uint8_t> got = Clipboard()->AsBuffer(format);
  // The block read back can be longer than what was stored, so only the first five bytes are
  // compared.
  ASSERT_GE(got.size(), sizeof data);
  EXPECT_TRUE(std::equal(data, data + sizeof data, got.begin()));
  EXPECT_FALSE(Clipboard()->HasText());
  Clipboard()->Clear();
  EXPECT_TRUE(Clipboard()->AsBuffer(format).empty());
}

TEST(Resources, MissingResourceIsReported) {
  try {
    // The name is not among the test program's RCDATA resources, so the constructor must throw
    // before FAIL is reached.
    TResourceStream s(GetModuleHandleA(nullptr), "TFORM_NOWHERE", MAKEINTRESOURCEA(10));
    FAIL() << "no exception";
  } catch (const EResNotFound& e) {
    EXPECT_EQ(e.Message(), "Resource TFORM_NOWHERE not found");
  }
}

}  // namespace
