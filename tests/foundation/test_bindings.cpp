// The bindings of the optional system libraries, under Wine: GDI+ and its
// units loader, the desktop window manager, loading from the system folder
// only, and the modules' start-up order.
#include <gtest/gtest.h>

#include <cstdlib>

#include "foundation/vdGDIPlusAPI.h"
#include "foundation/vdOffice11.h"
#include "foundation/vxDWMApi.h"
#include "foundation/vxModules.h"
#include "platform/ClassRegistry.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/SystemLibrary.h"
#include "support/TestSupport.h"

namespace bindings_test {

using namespace Gdiplus;

namespace {

// GetSystemDirectoryA answers the number of characters it copied, and that count bounds the
// String, so the rest of the buffer is never read.
String SystemFolder() {
  char folder[MAX_PATH];
  return String(folder, GetSystemDirectoryA(folder, MAX_PATH));
}

// The copied length bounds the String as in SystemFolder; a null module gives the running
// executable's own path, which the XP test uses to name its registry key.
String ModulePath(HMODULE module) {
  char path[MAX_PATH];
  return String(path, GetModuleFileNameA(module, path, MAX_PATH));
}

// The copied library sits in a temporary folder that is made the current one, so an ordinary
// LoadLibrary search finds it by name, while SafeLoadSystemLibrary must refuse it by bare name, by
// full path, and by a relative path.
TEST(SystemLibrary, LoadsFromTheSystemFolderOnly) {
  testing_support::TempDir dir;
  const String planted = dir.File("qe_fnd_planted.dll");
  ASSERT_TRUE(CopyFileA(QE_PLANTED_DLL, planted.c_str(), FALSE));
  // Saved here and restored below, so later tests do not run from the temporary folder.
  const String saved = [] {
    char cwd[MAX_PATH];
    return String(cwd, GetCurrentDirectoryA(MAX_PATH, cwd));
  }();
  ASSERT_TRUE(SetCurrentDirectoryA(dir.Path().c_str()));
  // The planted library is loadable the ordinary way, never the safe one.
  HMODULE ordinary = LoadLibraryA("qe_fnd_planted.dll");
  EXPECT_NE(ordinary, nullptr);
  // Freed before the safe calls, so the planted module is no longer loaded when
  // SafeLoadSystemLibrary is asked for the same name.
  if (ordinary) FreeLibrary(ordinary);
  EXPECT_EQ(SafeLoadSystemLibrary("qe_fnd_planted.dll"), nullptr);
  EXPECT_EQ(SafeLoadSystemLibrary(planted), nullptr);
  // A relative path that leads back into a system folder is refused as well, just like the full
  // path above.
  EXPECT_EQ(SafeLoadSystemLibrary("..\\system32\\gdiplus.dll"), nullptr);
  SetCurrentDirectoryA(saved.c_str());

  TSystemLibrary gdiplus("gdiplus.dll");
  ASSERT_TRUE(gdiplus.Loaded());
  // The loaded module's path must begin with the system folder; both sides are upper-cased because
  // Windows paths ignore case.
  EXPECT_EQ(AnsiUpperCase(ModulePath(gdiplus.Handle()).substr(0, SystemFolder().size())),
            AnsiUpperCase(SystemFolder()));
  EXPECT_NE(gdiplus.Proc("GdiplusStartup"), nullptr);
  EXPECT_EQ(gdiplus.Proc("NoSuchEntry"), nullptr);
  // An unknown library gives an object that reports it is not loaded; no error is raised.
  EXPECT_FALSE(TSystemLibrary("qe_no_such_library.dll").Loaded());
}

TEST(GdiPlus, BindsItsEntryPointsAndStartsOnTheFirstQuery) {
  // Unloaded first, so the test starts with nothing bound: the entry is null until
  // vdGpIsLibraryAvailable binds the library and starts it.
  vdUnloadGdiPlus();
  EXPECT_EQ(vdGpEntry(gpGdiplusStartup), nullptr);
  ASSERT_TRUE(vdGpIsLibraryAvailable());
  // Each of the gpEntryCount entries must be bound; a failure prints the entry's name from the
  // table, which the next line shows is indexed by the same enumeration.
  for (int i = 0; i < gpEntryCount; ++i) EXPECT_NE(vdGpEntry(TvdGpEntry(i)), nullptr) << vdGpEntryNames[i];
  EXPECT_STREQ(vdGpEntryNames[gpGdipCloneBitmapAreaI], "GdipCloneBitmapAreaI");
  // Started: a bitmap can be made.
  GpBitmap* bitmap = vdGpNewBitmap(4, 3);
  UINT width = 0;
  // vdGpProc casts the bound entry to the exported function's own type, taken with decltype.
  vdGpProc<decltype(&DllExports::GdipGetImageWidth)>(gpGdipGetImageWidth)(bitmap, &width);
  EXPECT_EQ(width, 4u);
  vdGpDisposeImage(bitmap);
  // Unloaded again so the next test finds the same unbound start.
  vdUnloadGdiPlus();
}

// The stub lookup answers a non-null dummy address for every name except GdipCreatePen1, and it
// records each name it is asked for.
TEST(GdiPlus, BindingStopsAtTheFirstMissingName) {
  void* entries[gpEntryCount];
  std::vector<String> asked;
  const auto lookup = [&](const char* name) -> void* {
    asked.emplace_back(name);
    return String(name) == "GdipCreatePen1" ? nullptr : &asked;
  };
  bool all = true;
  for (int i = 0; i < gpEntryCount; ++i) {
    // Each slot is filled with a non-null value first, so the final check proves that binding
    // cleared it.
    entries[i] = &asked;
    vdGpBindEntry(lookup, TvdGpEntry(i), entries[i], all);
  }
  // After the missing name, the flag is false and no further names are asked for. The count of
  // asked names equals the missing entry's index plus one, so names are asked in enumeration
  // order. That entry and every later one end null.
  EXPECT_FALSE(all);
  EXPECT_EQ(asked.back(), "GdipCreatePen1");
  EXPECT_EQ(asked.size(), size_t(gpGdipCreatePen1) + 1);
  for (int i = gpGdipCreatePen1; i < gpEntryCount; ++i) EXPECT_EQ(entries[i], nullptr);
}

TEST(GdiPlus, FailuresRaiseTheirStatus) {
  try {
    // Status 7 gives a message naming the operation and the code, and Status() keeps the number;
    // status 0 raises nothing.
    vdGpCheckStatus(7);
    FAIL();
  } catch (const EvdGdipException& e) {
    EXPECT_EQ(e.Message(), "Invalid operation in GDI+ (Code: 7)");
    EXPECT_EQ(e.Status(), 7);
  }
  EXPECT_NO_THROW(vdGpCheckStatus(0));
  // A real refusal: GDI+ will not make an empty bitmap.
  try {
    // GDI+ itself refuses a 0 x 0 bitmap, and that refusal is raised with its InvalidParameter
    // status.
    vdGpNewBitmap(0, 0);
    FAIL();
  } catch (const EvdGdipException& e) {
    EXPECT_EQ(e.Status(), InvalidParameter);
  }
  EXPECT_THROW(vdGpCheckSuccess(false), EvdGdipException);
  vdUnloadGdiPlus();
}

TEST(GdiPlus, Colors) {
  // TColor keeps red in the low byte, while the result is 0xAARRGGBB: 0x0000FF at alpha 128
  // becomes 0x80 then FF then 0000. clNone gives 0 whatever alpha is asked for, and a system
  // colour is first resolved through GetSysColor.
  EXPECT_EQ(vdGpColorFromColor(0x0000FF, 128), 0x80FF0000u);
  EXPECT_EQ(vdGpColorFromColor(clNone, 255), 0u);
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  EXPECT_EQ(vdGpColorFromColor(clBtnFace, 255),
            0xFF000000u | GetRValue(face) << 16 | GetGValue(face) << 8 | GetBValue(face));
}

TEST(GdiPlus, PictureFromAStreamOutlivesTheStream) {
  ASSERT_TRUE(vdGpIsLibraryAvailable());
  const CLSID png = vdGpLookupPngEncoder();
  // A zero first field is taken to mean no PNG encoder was found.
  ASSERT_NE(png.Data1, 0u);
  // A PNG written by GDI+ itself.
  GpBitmap* source = vdGpNewBitmap(5, 7);
  IStream* encoded = nullptr;
  ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &encoded), S_OK);
  vdGpCheckStatus(
      vdGpProc<decltype(&DllExports::GdipSaveImageToStream)>(gpGdipSaveImageToStream)(source, encoded, &png, nullptr));
  vdGpDisposeImage(source);
  HGLOBAL block = nullptr;
  // The stream owns its block (delete-on-release is TRUE), so the bytes are copied out before
  // Release frees it.
  GetHGlobalFromStream(encoded, &block);
  TMemoryStream bytes;
  bytes.WriteBuffer(GlobalLock(block), int64_t(GlobalSize(block)));
  GlobalUnlock(block);
  encoded->Release();

  bytes.SetPosition(0);
  GpBitmap* image = vdGpImageFromStream(bytes);
  // Emptying the stream straight after decoding means the size reads below depend only on the
  // image GDI+ holds.
  bytes.Clear();  // GDI+ reads its own copy
  UINT width = 0, height = 0;
  vdGpProc<decltype(&DllExports::GdipGetImageWidth)>(gpGdipGetImageWidth)(image, &width);
  vdGpProc<decltype(&DllExports::GdipGetImageHeight)>(gpGdipGetImageHeight)(image, &height);
  EXPECT_EQ(width, 5u);
  EXPECT_EQ(height, 7u);
  vdGpDisposeImage(image);
  vdUnloadGdiPlus();
}

// An empty rest of the stream goes through the same calls as any other:
// GDI+ is handed an empty block, and its refusal is the status raised.
TEST(GdiPlus, AnEmptyRestOfTheStreamRaisesGdiPlusesOwnStatus) {
  ASSERT_TRUE(vdGpIsLibraryAvailable());
  // A zero-sized block is handed to GDI+ directly first, to learn the status GDI+ itself gives for
  // empty input.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, 0);
  ASSERT_NE(block, nullptr);
  IStream* stream = nullptr;
  ASSERT_EQ(CreateStreamOnHGlobal(block, TRUE, &stream), S_OK);
  GpBitmap* bitmap = nullptr;
  const Status system =
      vdGpProc<decltype(&DllExports::GdipCreateBitmapFromStream)>(gpGdipCreateBitmapFromStream)(stream, &bitmap);
  stream->Release();
  ASSERT_NE(system, Ok);
  TMemoryStream bytes;
  bytes.WriteBuffer("\x89PNG", 4);
  // Two empty rests are tried: position 4 after the four bytes written, and position 0 of the
  // cleared stream. Each must raise exactly the status GDI+ gave, which is GenericError.
  for (int64_t at : {int64_t(4), int64_t(0)}) {
    if (at == 0) bytes.Clear();
    bytes.SetPosition(at);
    try {
      vdGpDisposeImage(vdGpImageFromStream(bytes));
      ADD_FAILURE() << "an empty rest decoded";
    } catch (const EvdGdipException& e) {
      EXPECT_EQ(e.Status(), system);
      EXPECT_EQ(e.Status(), GenericError);
    }
  }
  vdUnloadGdiPlus();
}

// A function-local static, so the log exists whenever a finaliser runs.
std::vector<String>& Log() {
  static std::vector<String> log;
  return log;
}
// Each entry is tagged " with GDI+" while gpGdipAlloc is still bound, so the log shows whether
// GDI+ was still up when that step ran.
void Note(const char* what) { Log().push_back(String(what) + (vdGpEntry(gpGdipAlloc) ? " with GDI+" : "")); }
void InitA() { Note("init A"); }
void FinalA() { Note("final A"); }
void FinalB() { Note("final B"); }
void FinalC() { Note("final C"); }

// The expected log shows that InitA runs when it is registered, that FinalC runs at its
// unregistering, and that at finalisation B runs before A. It also shows GDI+ was still bound for
// every step, and that it was shut down and the shared loader dropped only afterwards.
TEST(UnitsLoader, FinalisersRunLastToFirstAndGdiPlusStopsLast) {
  Log().clear();
  vdGDIPlusAPIInitialize();
  TvdUnitsLoader* loader = vdSharedUnitsLoader();
  ASSERT_NE(loader, nullptr);
  ASSERT_TRUE(vdGpIsLibraryAvailable());
  loader->RegisterUnit(InitA, FinalA);
  // A unit may have no initialiser, only a finaliser.
  loader->RegisterUnit(nullptr, FinalB);
  loader->RegisterUnit(nullptr, FinalC);
  loader->UnregisterUnit(FinalC);  // runs at once
  loader->UnregisterUnit(FinalC);  // no longer registered: nothing
  loader->UnregisterUnit(InitA);   // never registered as a finaliser
  vdGDIPlusAPIFinalize();
  EXPECT_EQ(Log(), (std::vector<String>{"init A with GDI+", "final C with GDI+", "final B with GDI+",
                                        "final A with GDI+"}));
  EXPECT_EQ(vdSharedUnitsLoader(), nullptr);
  EXPECT_EQ(vdGpEntry(gpGdipAlloc), nullptr);  // shut down after the last
}

TEST(Dwm, BoundOnSystemsFromVista) {
  // A major version above 5 is required, because the binding is only expected from Vista on.
  ASSERT_GT(vdWin32MajorVersion(), 5u);
  vxDWMApiInitialize();
  EXPECT_TRUE(vxDWMApiAvailable());
  EXPECT_NE(vxDWMApi::DwmIsCompositionEnabled, nullptr);
  // Asked each time; the answer is the system's.
  BOOL enabled = FALSE;
  vxDWMApi::DwmIsCompositionEnabled(&enabled);
  // The wrapper's answer must match a direct call to the bound entry.
  EXPECT_EQ(vxDwmCompositionEnabled(), enabled != FALSE);
  // After finalising, the entry is null and both queries answer false.
  vxDWMApiFinalize();
  EXPECT_FALSE(vxDWMApiAvailable());
  EXPECT_FALSE(vxDwmCompositionEnabled());
  EXPECT_EQ(vxDWMApi::DwmIsCompositionEnabled, nullptr);
}

// Run by the test below in a process that Wine tells it runs on XP.
TEST(Dwm, ChildOnXp) {
  // Runs only when the parent test sets this variable in the child's environment; otherwise it is
  // skipped.
  if (!std::getenv("QE_DWM_XP_CHILD")) GTEST_SKIP() << "runs as a child process";
  ASSERT_EQ(vdWin32MajorVersion(), 5u);
  vxDWMApiInitialize();
  EXPECT_FALSE(vxDWMApiAvailable());
  EXPECT_FALSE(vxDwmCompositionEnabled());
  // On XP, dwmapi.dll is never loaded at all.
  EXPECT_EQ(GetModuleHandleA("dwmapi.dll"), nullptr);
}

TEST(Dwm, SkippedWhenTheSystemIsXp) {
  const String exe = ModulePath(nullptr);
  // Wine reads per-program settings under AppDefaults keyed by the executable's file name, which
  // is taken after the last slash or backslash.
  const String key = "Software\\Wine\\AppDefaults\\" + exe.substr(exe.find_last_of("\\/") + 1);
  HKEY h = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &h, nullptr),
            ERROR_SUCCESS);
  const char version[] = "winxp64";
  // sizeof counts the terminating NUL, which a REG_SZ value includes.
  RegSetValueExA(h, "Version", 0, REG_SZ, reinterpret_cast<const BYTE*>(version), sizeof version);
  // The child runs only Dwm.ChildOnXp with the variable set; exit code 0 means its checks passed.
  const int code = testing_support::RunSelf("Dwm.ChildOnXp", {"QE_DWM_XP_CHILD=1"});
  // The value and key are removed before the result is checked, so a failed child does not leave
  // the setting behind.
  RegDeleteValueA(h, "Version");
  RegCloseKey(h);
  RegDeleteKeyA(HKEY_CURRENT_USER, key.c_str());
  EXPECT_EQ(code, 0);
}

std::vector<String>& Steps() {
  static std::vector<String> steps;
  return steps;
}

TEST(Modules, StartInOrderAndStopInReverse) {
  std::vector<String> names;
  for (const TvxModule& m : vxFoundationModules()) names.emplace_back(m.Name);
  // This list is the start order; stopping runs it backwards.
  EXPECT_EQ(names, (std::vector<String>{"vdCore", "vxClasses", "vxGeometry", "vdGDIPlusAPI", "vxDWMApi",
                                         "vdUxTheme", "vdThemeManager", "vxDrawTextUtils", "vxGraphics",
                                         "vdGDIPlusClasses", "vdOffice11", "vxControls", "vxLookAndFeels",
                                         "vxLookAndFeelPainters", "vxContainer", "vxImageList", "vxScrollBar",
                                         "vxButtons"}));

  Steps().clear();
  const std::vector<TvxModule> modules = {
      {"a", [] { Steps().push_back("start a"); }, [] { Steps().push_back("stop a"); }},
      {"b", [] { Steps().push_back("start b"); }, [] { Steps().push_back("stop b"); }},
      {"c", [] { throw Exception("c cannot start"); }, [] { Steps().push_back("stop c"); }},
  };
  // Module c throws while starting, so a and b are stopped in reverse and the exception still
  // reaches the caller. c's stop never runs, because c never started.
  EXPECT_THROW(vxStartModules(modules), Exception);
  EXPECT_EQ(Steps(), (std::vector<String>{"start a", "start b", "stop b", "stop a"}));

  // The real modules start and stop cleanly, twice over.
  for (int round = 0; round < 2; ++round) {
    TvxFoundationModules foundation;
    EXPECT_NE(FindClass("TvxRect"), nullptr);
    EXPECT_NE(FindClass("TvxBitmap32"), nullptr);
    EXPECT_NE(vdSharedUnitsLoader(), nullptr);
    EXPECT_TRUE(vdOffice11GradientFillBound());
  }
  // Once stopped, the gradient entry is unbound, TvxRect is unregistered and the shared loader is
  // gone.
  EXPECT_FALSE(vdOffice11GradientFillBound());
  EXPECT_EQ(FindClass("TvxRect"), nullptr);
  // The bitmap classes stay known for streaming once the modules stop.
  EXPECT_NE(FindClass("TvxBitmap"), nullptr);
  EXPECT_NE(FindClass("TvxBitmap32"), nullptr);
  EXPECT_EQ(vdSharedUnitsLoader(), nullptr);
}

}  // namespace

}  // namespace bindings_test
