// Starting a hyperlink under Wine: the shell call the start makes, seen
// through its seam, and a real start that the shell hands to a protocol
// handler registered in the test's own prefix, which writes the link it
// was given into a file. Then the hyperlink editor on a form, driven by
// real input: the start key, the clicks, the hand cursor, the prefix a
// validated text gains, and the link colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "editors/vxEditorsModules.h"
#include "editors_ext/vxHyperLinkEdit.h"
#include "editors_ext/vxHyperLinkEditShell.h"
#include "support/RealInput.h"
#include "foundation/vxControls.h"
#include "foundation/vxLookAndFeelPaintersRegistry.h"
#include "platform/ColorContrast.h"
#include "support/TestSupport.h"

namespace {

struct ShellCall {
  int count = 0;
  bool ownerless = false;
  String verb, file;
  bool bareCall = false;
  int show = 0;
};
ShellCall lastCall;

HINSTANCE WINAPI RecordShellCall(HWND owner, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR folder,
                                 INT show) {
  ++lastCall.count;
  lastCall.ownerless = owner == nullptr;
  lastCall.verb = verb;
  lastCall.file = file;
  lastCall.bareCall = parameters == nullptr && folder == nullptr;
  lastCall.show = show;
  return reinterpret_cast<HINSTANCE>(intptr_t(42));
}

// The recorder in place of the shell while it lives.
class RecordedShell {
 public:
  RecordedShell() {
    lastCall = {};
    shell_ = vxHyperLinkShellExecute;
    vxHyperLinkShellExecute = RecordShellCall;
  }
  ~RecordedShell() { vxHyperLinkShellExecute = shell_; }

 private:
  TvxShellExecuteA shell_ = nullptr;
};

class HyperLinkStart : public testing::Test {
  RecordedShell shell_;
};

TEST_F(HyperLinkStart, TheShellOpensThePrefixedLinkMaximised) {
  vxStartHyperLink(" example.org ", upOnlyOnExecute, "http://");
  EXPECT_EQ(lastCall.count, 1);
  EXPECT_TRUE(lastCall.ownerless);
  EXPECT_EQ(lastCall.verb, "OPEN");
  EXPECT_EQ(lastCall.file, "http://example.org");
  EXPECT_TRUE(lastCall.bareCall);
  EXPECT_EQ(lastCall.show, SW_SHOWMAXIMIZED);

  vxStartHyperLink("example.org", upNever, "http://");
  EXPECT_EQ(lastCall.file, "example.org");
  vxStartHyperLink("   ", upAlways, "http://");
  EXPECT_EQ(lastCall.count, 2);  // a blank text starts nothing
}

// A protocol whose handler (the command interpreter) writes the link into
// a file of a fresh folder; both go away with the object.
class LinkProtocol {
 public:
  static constexpr const char* kScheme = "qe-hyperlink-test";

  LinkProtocol() {
    char system[MAX_PATH] = {};
    GetSystemDirectoryA(system, MAX_PATH);
    const String command = "\"" + String(system) + "\\cmd.exe\" /c echo %1>\"" + Output() + "\"";
    HKEY key;
    RegCreateKeyExA(HKEY_CLASSES_ROOT, kScheme, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr);
    RegSetValueExA(key, "URL Protocol", 0, REG_SZ, reinterpret_cast<const BYTE*>(""), 1);
    RegCloseKey(key);
    RegCreateKeyExA(HKEY_CLASSES_ROOT, (String(kScheme) + "\\shell\\open\\command").c_str(), 0, nullptr, 0,
                    KEY_WRITE, nullptr, &key, nullptr);
    RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(command.c_str()),
                   DWORD(command.size() + 1));
    RegCloseKey(key);
  }
  ~LinkProtocol() { RegDeleteTreeA(HKEY_CLASSES_ROOT, kScheme); }

  String Output() const { return folder_.File("link.txt"); }

  // The line the handler wrote, once it is whole; waits for changes in the
  // folder, up to 20 seconds.
  String WaitForLink() const {
    HANDLE change = FindFirstChangeNotificationA(folder_.Path().c_str(), FALSE,
                                                 FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_SIZE);
    const DWORD deadline = GetTickCount() + 20000;
    String line;
    for (;;) {
      std::ifstream in(Output().c_str(), std::ios::binary);
      std::stringstream text;
      text << in.rdbuf();
      line = text.str();
      if (line.ends_with("\r\n")) break;
      const DWORD now = GetTickCount();
      if (int32_t(deadline - now) <= 0 || WaitForSingleObject(change, deadline - now) != WAIT_OBJECT_0) break;
      FindNextChangeNotification(change);
    }
    FindCloseChangeNotification(change);
    return Trim(line);
  }

 private:
  testing_support::TempDir folder_;
};

TEST(HyperLinkShell, ARegisteredHandlerReceivesTheStartedLink) {
  LinkProtocol protocol;
  vxStartHyperLink("page", upOnlyOnExecute, String(LinkProtocol::kScheme) + ":");
  EXPECT_EQ(protocol.WaitForLink(), "qe-hyperlink-test:page");
}

using real_input::Key;
using real_input::Keys;
using real_input::MouseAt;
using real_input::MouseTo;
using real_input::Pump;
using real_input::PumpUntil;

class HyperLinkEditControl : public ShownFormSuite<320, 160> {
 protected:
  void SetUp() override {
    edit.SetParent(form);
    edit.SetBounds(10, 10, 160, 21);
    other.SetParent(form);
    other.SetBounds(10, 60, 100, 21);
    edit.SetEditValue(Variant(String("example.org")));
    Pump();
  }

  void Focus() {
    edit.SetFocus();
    Pump();
  }
  static void Chord(uint16_t modifier, uint16_t key) {
    Keys({{modifier, false}, {key, false}, {key, true}, {modifier, true}});
    Pump();
  }
  // A point on the editor's text, on the screen.
  TPoint OnText() { return edit.ClientToScreen(TPoint(20, 10)); }
  TPoint Away() { return form->ClientToScreen(TPoint(250, 120)); }

  RecordedShell shell_;
  TvxFoundationModules foundation_;
  TvxEditorsModules editors_;
  TvxHyperLinkEdit edit{nullptr};
  TEdit other{nullptr};
};

// Ctrl+Enter (StartKey) starts the link with the prefix in front and
// leaves the text as it is; Enter alone does not; OnStartClick takes the
// shell's place.
TEST_F(HyperLinkEditControl, TheStartKeyOpensThePrefixedLink) {
  edit.Properties()->SetUsePrefix(upOnlyOnExecute);
  Focus();
  Key(VK_RETURN);
  Pump();
  EXPECT_EQ(lastCall.count, 0);
  Chord(VK_CONTROL, VK_RETURN);
  EXPECT_EQ(lastCall.count, 1);
  EXPECT_EQ(lastCall.file, "http://example.org");
  EXPECT_EQ(lastCall.verb, "OPEN");
  EXPECT_EQ(lastCall.show, SW_SHOWMAXIMIZED);
  EXPECT_EQ(edit.GetDisplayText(), "example.org");

  int handled = 0;
  edit.Properties()->OnStartClick = [&](TObject* sender) { handled += sender == &edit; };
  Chord(VK_CONTROL, VK_RETURN);
  EXPECT_EQ(handled, 1);
  EXPECT_EQ(lastCall.count, 1);
}

// Without SingleClick a double click starts the link and a click does
// not; with it a click does, unless the press dragged over text to select
// it.
TEST_F(HyperLinkEditControl, ClicksStartTheLink) {
  MouseTo(OnText(), true);
  Pump();
  EXPECT_EQ(lastCall.count, 0);
  MouseTo(OnText(), true);
  Pump();
  EXPECT_EQ(lastCall.count, 1);
  EXPECT_EQ(lastCall.file, "http://example.org");

  MouseAt(Away());
  edit.Properties()->SetSingleClick(true);
  other.SetFocus();
  Pump();
  MouseTo(OnText(), true);
  Pump();
  EXPECT_EQ(lastCall.count, 2);

  MouseAt(edit.ClientToScreen(TPoint(4, 10)), MOUSEEVENTF_LEFTDOWN);
  MouseAt(edit.ClientToScreen(TPoint(60, 10)));
  MouseAt(edit.ClientToScreen(TPoint(60, 10)), MOUSEEVENTF_LEFTUP);
  Pump();
  EXPECT_GT(edit.GetSelectionLength(), 0);
  EXPECT_EQ(lastCall.count, 2);
  MouseAt(Away());
}

// With SingleClick the pointer over the editor shows the hand on the
// editor and its inner edit, and the default cursor comes back when it
// leaves; without SingleClick the cursor stays.
TEST_F(HyperLinkEditControl, ASingleClickLinkShowsTheHand) {
  TWinControl* inner = edit.InnerEdit()->GetInnerControl();
  MouseAt(Away());
  MouseAt(OnText());
  Pump();
  EXPECT_EQ(edit.Cursor(), crDefault);
  MouseAt(Away());
  Pump();

  edit.Properties()->SetSingleClick(true);
  MouseAt(OnText());
  PumpUntil([&] { return edit.Cursor() == crvxHandPoint; });
  EXPECT_EQ(edit.Cursor(), crvxHandPoint);
  EXPECT_EQ(inner->Cursor(), crvxHandPoint);
  MouseAt(Away());
  PumpUntil([&] { return edit.Cursor() == crDefault; });
  EXPECT_EQ(edit.Cursor(), crDefault);
  EXPECT_EQ(inner->Cursor(), crDefault);
}

// With upAlways a typed text gains the prefix when the focus leaves; a
// text that has it keeps one.
TEST_F(HyperLinkEditControl, ALeavingTextGainsThePrefix) {
  edit.SetEditValue(Variant(String()));
  Focus();
  for (char c : String("a.org")) Key(uint16_t(VkKeyScanA(c) & 0xFF));
  Pump();
  other.SetFocus();
  Pump();
  EXPECT_EQ(VarToStr(edit.GetEditValue()), "http://a.org");
  EXPECT_EQ(edit.GetDisplayText(), "http://a.org");

  Focus();
  Key(VK_END);
  Key(VK_BACK);
  Pump();
  other.SetFocus();
  Pump();
  EXPECT_EQ(VarToStr(edit.GetEditValue()), "http://a.or");
}

// The text shows underlined in the link colour, which follows LinkColor.
TEST_F(HyperLinkEditControl, TheTextShowsInTheLinkColour) {
  TFont* font = edit.InnerEdit()->GetInnerControl()->Font();
  EXPECT_EQ(font->Color(), clBlue);
  EXPECT_TRUE(font->Style() & fsUnderline);
  edit.Properties()->SetLinkColor(clRed);
  Pump();
  EXPECT_EQ(font->Color(), clRed);
}

// A painter registered as a skin, whose link and editor text colours are
// its own.
class LinkSkinPainter : public TvxFlatLookAndFeelPainter {
 public:
  static constexpr TColor kLink = TColor(0x008000);  // green
  static constexpr TColor kText = TColor(0x404040);
  TColor HyperLinkTextColor() const override { return kLink; }
  TColor EditorTextColor(TvxEditorColorKind) const override { return kText; }
  TColor EditorBackgroundColor(TvxEditorColorKind) const override { return clWhite; }
};

// The pixels of the painted editor in a colour, and the colour most of its
// text area (left of any button) shows: its ground.
struct TLinkPicture {
  int Inked = 0;
  COLORREF Ground = 0;
};
TLinkPicture PaintedLink(TvxHyperLinkEdit& edit, COLORREF ink) {
  TBitmap picture;
  picture.SetPixelFormat(pf24bit);
  picture.SetSize(edit.Width(), edit.Height());
  edit.PaintTo(picture.Canvas()->Handle(), 0, 0);
  TLinkPicture result;
  std::map<COLORREF, int> seen;
  for (int y = 3; y < edit.Height() - 3; ++y)
    for (int x = 3; x < edit.Width() / 2; ++x) {
      const COLORREF c = GetPixel(picture.Canvas()->Handle(), x, y);
      result.Inked += c == ink;
      ++seen[c];
    }
  result.Ground = std::max_element(seen.begin(), seen.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
  return result;
}

uint32_t Rgb(COLORREF c) { return uint32_t(GetRValue(c)) << 16 | GetGValue(c) << 8 | GetBValue(c); }

// A disabled link is drawn in the link colour, as an enabled one: the
// default blue reads on the disabled ground far above 2:1. Under a skin,
// whose own link colour takes the place of the default blue, a disabled
// link keeps that colour too, not the skin's editor text colour.
TEST_F(HyperLinkEditControl, ADisabledLinkShowsInTheLinkColour) {
  TFont* font = edit.InnerEdit()->GetInnerControl()->Font();
  EXPECT_GT(PaintedLink(edit, RGB(0, 0, 255)).Inked, 10);
  edit.SetEnabled(false);
  Pump();
  EXPECT_EQ(font->Color(), clBlue);
  EXPECT_EQ(edit.StyleDisabled()->GetTextColor(), clBlue);
  const TLinkPicture disabled = PaintedLink(edit, RGB(0, 0, 255));
  EXPECT_GT(disabled.Inked, 10);
  const double contrast = colorcontrast::Contrast(Rgb(RGB(0, 0, 255)), Rgb(disabled.Ground));
  EXPECT_GE(contrast, colorcontrast::kNormalText) << std::hex << disabled.Ground;
  std::printf("blue on the disabled ground #%06X reads %.1f:1\n", Rgb(disabled.Ground), contrast);

  static const LinkSkinPainter skin;
  vxGetStylePainterRegistry()->RegisterPainter("LinkSkin", &skin, nullptr);
  edit.Style()->GetLookAndFeel()->SetSkinName("LinkSkin");
  Pump();
  for (bool enabled : {true, false}) {
    SCOPED_TRACE(enabled ? "enabled" : "disabled");
    edit.SetEnabled(enabled);
    Pump();
    EXPECT_EQ(font->Color(), LinkSkinPainter::kLink);
    TColor background = clNone, text = clNone;
    edit.GetViewInfo()->GetEditSkinColors(background, text);
    EXPECT_EQ(text, LinkSkinPainter::kLink);
    EXPECT_GT(PaintedLink(edit, ColorToRGB(LinkSkinPainter::kLink)).Inked, 10);
  }
  edit.Style()->GetLookAndFeel()->SetSkinName("");
  vxGetStylePainterRegistry()->UnregisterPainter("LinkSkin");
}

}  // namespace
