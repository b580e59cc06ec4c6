// The rich editor under Wine: its value as rich text that round-trips
// byte for byte, text that is no rich text, memo mode, the control's
// window class, version and events, its lines, typing into it, the
// off-screen rendering, files through the converters of their extensions,
// embedded objects, and the colours of the editor's state and look, which
// show but are never written into the value.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include <richedit.h>

#include <cstdlib>


#include "editors/vxEditorsModules.h"
#include "editors/vxVariants.h"
#include "editors_ext/vxRichEdit.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Memo.h"
#include "support/RealInput.h"
#include "foundation/vxLookAndFeelPaintersRegistry.h"
#include "platform/ui/Menus.h"
#include "platform/ui/OleForm.h"
#include "support/TestSupport.h"
#include "platform/ColorContrast.h"
#include "foundation/LightTheme.h"
#include "foundation/vdGDIPlusAPI.h"
#include "foundation/vdThemeManager.h"
#include "foundation/vdUxTheme.h"

namespace {

using real_input::Chord;
using real_input::Key;
using real_input::MouseTo;
using real_input::Pump;
using real_input::PumpUntil;

String RichWindowTextOf(HWND window) {
  char text[4096] = {};
  GetWindowTextA(window, text, sizeof text);
  return text;
}

class RichEditTest : public testing::Test {
 protected:
  RichEditTest() {
    vxRichEditInitialize();
    form_.SetBounds(80, 80, 420, 300);
    edit_ = new TvxRichEdit(&form_);
    edit_->SetParent(&form_);
    edit_->SetBounds(20, 20, 300, 120);
    form_.Show();
    SetForegroundWindow(form_.Handle());
    Pump();
  }
  ~RichEditTest() override { vxRichEditFinalize(); }

  TvxRichInnerEdit* Inner() { return edit_->RichInner(); }
  static String FileBytes(const String& path) {
    TFileStream file(path, fmOpenRead);
    TStringStream bytes;
    bytes.CopyFrom(file, 0);
    return bytes.DataString();
  }
  // The colour the character at position shows in: its own, or the
  // window-text colour for the automatic one.
  static COLORREF ShownColorAt(TvxRichEdit& edit, LONG position) {
    CHARRANGE range{position, position + 1};
    SendMessageA(edit.RichInner()->Handle(), EM_EXSETSEL, 0, LPARAM(&range));
    CHARFORMATA format{};
    format.cbSize = sizeof format;
    SendMessageA(edit.RichInner()->Handle(), EM_GETCHARFORMAT, SCF_SELECTION, LPARAM(&format));
    return format.dwEffects & CFE_AUTOCOLOR ? GetSysColor(COLOR_WINDOWTEXT) : format.crTextColor;
  }
  // A word of its own colour shows in it where that reads on the editor's
  // background; where it does not (a dark blue on a dark skin), in a
  // colour that does, 2:1, of the same hue.
  static void ExpectShownReadably(TvxRichEdit& edit, LONG position, COLORREF own) {
    const auto rgb = [](COLORREF c) {
      return uint32_t(GetRValue(c)) << 16 | uint32_t(GetGValue(c)) << 8 | GetBValue(c);
    };
    const COLORREF shown = ShownColorAt(edit, position);
    const COLORREF ground = COLORREF(ColorToRGB(edit.RichInner()->Color()));
    if (colorcontrast::Contrast(rgb(own), rgb(ground)) >= colorcontrast::kLegible) {
      EXPECT_EQ(shown, own);
      return;
    }
    EXPECT_GE(colorcontrast::Contrast(rgb(shown), rgb(ground)), colorcontrast::kLegible);
    const auto strongestChannel = [](COLORREF c) {
      const int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
      return r >= g && r >= b ? 0 : g >= b ? 1 : 2;
    };
    EXPECT_EQ(strongestChannel(shown), strongestChannel(own));
  }
  String Value() { return VarToStr(edit_->GetEditValue()); }
  String WindowText() {
    char text[16384] = {};
    GetWindowTextA(Inner()->Handle(), text, sizeof text);
    return text;
  }

  TvxFoundationModules foundation_;
  TvxEditorsModules editors_;
  TForm form_{nullptr};
  TvxRichEdit* edit_;
};

TEST_F(RichEditTest, TheValueIsRichTextThatRoundTripsByteForByte) {
  EXPECT_EQ(TvxRichEdit(nullptr).Width(), 185);
  EXPECT_TRUE(VarIsNull(edit_->GetEditValue()));

  const String source = "{\\rtf1\\ansi{\\fonttbl{\\f0 Tahoma;}}\\f0\\fs20 plain {\\b bold} {\\i italic}\\par second line}";
  edit_->SetEditValue(Variant(source));
  EXPECT_EQ(WindowText(), "plain bold italic\r\nsecond line");
  const String first = Value();
  ASSERT_TRUE(vxIsRichText(first)) << first;
  EXPECT_NE(first.find("\\b"), String::npos) << "the formatting is kept";

  // What the editor wrote, read back and written again, is the same bytes.
  edit_->SetEditValue(Variant(first));
  EXPECT_EQ(Value(), first);
  edit_->SetEditValue(Variant(Value()));
  EXPECT_EQ(Value(), first);

  // Null clears the document, and the value reads Null until the text changes.
  edit_->SetEditValue(Null());
  EXPECT_TRUE(VarIsNull(edit_->GetEditValue()));
  EXPECT_EQ(WindowText(), "");
}

// A value set by code changes the document: OnChange and OnEditValueChanged
// fire once each, in memo mode as well, and the editor is not modified.
TEST_F(RichEditTest, AValueSetByCodeFiresTheChangeEventsOnce) {
  int changes = 0, editValueChanges = 0;
  edit_->Properties()->OnChange = [&](TObject*) { ++changes; };
  edit_->Properties()->OnEditValueChanged = [&](TObject*) { ++editValueChanges; };
  for (bool memoMode : {false, true}) {
    SCOPED_TRACE(memoMode);
    edit_->Properties()->SetMemoMode(memoMode);
    Pump();
    changes = editValueChanges = 0;
    edit_->SetEditValue(Variant(String(memoMode ? "three" : "{\\rtf1\\ansi one\\par two}")));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(editValueChanges, 1);
    EXPECT_FALSE(edit_->Modified());
  }
}

TEST_F(RichEditTest, TextThatIsNoRichTextLoadsAsPlainText) {
  const struct {
    const char* value;
    const char* shown;
  } cases[] = {
      {"just words", "just words"},
      {"{\\RTF1 capitals are no marker}", "{\\RTF1 capitals are no marker}"},
      {"{\\rtf", "{\\rtf"},  // rich text that does not parse
  };
  for (const auto& c : cases) {
    edit_->SetEditValue(Variant(String(c.value)));
    EXPECT_EQ(WindowText(), c.shown) << c.value;
    EXPECT_TRUE(vxIsRichText(Value())) << c.value;
  }

  // A long line survives the trip through rich text whole.
  edit_->Properties()->SetWordWrap(false);
  const String line(5000, 'x');
  edit_->SetEditValue(Variant(line + "y"));
  const String rich = Value();
  edit_->SetEditValue(Variant(String()));
  edit_->SetEditValue(Variant(rich));
  EXPECT_EQ(WindowText(), line + "y");
  EXPECT_EQ(vxRichToPlainText(rich), line + "y");
  // The lines read at most 4096 characters of a line.
  EXPECT_EQ(edit_->RichLines()->Strings(0), String(vxRichEditLineLimit, 'x'));
}

TEST_F(RichEditTest, MemoModeHoldsPlainText) {
  edit_->Properties()->SetMemoMode(true);
  edit_->SetEditValue(Variant(String("{\\rtf1\\ansi first\\par second}")));
  EXPECT_EQ(WindowText(), "first\r\nsecond");
  EXPECT_EQ(Value(), "first\r\nsecond");
  EXPECT_EQ(SendMessageA(Inner()->Handle(), EM_GETTEXTMODE, 0, 0) & (TM_PLAINTEXT | TM_RICHTEXT), TM_PLAINTEXT);

  // Back in rich mode the text stays, now as rich text.
  edit_->Properties()->SetMemoMode(false);
  EXPECT_EQ(SendMessageA(Inner()->Handle(), EM_GETTEXTMODE, 0, 0) & (TM_PLAINTEXT | TM_RICHTEXT), TM_RICHTEXT);
  EXPECT_EQ(WindowText(), "first\r\nsecond");
  EXPECT_TRUE(vxIsRichText(Value()));
}

TEST_F(RichEditTest, TheControlsClassVersionAndEvents) {
  EXPECT_EQ(SendMessageA(Inner()->Handle(), EM_GETEVENTMASK, 0, 0), 0x07AD0001);
  EXPECT_EQ(Inner()->Version(), 200);
  EXPECT_EQ(edit_->RichLines()->GetLineBreak(), "\r");
  char className[64] = {};
  GetClassNameA(Inner()->Handle(), className, sizeof className);
  EXPECT_STREQ(className, "TvxRichInnerEdit");

  // The older class: version 100, lines end in CR LF, and the text survives
  // the new window.
  edit_->SetEditValue(Variant(String("{\\rtf1 kept {\\b bold}}")));
  edit_->Properties()->SetRichEditClass(recRichEdit10);
  EXPECT_EQ(Inner()->Version(), 100);
  EXPECT_EQ(edit_->RichLines()->GetLineBreak(), "\r\n");
  EXPECT_EQ(WindowText(), "kept bold");
  EXPECT_NE(Value().find("\\b"), String::npos);
  EXPECT_EQ(SendMessageA(Inner()->Handle(), EM_GETEVENTMASK, 0, 0), 0x07AD0001);
}

// The inner edit is the platform's rich edit, not the memo's native memo;
// the editor reaches it through its own helper, which answers the inner
// edit's interfaces and leaves a new inner edit with neither plain-text
// streams nor word wrap until the editor's properties give them.
TEST_F(RichEditTest, TheInnerEditIsAPlatformRichEditWithItsOwnHelper) {
  EXPECT_NE(dynamic_cast<TRichEdit*>(Inner()), nullptr);
  EXPECT_EQ(dynamic_cast<TvxCustomInnerMemo*>(static_cast<TWinControl*>(Inner())), nullptr);
  IvxCustomInnerEdit* inner = Inner()->GetHelper();
  EXPECT_EQ(inner, static_cast<IvxCustomInnerEdit*>(Inner()->Helper()));
  EXPECT_NE(dynamic_cast<IvxInnerTextEdit*>(inner), nullptr);
  EXPECT_EQ(inner->GetInnerControl(), Inner());
  EXPECT_EQ(edit_->QueryInnerMemo(), static_cast<IvxInnerMemo*>(Inner()->Helper()));
  EXPECT_TRUE(Inner()->WordWrap());  // the editor's WordWrap, True by default

  TvxRichInnerEdit loose(nullptr);
  loose.SetPlainText(true);
  loose.SetWordWrap(true);
  TvxRichInnerEditHelper helper(&loose);
  EXPECT_FALSE(loose.PlainText());
  EXPECT_FALSE(loose.WordWrap());
  TvxRichInnerEdit fresh(nullptr);
  EXPECT_FALSE(fresh.WordWrap());
  EXPECT_FALSE(fresh.PlainText());
}

TEST_F(RichEditTest, LinesInsertAtTheirPlaceAndNowhereElse) {
  TvxRichEditStrings* lines = edit_->RichLines();
  edit_->SetEditValue(Variant(String("one\r\nthree")));
  ASSERT_EQ(lines->Count(), 2);
  lines->Insert(1, "two");
  lines->Insert(3, "four");  // at Count: after the last line
  lines->Insert(5, "never");  // beyond Count: nothing
  ASSERT_EQ(lines->Count(), 4);
  EXPECT_EQ(lines->Strings(0), "one");
  EXPECT_EQ(lines->Strings(1), "two");
  EXPECT_EQ(lines->Strings(2), "three");
  EXPECT_EQ(lines->Strings(3), "four");
  lines->Insert(0, "a\r\nb");
  EXPECT_EQ(lines->Strings(0), "a");
  EXPECT_EQ(lines->Strings(1), "b");
  EXPECT_EQ(lines->Strings(2), "one");
  // Lines added together report no move of the selection.
  int selectionChanges = 0;
  edit_->Properties()->OnSelectionChange = [&](TObject*) { ++selectionChanges; };
  TStringList more;
  more.Add("five");
  more.Add("six");
  lines->AddStrings(more);
  EXPECT_EQ(lines->Strings(lines->Count() - 1), "six");
  EXPECT_EQ(selectionChanges, 0);
  lines->Insert(0, "zero");
  EXPECT_GT(selectionChanges, 0);
  edit_->Properties()->OnSelectionChange = nullptr;

  // The selected text is the control's, whose positions count a line
  // break as one character.
  edit_->SetEditValue(Variant(String("ab\r\ncd")));
  SendMessageA(Inner()->Handle(), EM_SETSEL, 3, 5);
  EXPECT_EQ(edit_->QueryInnerTextEdit()->GetSelText(), "cd");

  // Saving the selection alone writes only the selected words.
  edit_->SetEditValue(Variant(String("alpha beta gamma")));
  SendMessageA(Inner()->Handle(), EM_SETSEL, 6, 10);
  TStringStream selection;
  edit_->SaveSelectionToStream(selection);
  EXPECT_EQ(vxRichToPlainText(selection.DataString()), "beta");
}

// A rich editor that notes each selection change its rich edit reports.
class TSelectionNotingRichEdit : public TvxRichEdit {
 public:
  using TvxRichEdit::TvxRichEdit;
  std::vector<String>* Seen = nullptr;

 protected:
  void HandleInnerSelectionChange() override {
    Seen->push_back("handled");
    TvxRichEdit::HandleInnerSelectionChange();
  }
};

// A selection the user moves, or the program sets, is one change: the
// editor handles it once and fires OnSelectionChange inside that, once.
TEST_F(RichEditTest, ASelectionChangeIsHandledOnceAndFiresOnSelectionChangeOnce) {
  std::vector<String> seen;
  auto* noting = new TSelectionNotingRichEdit(&form_);
  noting->Seen = &seen;
  noting->SetParent(&form_);
  noting->SetBounds(20, 150, 300, 80);
  noting->Properties()->OnSelectionChange = [&](TObject* sender) {
    EXPECT_EQ(sender, noting);
    seen.push_back("event");
  };
  noting->SetEditValue(Variant(String("alpha beta")));
  MouseTo(noting->ClientToScreen(TPoint(10, 10)), true);
  ASSERT_TRUE(PumpUntil([&] { return noting->RichInner()->Focused(); }));
  real_input::Key(VK_HOME);
  Pump();
  const std::vector<String> once{"handled", "event"};

  seen.clear();
  Chord(VK_SHIFT, VK_RIGHT);
  ASSERT_TRUE(PumpUntil([&] { return !seen.empty(); }));
  Pump();
  EXPECT_EQ(seen, once);
  EXPECT_EQ(noting->GetSelectionLength(), 1);

  seen.clear();
  SendMessageA(noting->RichInner()->Handle(), EM_SETSEL, 6, 10);
  Pump();
  EXPECT_EQ(seen, once);
}

TEST_F(RichEditTest, TypingMakesTheValueRichText) {
  ASSERT_TRUE(VarIsNull(edit_->GetEditValue()));
  const TPoint p = edit_->ClientToScreen(TPoint(40, 20));
  MouseTo(p, true);
  PumpUntil([&] { return Inner()->Focused(); });
  real_input::Type("hi");
  PumpUntil([&] { return WindowText() == "hi"; });
  EXPECT_EQ(WindowText(), "hi");
  EXPECT_TRUE(vxIsRichText(Value())) << Value();
  EXPECT_EQ(vxRichToPlainText(Value()), "hi");
  // The rich text ends with its closing brace, no NUL byte behind it.
  EXPECT_EQ(Value().find('\0'), String::npos);
  EXPECT_EQ(TrimRight(Value()).back(), '}');
}

// The events a form sets on the editor's properties fire as the control
// reports: the selection moved by a key, a size the content asks for,
// protected text and data left on the clipboard; and what the user does
// asks the editor's leave: typing and formatting paragraphs.
TEST_F(RichEditTest, TheEditorsEventsFireAsTheControlReports) {
  TvxRichEditProperties* p = edit_->Properties();
  int selectionChanges = 0, asked = 0;
  std::vector<TRect> resizes;
  std::vector<std::pair<int, int>> protectedRanges;
  bool allowProtected = false;
  p->OnSelectionChange = [&](TObject* sender) {
    EXPECT_EQ(sender, edit_);
    ++selectionChanges;
  };
  p->OnResizeRequest = [&](TObject*, const TRect& r) { resizes.push_back(r); };
  p->OnProtectChange = [&](TObject*, int start, int end, bool& allow) {
    protectedRanges.emplace_back(start, end);
    allow = allowProtected;
  };
  bool allowEdit = false;
  edit_->OnEditing = [&](TObject*, bool& canEdit) {
    ++asked;
    canEdit = allowEdit;
  };
  edit_->SetEditValue(Variant(String("{\\rtf1 open {\\protect shut} open}")));
  MouseTo(edit_->ClientToScreen(TPoint(10, 10)), true);
  ASSERT_TRUE(PumpUntil([&] { return Inner()->Focused(); }));

  // Keys move the selection: the event fires.
  const int seen = selectionChanges;
  real_input::Key(VK_HOME);
  real_input::Key(VK_RIGHT);
  ASSERT_TRUE(PumpUntil([&] { return selectionChanges > seen; }));

  // Formatting a paragraph asks leave (the format is applied whatever the
  // answer); typing asks it before the change.
  int before = asked;
  PARAFORMAT format{};
  format.cbSize = sizeof format;
  format.dwMask = PFM_ALIGNMENT;
  format.wAlignment = PFA_CENTER;
  SendMessageA(Inner()->Handle(), EM_SETPARAFORMAT, 0, LPARAM(&format));
  EXPECT_GT(asked, before);
  allowEdit = true;
  before = asked;
  real_input::Type("x");
  ASSERT_TRUE(PumpUntil([&] { return WindowText() == "oxpen shut open"; })) << WindowText();
  EXPECT_GT(asked, before);

  // Protected text and data left on the clipboard: Wine's rich edit keeps
  // neither, so their notifications are sent to the editor as the control
  // sends them to its parent.
  const auto notify = [&](NMHDR& header, UINT code) {
    header.hwndFrom = Inner()->Handle();
    header.idFrom = UINT_PTR(GetDlgCtrlID(Inner()->Handle()));
    header.code = code;
    return SendMessageA(edit_->Handle(), WM_NOTIFY, header.idFrom, LPARAM(&header));
  };
  ENPROTECTED change{};
  change.msg = WM_CHAR;
  change.chrg = {6, 10};
  EXPECT_NE(notify(change.nmhdr, EN_PROTECTED), 0) << "refused";
  ASSERT_EQ(protectedRanges.size(), 1u);
  EXPECT_EQ(protectedRanges[0], std::make_pair(6, 10));
  allowProtected = true;
  EXPECT_EQ(notify(change.nmhdr, EN_PROTECTED), 0) << "allowed";
  int savedObjects = -1, savedCharacters = -1;
  bool keep = false;
  p->OnSaveClipboard = [&](TObject*, int objects, int characters, bool& save) {
    savedObjects = objects;
    savedCharacters = characters;
    save = keep;
  };
  ENSAVECLIPBOARD left{};
  left.cObjectCount = 1;
  left.cch = 12;
  EXPECT_NE(notify(left.nmhdr, EN_SAVECLIPBOARD), 0) << "not kept";
  EXPECT_EQ(savedObjects, 1);
  EXPECT_EQ(savedCharacters, 12);
  keep = true;
  EXPECT_EQ(notify(left.nmhdr, EN_SAVECLIPBOARD), 0) << "kept";

  // Asked for its size, the content answers in the editor's coordinates.
  SendMessageA(Inner()->Handle(), EM_REQUESTRESIZE, 0, 0);
  ASSERT_FALSE(resizes.empty());
  EXPECT_GE(resizes.back().Left, edit_->Left());
  EXPECT_GE(resizes.back().Top, edit_->Top());
  EXPECT_GT(resizes.back().Height(), 0);
}

// With AutoURLDetect a left click on a link fires OnURLClick with the
// link's text and the button; lines typed with Enter make the content ask
// for more height (OnResizeRequest).
TEST_F(RichEditTest, ALinkClickedAndLinesTypedFireTheirEvents) {
  TvxRichEditProperties* p = edit_->Properties();
  std::vector<std::pair<String, TMouseButton>> clicks;
  std::vector<TRect> resizes;
  p->OnURLClick = [&](TObject* sender, const String& url, TMouseButton button) {
    EXPECT_EQ(sender, edit_);
    clicks.emplace_back(url, button);
  };
  p->OnResizeRequest = [&](TObject*, const TRect& r) { resizes.push_back(r); };
  p->SetAutoURLDetect(true);
  edit_->SetEditValue(Variant(String("see http://example.org/ here")));
  Pump();
  const HWND window = Inner()->Handle();
  // A point on the link's ninth character, inside its line.
  POINTL at{};
  SendMessageA(window, EM_POSFROMCHAR, WPARAM(&at), 12);
  const int lineHeight = Inner()->Font()->Height() < 0 ? -Inner()->Font()->Height() : 13;
  MouseTo(Inner()->ClientToScreen(TPoint(at.x + 2, at.y + lineHeight / 2)), true);
  ASSERT_TRUE(PumpUntil([&] { return !clicks.empty(); }));
  EXPECT_EQ(clicks[0].first, "http://example.org/");
  EXPECT_EQ(clicks[0].second, mbLeft);
  EXPECT_EQ(clicks.size(), 1u);

  // Lines typed at the end: the content grows and asks for its height.
  real_input::Chord(VK_CONTROL, VK_END);
  resizes.clear();
  for (int i = 0; i < 3; ++i) Key(VK_RETURN);
  ASSERT_TRUE(PumpUntil([&] { return !resizes.empty(); }));
  EXPECT_GE(resizes.back().Left, edit_->Left());
  EXPECT_GE(resizes.back().Top, edit_->Top());
  EXPECT_GT(resizes.back().Height(), 0);

}

// The link notifications reach the editor's events outside design time;
// at design time they are the control's alone.
TEST_F(RichEditTest, LinksReachTheEditorOutsideDesignTimeOnly) {
  TvxRichEditProperties* p = edit_->Properties();
  std::vector<String> moves, clicks;
  p->OnURLMove = [&](TObject*, const String& url) { moves.push_back(url); };
  p->OnURLClick = [&](TObject*, const String& url, TMouseButton) { clicks.push_back(url); };
  edit_->SetEditValue(Variant(String("see http://example.org/ here")));
  const auto link = [&](UINT mouse) {
    ENLINK notice{};
    notice.nmhdr.hwndFrom = Inner()->Handle();
    notice.nmhdr.idFrom = UINT_PTR(GetDlgCtrlID(Inner()->Handle()));
    notice.nmhdr.code = EN_LINK;
    notice.msg = mouse;
    notice.chrg = {4, 23};
    SendMessageA(edit_->Handle(), WM_NOTIFY, notice.nmhdr.idFrom, LPARAM(&notice));
  };
  for (const bool designing : {false, true}) {
    SCOPED_TRACE(designing ? "design time" : "run time");
    edit_->SetDesigning(designing);
    moves.clear();
    clicks.clear();
    for (const UINT mouse : {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP}) link(mouse);
    const std::vector<String> expected =
        designing ? std::vector<String>{} : std::vector<String>{"http://example.org/"};
    EXPECT_EQ(moves, expected);
    EXPECT_EQ(clicks, expected);
  }
  edit_->SetDesigning(false);
}

// A middle click on the text is the editor's, at the same place; in memo
// mode the line of a position at a line's start is that line, and the
// empty last line is 0 long; the editor's bars follow the control when
// its timer fires.
TEST_F(RichEditTest, MiddleClicksLinesAndTimersReachTheEditor) {
  std::vector<std::pair<TMouseButton, TPoint>> downs;
  edit_->OnMouseDown = [&](TObject*, TMouseButton button, TShiftState, int x, int y) {
    downs.emplace_back(button, TPoint(x, y));
  };
  const TPoint at = edit_->ClientToScreen(TPoint(60, 30));
  SetCursorPos(at.X, at.Y);
  INPUT middle[2]{};
  middle[0].type = middle[1].type = INPUT_MOUSE;
  middle[0].mi.dwFlags = MOUSEEVENTF_MIDDLEDOWN;
  middle[1].mi.dwFlags = MOUSEEVENTF_MIDDLEUP;
  SendInput(2, middle, sizeof(INPUT));
  ASSERT_TRUE(PumpUntil([&] { return !downs.empty(); }));
  EXPECT_EQ(downs[0].first, mbMiddle);
  EXPECT_EQ(downs[0].second, TPoint(60, 30));

  edit_->Properties()->SetMemoMode(true);
  edit_->SetEditValue(Variant(String("ab\r\ncd\r\n")));
  const HWND inner = Inner()->Handle();
  for (int line = 0; line < 3; ++line) {
    const LRESULT start = SendMessageA(inner, EM_LINEINDEX, WPARAM(line), 0);
    EXPECT_EQ(SendMessageA(inner, EM_EXLINEFROMCHAR, 0, start), line) << line;
  }
  const LRESULT end = GetWindowTextLengthA(inner);
  EXPECT_EQ(SendMessageA(inner, EM_LINELENGTH, WPARAM(end), 0), 0);
  EXPECT_EQ(SendMessageA(inner, EM_LINELENGTH, 0, 0), 2);

  edit_->Properties()->SetMemoMode(false);
  edit_->Properties()->SetScrollBars(ssVertical);
  String text;
  for (int i = 0; i < 60; ++i) text += "line " + std::to_string(i) + "\r\n";
  edit_->SetEditValue(Variant(text));
  Pump();
  ASSERT_TRUE(edit_->VScrollBar() && edit_->VScrollBar()->IsShown());
  // The control scrolls by itself (a drag past its edge); its timer brings
  // the editor's bar along.
  IvxInnerTextEdit* native = edit_->QueryInnerTextEdit();
  native->CallNativeWindowProc(WM_VSCROLL, SB_PAGEDOWN, 0);
  native->CallNativeWindowProc(WM_VSCROLL, SB_PAGEDOWN, 0);
  const int scrolled = GetScrollPos(Inner()->Handle(), SB_VERT);
  ASSERT_GT(scrolled, 0);
  EXPECT_NE(edit_->VScrollBar()->Position(), scrolled);
  SendMessageA(Inner()->Handle(), WM_TIMER, 0x4711, 0);
  EXPECT_EQ(edit_->VScrollBar()->Position(), scrolled);
}

TEST_F(RichEditTest, OffScreenRenderingMeasuresAndDrawsTheText) {
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  ReleaseDC(nullptr, screen);
  TFont font;
  font.SetName("Tahoma");
  font.SetSize(10);
  TvxCustomRichEditProperties* properties = edit_->Properties();
  EXPECT_EQ(vxDrawRichText(dc, TRect(0, 0, 200, 0), "", true, clBlack, clWhite, &font, properties), 0);
  const int one = vxDrawRichText(dc, TRect(0, 0, 200, 0), "{\\rtf1 one}", true, clBlack, clWhite, &font, properties);
  const int three = vxDrawRichText(dc, TRect(0, 0, 200, 0), "{\\rtf1 one\\par two\\par three}", true, clBlack,
                                   clWhite, &font, properties);
  EXPECT_GT(one, 8);
  EXPECT_GT(three, 2 * one);

  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = 120;
  info.bmiHeader.biHeight = -40;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(dc, bitmap);
  vxDrawRichText(dc, TRect(0, 0, 120, 40), "{\\rtf1 Wide words}", false, clBlack, clYellow, &font, properties);
  GdiFlush();
  int dark = 0, yellow = 0;
  for (int i = 0; i < 120 * 40; ++i) {
    const uint32_t px = static_cast<const uint32_t*>(bits)[i] & 0xFFFFFF;
    dark += px == 0x000000;
    yellow += px == 0xFFFF00;
  }
  EXPECT_GT(dark, 20) << "the text is drawn";
  EXPECT_GT(yellow, 120 * 40 / 2) << "on the background colour";
  // The rendering takes the properties' alignment: right-aligned text
  // stands in the right half.
  const auto leftmostDark = [&] {
    int leftmost = 120;
    for (int i = 0; i < 120 * 40; ++i)
      if ((static_cast<const uint32_t*>(bits)[i] & 0xFFFFFF) == 0) leftmost = std::min(leftmost, i % 120);
    return leftmost;
  };
  EXPECT_LT(leftmostDark(), 20);
  properties->GetAlignment()->SetHorz(taRightJustify);
  vxDrawRichText(dc, TRect(0, 0, 120, 40), "{\\rtf1 ab}", false, clBlack, clYellow, &font, properties);
  GdiFlush();
  EXPECT_GT(leftmostDark(), 60);
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
}

}  // namespace

namespace {

// A file format of its own: every byte one higher than the text's.
class TShiftedConversion : public TConversion {
 public:
  static const TConversionClass* ClassInfo() {
    static const TConversionClass info{
        []() -> std::unique_ptr<TConversion> { return std::make_unique<TShiftedConversion>(); }};
    return &info;
  }
  int ConvertReadStream(TStream& stream, uint8_t* buffer, int count) override {
    const int read = TConversion::ConvertReadStream(stream, buffer, count);
    for (int i = 0; i < read; ++i) --buffer[i];
    return read;
  }
  int ConvertWriteStream(TStream& stream, const uint8_t* buffer, int count) override {
    std::string shifted(reinterpret_cast<const char*>(buffer), size_t(count));
    for (char& c : shifted) ++c;
    return TConversion::ConvertWriteStream(stream, reinterpret_cast<const uint8_t*>(shifted.data()), count);
  }
};

// A converter that fails whatever it is asked.
class TFailingConversion : public TConversion {
 public:
  static const TConversionClass* ClassInfo() {
    static const TConversionClass info{
        []() -> std::unique_ptr<TConversion> { return std::make_unique<TFailingConversion>(); }};
    return &info;
  }
  int ConvertReadStream(TStream&, uint8_t*, int) override { throw EReadError("Stream read error"); }
  int ConvertWriteStream(TStream&, const uint8_t*, int) override { throw EWriteError("Stream write error"); }
};

}  // namespace

TEST_F(RichEditTest, FilesGoThroughTheConverterOfTheirExtension) {
  testing_support::TempDir folder;
  TvxRichEditStrings* lines = edit_->RichLines();
  const String document = "{\\rtf1\\ansi first {\\b bold}\\par second}";
  edit_->SetEditValue(Variant(document));
  const String rich = Value();

  // Rich text and plain text files pass the bytes unchanged, through one
  // converter made once.
  EXPECT_EQ(lines->Converter(), nullptr);
  lines->SaveToFile(folder.File("upper.RTF"));
  TConversion* passThrough = lines->Converter();
  ASSERT_NE(passThrough, nullptr);
  lines->SaveToFile(folder.File("lower.txt"));
  lines->SaveToFile(folder.File("unknown.doc"));
  EXPECT_EQ(lines->Converter(), passThrough);
  EXPECT_EQ(FileBytes(folder.File("upper.RTF")), rich);
  EXPECT_EQ(FileBytes(folder.File("lower.txt")), rich);

  // A converter registered for an extension, in any case, takes its files
  // both ways.
  vxRegisterConversionFormat("SHIFTED", TShiftedConversion::ClassInfo());
  vxRegisterConversionFormat("broken", TFailingConversion::ClassInfo());
  lines->SaveToFile(folder.File("doc.shifted"));
  EXPECT_NE(dynamic_cast<TShiftedConversion*>(lines->Converter()), nullptr);
  String shifted = rich;
  for (char& c : shifted) ++c;
  EXPECT_EQ(FileBytes(folder.File("doc.shifted")), shifted);
  edit_->SetEditValue(Variant(String("replaced")));
  lines->LoadFromFile(folder.File("doc.shifted"));
  EXPECT_EQ(WindowText(), "first bold\r\nsecond");
  // The converter is the file's: the value, and other streams, are the
  // document's own rich text.
  EXPECT_EQ(Value(), rich);

  // A converter that fails stops the transfer: the file is neither read
  // nor written.
  const struct {
    bool save;
    const char* message;
  } failures[] = {{true, "Failed to Save Stream"}, {false, "Failed to Load Stream"}};
  for (const auto& failure : failures) {
    try {
      if (failure.save)
        lines->SaveToFile(folder.File("doc.broken"));
      else
        lines->LoadFromFile(folder.File("doc.broken"));
      ADD_FAILURE() << failure.message;
    } catch (const EOutOfResources& e) {
      EXPECT_STREQ(e.what(), failure.message);
    }
  }
  EXPECT_EQ(FileBytes(folder.File("doc.broken")), "");

  // Those registered are forgotten at module end.
  vxRichEditFinalize();
  vxRichEditInitialize();
  lines->SaveToFile(folder.File("again.shifted"));
  EXPECT_EQ(FileBytes(folder.File("again.shifted")), Value());
}

namespace {

// A picture object of ole32's (a static metafile) that counts how it is
// closed, and how many references the rich edit still holds.
class TWatchedObject final : public IOleObject {
 public:
  explicit TWatchedObject(IOleObject* picture) : picture_(picture) {}
  ~TWatchedObject() { picture_->Release(); }

  int NoSaveCloses = 0;
  LONG References() const { return references_; }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (iid == IID_IUnknown || iid == IID_IOleObject) {
      *object = static_cast<IOleObject*>(this);
      AddRef();
      return S_OK;
    }
    return picture_->QueryInterface(iid, object);
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(++references_); }
  ULONG STDMETHODCALLTYPE Release() override { return ULONG(--references_); }
  HRESULT STDMETHODCALLTYPE SetClientSite(IOleClientSite* site) override { return picture_->SetClientSite(site); }
  HRESULT STDMETHODCALLTYPE GetClientSite(IOleClientSite** site) override { return picture_->GetClientSite(site); }
  HRESULT STDMETHODCALLTYPE SetHostNames(LPCOLESTR app, LPCOLESTR object) override {
    return picture_->SetHostNames(app, object);
  }
  HRESULT STDMETHODCALLTYPE Close(DWORD option) override {
    NoSaveCloses += option == OLECLOSE_NOSAVE;
    return picture_->Close(option);
  }
  HRESULT STDMETHODCALLTYPE SetMoniker(DWORD which, IMoniker* moniker) override {
    return picture_->SetMoniker(which, moniker);
  }
  HRESULT STDMETHODCALLTYPE GetMoniker(DWORD assign, DWORD which, IMoniker** moniker) override {
    return picture_->GetMoniker(assign, which, moniker);
  }
  HRESULT STDMETHODCALLTYPE InitFromData(IDataObject* data, BOOL creation, DWORD reserved) override {
    return picture_->InitFromData(data, creation, reserved);
  }
  HRESULT STDMETHODCALLTYPE GetClipboardData(DWORD reserved, IDataObject** data) override {
    return picture_->GetClipboardData(reserved, data);
  }
  HRESULT STDMETHODCALLTYPE DoVerb(LONG verb, LPMSG msg, IOleClientSite* site, LONG index, HWND parent,
                                   LPCRECT rect) override {
    return picture_->DoVerb(verb, msg, site, index, parent, rect);
  }
  HRESULT STDMETHODCALLTYPE EnumVerbs(IEnumOLEVERB** verbs) override { return picture_->EnumVerbs(verbs); }
  HRESULT STDMETHODCALLTYPE Update() override { return picture_->Update(); }
  HRESULT STDMETHODCALLTYPE IsUpToDate() override { return picture_->IsUpToDate(); }
  HRESULT STDMETHODCALLTYPE GetUserClassID(CLSID* id) override { return picture_->GetUserClassID(id); }
  HRESULT STDMETHODCALLTYPE GetUserType(DWORD form, LPOLESTR* type) override {
    return picture_->GetUserType(form, type);
  }
  HRESULT STDMETHODCALLTYPE SetExtent(DWORD aspect, SIZEL* size) override { return picture_->SetExtent(aspect, size); }
  HRESULT STDMETHODCALLTYPE GetExtent(DWORD aspect, SIZEL* size) override { return picture_->GetExtent(aspect, size); }
  HRESULT STDMETHODCALLTYPE Advise(IAdviseSink* sink, DWORD* connection) override {
    return picture_->Advise(sink, connection);
  }
  HRESULT STDMETHODCALLTYPE Unadvise(DWORD connection) override { return picture_->Unadvise(connection); }
  HRESULT STDMETHODCALLTYPE EnumAdvise(IEnumSTATDATA** advise) override { return picture_->EnumAdvise(advise); }
  HRESULT STDMETHODCALLTYPE GetMiscStatus(DWORD aspect, DWORD* status) override {
    return picture_->GetMiscStatus(aspect, status);
  }
  HRESULT STDMETHODCALLTYPE SetColorScheme(LOGPALETTE* palette) override { return picture_->SetColorScheme(palette); }

 private:
  LONG references_ = 1;
  IOleObject* picture_;
};

// OLE for the test's span; the editor and its form go first.
struct TOleSession {
  TOleSession() { OleInitialize(nullptr); }
  ~TOleSession() { OleUninitialize(); }
};

class RichEditOleTest : private TOleSession, public RichEditTest {
 protected:
  // A static picture (an enhanced metafile) made by ole32 in the storage
  // that the rich edit's callback hands out, wrapped to be watched.
  std::unique_ptr<TWatchedObject> NewPicture(IStorage** storage) {
    EXPECT_EQ(Inner()->OleCallback()->GetNewStorage(storage), S_OK);
    HDC dc = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
    Rectangle(dc, 0, 0, 40, 20);
    HENHMETAFILE metafile = CloseEnhMetaFile(dc);
    EXPECT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    SetClipboardData(CF_ENHMETAFILE, metafile);
    CloseClipboard();
    IDataObject* data = nullptr;
    EXPECT_EQ(OleGetClipboard(&data), S_OK);
    FORMATETC format{CF_ENHMETAFILE, nullptr, DVASPECT_CONTENT, -1, TYMED_ENHMF};
    IOleObject* picture = nullptr;
    EXPECT_EQ(OleCreateStaticFromData(data, IID_IOleObject, OLERENDER_FORMAT, &format, nullptr, *storage,
                                      reinterpret_cast<void**>(&picture)),
              S_OK);
    data->Release();
    return std::make_unique<TWatchedObject>(picture);
  }

  // Inserts the object at the selection as a person's insertion does.
  HRESULT Insert(TWatchedObject& object, IStorage* storage) {
    IRichEditOle* ole = Inner()->RichEditOle();
    IOleClientSite* site = nullptr;
    ole->GetClientSite(&site);
    REOBJECT record{};
    record.cbStruct = sizeof record;
    record.cp = REO_CP_SELECTION;
    object.GetUserClassID(&record.clsid);
    record.poleobj = &object;
    record.pstg = storage;
    record.polesite = site;
    record.dvaspect = DVASPECT_CONTENT;
    const HRESULT result = ole->InsertObject(&record);
    site->Release();
    return result;
  }
};

}  // namespace

TEST_F(RichEditOleTest, TheCallbackAnswersAsTheEditorSays) {
  IRichEditOleCallback* callback = Inner()->OleCallback();
  EXPECT_EQ(Inner()->RichEditOle(), nullptr) << "objects are off by default";

  // Storage: a compound file of its own for each object.
  IStorage* storage = nullptr;
  ASSERT_EQ(callback->GetNewStorage(&storage), S_OK);
  IStream* stream = nullptr;
  EXPECT_EQ(storage->CreateStream(L"Contents", STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, &stream),
            S_OK);
  stream->Release();
  STATSTG stat{};
  EXPECT_EQ(storage->Stat(&stat, STATFLAG_NONAME), S_OK);
  EXPECT_EQ(stat.type, DWORD(STGTY_STORAGE));
  storage->Release();

  // Insertions at the selection (-1) are the editor's event's to allow;
  // others always are.
  CLSID asked = CLSID_NULL;
  bool allow = false;
  edit_->Properties()->SetOnQueryInsertObject([&](TObject*, bool& allowInsert, const GUID& classId) {
    asked = classId;
    allowInsert = allow;
  });
  CLSID picture = CLSID_Picture_EnhMetafile;
  EXPECT_EQ(callback->QueryInsertObject(&picture, nullptr, 12), S_OK);
  EXPECT_EQ(asked, CLSID_NULL);
  EXPECT_EQ(callback->QueryInsertObject(&picture, nullptr, -1), E_NOTIMPL);
  EXPECT_EQ(asked, CLSID_Picture_EnhMetafile);
  allow = true;
  EXPECT_EQ(callback->QueryInsertObject(&picture, nullptr, -1), S_OK);

  // Drops: link with Ctrl and Shift, copy with Ctrl, else move, when the
  // source allows it; a drag's own effect is left alone.
  const struct {
    BOOL drag;
    DWORD keys, allowed, effect;
  } drops[] = {
      {FALSE, MK_CONTROL | MK_SHIFT, DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK, DROPEFFECT_LINK},
      {FALSE, MK_CONTROL, DROPEFFECT_COPY | DROPEFFECT_MOVE, DROPEFFECT_COPY},
      {FALSE, 0, DROPEFFECT_COPY | DROPEFFECT_MOVE, DROPEFFECT_MOVE},
      {FALSE, MK_CONTROL, DROPEFFECT_MOVE, DROPEFFECT_MOVE},
      {TRUE, MK_CONTROL, DROPEFFECT_COPY | DROPEFFECT_MOVE, DROPEFFECT_COPY | DROPEFFECT_MOVE},
  };
  for (const auto& drop : drops) {
    DWORD effect = drop.allowed;
    EXPECT_EQ(callback->GetDragDropEffect(drop.drag, drop.keys, &effect), S_OK);
    EXPECT_EQ(effect, drop.effect) << drop.keys << " " << drop.allowed;
  }
  IDataObject* data = reinterpret_cast<IDataObject*>(1);
  EXPECT_EQ(callback->GetClipboardData(nullptr, RECO_COPY, &data), E_NOTIMPL);
  EXPECT_EQ(data, nullptr);
  EXPECT_EQ(callback->QueryAcceptData(nullptr, nullptr, RECO_PASTE, TRUE, nullptr), S_OK);

  // The in-place frame is the form's OLE form object, with objects on,
  // and the shortcuts of its menu's groups 0, 2 and 4 are shared.
  TMainMenu menu(nullptr);
  int opened = 0;
  TMenuItem* file = menu.Items()->Add("&File");
  file->Add("&Open", [&](TObject*) { ++opened; })->SetShortCut(scCtrl | 'O');
  TMenuItem* edit = menu.Items()->Add("&Edit");
  edit->SetGroupIndex(1);
  edit->Add("&Copy")->SetShortCut(scCtrl | 'C');
  TMenuItem* window = menu.Items()->Add("&Window");
  window->SetGroupIndex(2);
  window->Add("&Next")->SetShortCut(scShift | VK_F6);
  form_.SetMenu(&menu);
  IOleInPlaceFrame* frame = nullptr;
  IOleInPlaceUIWindow* document = nullptr;
  OLEINPLACEFRAMEINFO info{};
  info.cb = sizeof info;
  EXPECT_EQ(callback->GetInPlaceContext(&frame, &document, &info), E_NOTIMPL);
  edit_->Properties()->SetAllowObjects(true);
  ASSERT_NE(Inner()->RichEditOle(), nullptr);
  callback = Inner()->OleCallback();
  ASSERT_EQ(callback->GetInPlaceContext(&frame, &document, &info), S_OK);
  EXPECT_EQ(info.hwndFrame, form_.Handle());
  EXPECT_FALSE(info.fMDIApp);
  ASSERT_EQ(info.cAccelEntries, 2u);
  ACCEL shared[2]{};
  ASSERT_EQ(CopyAcceleratorTableA(info.haccel, shared, 2), 2);
  EXPECT_EQ(shared[0].fVirt, FVIRTKEY | FCONTROL);
  EXPECT_EQ(shared[0].key, 'O');
  EXPECT_EQ(shared[1].fVirt, FVIRTKEY | FSHIFT);
  EXPECT_EQ(shared[1].key, VK_F6);
  // The command is the menu's: it chooses the item.
  EXPECT_TRUE(menu.DispatchCommand(shared[0].cmd));
  EXPECT_EQ(opened, 1);
  IOleFormObject* formObject = nullptr;
  EXPECT_EQ(document->QueryInterface(IID_IOleFormObject, reinterpret_cast<void**>(&formObject)), S_OK);
  EXPECT_EQ(static_cast<IOleFormObject*>(TOleForm::Of(&form_, false)), formObject);
  formObject->Release();
  frame->Release();
  document->Release();

  // Showing the object's own tools makes the edit the form's active OLE
  // control; the container's tools back let it go.
  EXPECT_EQ(callback->ShowContainerUI(FALSE), S_OK);
  EXPECT_EQ(TOleForm::Of(&form_)->ActiveOleControl(), Inner());
  EXPECT_EQ(callback->ShowContainerUI(TRUE), S_OK);
  EXPECT_EQ(TOleForm::Of(&form_)->ActiveOleControl(), nullptr);
  form_.SetMenu(nullptr);
  // A read-only editor's object is not activated.
  edit_->Properties()->SetReadOnly(true);
  EXPECT_EQ(callback->ShowContainerUI(FALSE), S_OK);
  EXPECT_EQ(TOleForm::Of(&form_)->ActiveOleControl(), nullptr);
}

TEST_F(RichEditOleTest, ObjectsAreInsertedAsAllowedAndClosedWithTheirWindow) {
  bool allow = false;
  edit_->Properties()->SetOnQueryInsertObject([&](TObject*, bool& allowInsert, const GUID&) { allowInsert = allow; });
  edit_->Properties()->SetAllowObjects(true);
  ASSERT_NE(Inner()->RichEditOle(), nullptr);
  edit_->SetEditValue(Variant(String("{\\rtf1 before after}")));
  SendMessageA(Inner()->Handle(), EM_SETSEL, 7, 7);

  IStorage* storage = nullptr;
  std::unique_ptr<TWatchedObject> refused = NewPicture(&storage);
  EXPECT_TRUE(FAILED(Insert(*refused, storage)));
  EXPECT_EQ(Inner()->RichEditOle()->GetObjectCount(), 0);
  storage->Release();

  allow = true;
  std::unique_ptr<TWatchedObject> first = NewPicture(&storage);
  ASSERT_EQ(Insert(*first, storage), S_OK);
  storage->Release();
  EXPECT_EQ(Inner()->RichEditOle()->GetObjectCount(), 1);

  // Objects off: the object is closed without saving before the window is
  // remade without OLE.
  edit_->Properties()->SetAllowObjects(false);
  EXPECT_EQ(first->NoSaveCloses, 1);
  EXPECT_EQ(Inner()->RichEditOle(), nullptr);
  EXPECT_EQ(WindowText().substr(0, 7), "before ");

  // Objects on again (the document keeps what it held, the picture too):
  // the window goes with the editor, and takes its objects along, closed,
  // with no reference left.
  edit_->Properties()->SetAllowObjects(true);
  const LONG kept = Inner()->RichEditOle()->GetObjectCount();
  std::unique_ptr<TWatchedObject> second = NewPicture(&storage);
  ASSERT_EQ(Insert(*second, storage), S_OK);
  storage->Release();
  EXPECT_EQ(Inner()->RichEditOle()->GetObjectCount(), kept + 1);
  delete edit_;
  edit_ = nullptr;
  EXPECT_EQ(second->NoSaveCloses, 1);
  EXPECT_EQ(second->References(), 1) << "only the test's own reference is left";
}

// A new state of the editor shows in the rich edit's background alone: the
// text keeps the colours it has, its own and the default one, and the
// selection stays.
TEST_F(RichEditTest, TheEditorsStateShowsInTheBackgroundOnly) {
  edit_->SetEditValue(Variant(String("{\\rtf1\\ansi{\\fonttbl{\\f0 Tahoma;}}{\\colortbl;\\red192\\green0\\blue0;}"
                                     "\\f0\\fs16 plain {\\cf1 red} plain}")));
  const auto colorAt = [&](LONG position) { return ShownColorAt(*edit_, position); };
  const COLORREF plain = GetSysColor(COLOR_WINDOWTEXT);
  const COLORREF red = RGB(192, 0, 0);
  const TColor enabledGround = Inner()->Color();
  for (const bool enabled : {false, true}) {
    SCOPED_TRACE(enabled ? "enabled again" : "disabled");
    SendMessageA(Inner()->Handle(), EM_SETSEL, 2, 4);
    edit_->SetEnabled(enabled);
    Pump();
    EXPECT_EQ(Inner()->Color(), edit_->GetViewInfo()->BackgroundColor);
    if (enabled)
      EXPECT_EQ(Inner()->Color(), enabledGround);
    else
      EXPECT_NE(Inner()->Color(), enabledGround);
    CHARRANGE selection{};
    SendMessageA(Inner()->Handle(), EM_EXGETSEL, 0, LPARAM(&selection));
    EXPECT_EQ(selection.cpMin, 2);
    EXPECT_EQ(selection.cpMax, 4);
    EXPECT_EQ(colorAt(0), plain);
    EXPECT_EQ(colorAt(6), red);
    EXPECT_EQ(colorAt(10), plain);
  }
}

// The editor's font reaches the rich edit: its face and size are the
// default format's, in which the text without a font of its own shows.
TEST_F(RichEditTest, TheEditorsFontIsTheDefaultFormatsFont) {
  edit_->SetEditValue(Variant(String("{\\rtf1\\ansi plain}")));
  TFont font;
  font.Assign(edit_->Font());
  font.SetName("Tahoma");
  font.SetSize(font.Size() + 6);
  edit_->Font()->Assign(&font);
  Pump();
  EXPECT_TRUE(Inner()->Font()->SameAs(*edit_->Font()));
  CHARFORMATA format{};
  format.cbSize = sizeof format;
  SendMessageA(Inner()->Handle(), EM_GETCHARFORMAT, SCF_DEFAULT, LPARAM(&format));
  EXPECT_STREQ(format.szFaceName, "Tahoma");
  EXPECT_NEAR(format.yHeight, font.Size() * 20, 15) << "twips of the size in points";
}

// A skin whose editors show light text on a dark ground.
class DarkSkinPainter : public TvxFlatLookAndFeelPainter {
 public:
  static const DarkSkinPainter& Painter() {
    static const DarkSkinPainter painter;
    return painter;
  }
  TColor EditorTextColor(TvxEditorColorKind kind) const override { return kind == eckDisabled ? clGray : clWhite; }
  TColor EditorBackgroundColor(TvxEditorColorKind) const override { return clBlack; }
};

// Text of formats of its own (a font, a size) in the default colour, and
// words of their own colours.
constexpr const char* kColoredDocument =
    "{\\rtf1\\ansi{\\fonttbl{\\f0 Tahoma;}}{\\colortbl;\\red192\\green0\\blue0;\\red0\\green0\\blue192;}"
    "\\f0\\fs16 plain {\\cf1 red} plain {\\cf2 blue} plain}";

// The value is the document, not its look: the text of the default colour
// is written as such in every state and look, the coloured words keep
// their colours, and the value shows its default text in the default
// colour of the editor it is loaded into; a colour that does not read on
// the editor's ground (the black default on a dark skin's black) shows in
// one that does.
TEST_F(RichEditTest, TheValueIsTheSameBytesWhateverTheEditorsLook) {
  vxGetStylePainterRegistry()->RegisterPainter("Dark", &DarkSkinPainter::Painter(), nullptr);
  const String document(kColoredDocument);
  testing_support::TempDir folder;
  constexpr LONG kPlain = 0, kRed = 6, kBlue = 16, kLastPlain = 22;
  const COLORREF red = RGB(192, 0, 0), blue = RGB(0, 0, 192);
  const auto dark = [](TvxRichEdit& e) { e.Style()->GetLookAndFeel()->SetSkinName("Dark"); };
  // The look, and the default colour of the text after it.
  const COLORREF black = GetSysColor(COLOR_WINDOWTEXT);
  const struct {
    const char* name;
    std::function<void(TvxRichEdit&)> apply;
    COLORREF plain;
  } looks[] = {
      {"enabled", [](TvxRichEdit&) {}, black},
      {"disabled", [](TvxRichEdit& e) { e.SetEnabled(false); }, black},
      {"navy text", [](TvxRichEdit& e) { e.Style()->SetTextColor(clNavy); }, black},
      {"dark skin", dark, black},
      {"dark skin, disabled", [&](TvxRichEdit& e) {
         dark(e);
         e.SetEnabled(false);
       }, black},
  };
  String expected, expectedSelection;
  for (const auto& look : looks) {
    for (const bool lookFirst : {true, false}) {
      SCOPED_TRACE(String(look.name) + (lookFirst ? ", then loaded" : ", after loading"));
      TvxRichEdit editor(nullptr);
      editor.SetParent(&form_);
      editor.SetBounds(20, 150, 300, 80);
      if (lookFirst) look.apply(editor);
      editor.SetEditValue(Variant(document));
      if (!lookFirst) look.apply(editor);
      Pump();
      // The look shows: the default text in its colour, the words in theirs,
      // or, on the dark skin's black, in colours that read there.
      ExpectShownReadably(editor, kPlain, look.plain);
      const COLORREF shown = ShownColorAt(editor, kPlain);
      ExpectShownReadably(editor, kRed, red);
      ExpectShownReadably(editor, kBlue, blue);
      const COLORREF redShown = ShownColorAt(editor, kRed);

      const String value = VarToStr(editor.GetEditValue());
      if (expected.empty()) expected = value;
      EXPECT_EQ(value, expected);
      TStringStream saved{String()};
      editor.RichLines()->SaveToStream(saved);
      EXPECT_EQ(saved.DataString(), expected);
      editor.RichLines()->SaveToFile(folder.File("saved.rtf"));
      EXPECT_EQ(FileBytes(folder.File("saved.rtf")), expected);
      // A selection too, from the middle of a run of the default colour.
      SendMessageA(editor.RichInner()->Handle(), EM_SETSEL, 2, kLastPlain);
      TStringStream selection{String()};
      editor.SaveSelectionToStream(selection);
      if (expectedSelection.empty()) expectedSelection = selection.DataString();
      EXPECT_EQ(selection.DataString(), expectedSelection);
      CHARRANGE kept{};
      SendMessageA(editor.RichInner()->Handle(), EM_EXGETSEL, 0, LPARAM(&kept));
      EXPECT_EQ(kept.cpMin, 2);
      EXPECT_EQ(kept.cpMax, kLastPlain);
      // Reading the value leaves the look as it was.
      EXPECT_EQ(ShownColorAt(editor, kPlain), shown);
      EXPECT_EQ(ShownColorAt(editor, kLastPlain), shown);
      EXPECT_EQ(ShownColorAt(editor, kRed), redShown);
    }
  }

  EXPECT_EQ(vxRichToPlainText(expectedSelection), "ain red plain blue p");

  // An empty document too is written as it is, whatever the look.
  edit_->SetEditValue(Variant(String()));
  const String empty = Value();
  {
    TvxRichEdit editor(nullptr);
    editor.SetParent(&form_);
    dark(editor);
    editor.SetEnabled(false);
    editor.SetEditValue(Variant(String()));
    EXPECT_EQ(VarToStr(editor.GetEditValue()), empty);
  }

  // The text of the default colour has no colour of its own.
  EXPECT_NE(expected.find("{\\colortbl;\\red192\\green0\\blue0;\\red0\\green0\\blue192;}"), String::npos) << expected;

  // Loaded elsewhere, the default text takes that editor's colour.
  edit_->SetEditValue(Variant(expected));
  EXPECT_EQ(ShownColorAt(*edit_, kPlain), GetSysColor(COLOR_WINDOWTEXT));
  EXPECT_EQ(ShownColorAt(*edit_, kRed), red);
  EXPECT_EQ(ShownColorAt(*edit_, kBlue), blue);
  EXPECT_EQ(ShownColorAt(*edit_, kLastPlain), GetSysColor(COLOR_WINDOWTEXT));
  dark(*edit_);
  edit_->SetEditValue(Variant(expected));
  Pump();
  ExpectShownReadably(*edit_, kPlain, GetSysColor(COLOR_WINDOWTEXT));
  const COLORREF plainOnDark = ShownColorAt(*edit_, kPlain);
  EXPECT_NE(plainOnDark, GetSysColor(COLOR_WINDOWTEXT));
  // The red reads on the dark ground (3.2:1) and keeps its colour; the
  // blue (1.8:1) does not and shows in another.
  ExpectShownReadably(*edit_, kRed, red);
  ExpectShownReadably(*edit_, kBlue, blue);
  EXPECT_EQ(ShownColorAt(*edit_, kRed), red);
  const COLORREF blueOnDark = ShownColorAt(*edit_, kBlue);
  EXPECT_NE(blueOnDark, blue);
  // A new window takes the text over as it is, in the same look.
  edit_->Properties()->SetSelectionBar(true);
  Pump();
  EXPECT_EQ(ShownColorAt(*edit_, kPlain), plainOnDark);
  EXPECT_EQ(ShownColorAt(*edit_, kBlue), blueOnDark);
  EXPECT_EQ(Value(), expected);
  // Back on a light ground the words show in their own colours again.
  edit_->Style()->GetLookAndFeel()->SetSkinName("");
  Pump();
  EXPECT_EQ(ShownColorAt(*edit_, kPlain), GetSysColor(COLOR_WINDOWTEXT));
  EXPECT_EQ(ShownColorAt(*edit_, kRed), red);
  EXPECT_EQ(ShownColorAt(*edit_, kBlue), blue);
  edit_->Style()->GetLookAndFeel()->SetSkinName("");
  vxGetStylePainterRegistry()->UnregisterPainter("Dark");
}

// The colours the editor's state gives its text are not edits: they leave
// nothing to undo, and the user's own edit stays the one undone.
TEST_F(RichEditTest, RecolouringLeavesNothingToUndo) {
  const HWND window = Inner()->Handle();
  edit_->SetEditValue(Variant(String(kColoredDocument)));
  ASSERT_EQ(SendMessageA(window, EM_CANUNDO, 0, 0), 0);
  edit_->SetEnabled(false);
  Pump();
  Value();
  EXPECT_EQ(SendMessageA(window, EM_CANUNDO, 0, 0), 0);
  edit_->SetEnabled(true);
  Pump();
  EXPECT_EQ(SendMessageA(window, EM_CANUNDO, 0, 0), 0);

  SendMessageA(window, EM_SETSEL, 0, 0);
  SendMessageA(window, EM_REPLACESEL, TRUE, LPARAM("new "));
  edit_->SetEnabled(false);
  Pump();
  Value();
  edit_->SetEnabled(true);
  Pump();
  ASSERT_NE(SendMessageA(window, EM_CANUNDO, 0, 0), 0);
  SendMessageA(window, EM_UNDO, 0, 0);
  EXPECT_EQ(WindowText(), "plain red plain blue plain");
  EXPECT_EQ(ShownColorAt(*edit_, 0), GetSysColor(COLOR_WINDOWTEXT));
  EXPECT_EQ(ShownColorAt(*edit_, 6), RGB(192, 0, 0));
  EXPECT_EQ(SendMessageA(window, EM_CANUNDO, 0, 0), 0);
}

// On a dark skin's black the document's dark red and blue words read as
// drawn: 192,0,0 reads there at 3.2:1 and keeps its colour, 0,0,192 at
// 1.8:1 does not and moves; the strongest pixel of each hue stands out
// from the ground at 2:1.
TEST_F(RichEditTest, ColouredWordsReadOnADarkSkin) {
  vxGetStylePainterRegistry()->RegisterPainter("Dark", &DarkSkinPainter::Painter(), nullptr);
  edit_->Style()->GetLookAndFeel()->SetSkinName("Dark");
  edit_->SetEditValue(Variant(String(kColoredDocument)));
  Pump();
  const HWND window = Inner()->Handle();
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  RECT client{};
  GetClientRect(window, &client);
  HDC screen = GetDC(window);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, client.right, client.bottom, screen, 0, 0, SRCCOPY);
  ReleaseDC(window, screen);
  const auto rgb = [](COLORREF c) {
    return uint32_t(GetRValue(c)) << 16 | uint32_t(GetGValue(c)) << 8 | GetBValue(c);
  };
  const COLORREF ground = COLORREF(ColorToRGB(Inner()->Color()));
  double reddest = 0, bluest = 0;
  for (int y = 0; y < client.bottom; ++y)
    for (int x = 0; x < client.right; ++x) {
      const COLORREF c = GetPixel(memory, x, y);
      const double contrast = colorcontrast::Contrast(rgb(c), rgb(ground));
      if (GetRValue(c) > GetGValue(c) + 60 && GetRValue(c) > GetBValue(c) + 60) reddest = std::max(reddest, contrast);
      if (GetBValue(c) > GetRValue(c) + 60 && GetBValue(c) > GetGValue(c) + 30) bluest = std::max(bluest, contrast);
    }
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  EXPECT_GE(reddest, colorcontrast::kLegible) << "the red word";
  EXPECT_GE(bluest, colorcontrast::kLegible) << "the blue word";
  // The value keeps the document's own colours.
  EXPECT_NE(Value().find("\\red192\\green0\\blue0;\\red0\\green0\\blue192;"), String::npos) << Value();
  edit_->Style()->GetLookAndFeel()->SetSkinName("");
  vxGetStylePainterRegistry()->UnregisterPainter("Dark");
}

// A press in the rich edit of an editor without the focus, dragged along
// the line, selects: while the button is held the editor does not take
// the focus from the rich edit. The editor's own bar scrolls the lines by
// a line and by a page, and stands where the rich edit is.
TEST_F(RichEditTest, APressSelectsAndTheEditorsBarScrollsTheLines) {
  TEdit other(&form_);
  other.SetParent(&form_);
  other.SetBounds(20, 200, 100, 21);
  edit_->Properties()->SetScrollBars(ssVertical);
  String text;
  for (int i = 0; i < 60; ++i) text += "line " + std::to_string(i) + "\r\n";
  edit_->SetEditValue(Variant(text));
  other.SetFocus();
  Pump();
  ASSERT_TRUE(other.Focused());

  const TPoint from = Inner()->ClientToScreen(TPoint(4, 6)), to = Inner()->ClientToScreen(TPoint(60, 6));
  real_input::MouseAt(from, MOUSEEVENTF_LEFTDOWN);
  ASSERT_TRUE(PumpUntil([&] { return Inner()->LeftButtonDown(); }));
  EXPECT_FALSE(edit_->CanFocusOnClick());
  real_input::MouseAt(to, 0);
  real_input::MouseAt(to, MOUSEEVENTF_LEFTUP);
  ASSERT_TRUE(PumpUntil([&] { return !Inner()->LeftButtonDown(); }));
  EXPECT_EQ(GetFocus(), Inner()->Handle());
  EXPECT_GT(Inner()->SelLength(), 0);

  const HWND window = Inner()->Handle();
  const auto firstLine = [window] { return int(SendMessageA(window, EM_GETFIRSTVISIBLELINE, 0, 0)); };
  TvxControlScrollBar* bar = edit_->VScrollBar();
  ASSERT_TRUE(bar && bar->IsShown());
  ASSERT_EQ(firstLine(), 0);
  MouseTo(bar->ClientToScreen(TPoint(bar->Width() / 2, bar->Height() - 4)), true);
  ASSERT_TRUE(PumpUntil([&] { return firstLine() > 0; }));
  const int afterLine = firstLine();
  EXPECT_EQ(bar->Position(), GetScrollPos(window, SB_VERT));
  // Just above the down arrow: the track below the thumb, a page.
  MouseTo(bar->ClientToScreen(TPoint(bar->Width() / 2, bar->Height() - bar->Width() - 4)), true);
  ASSERT_TRUE(PumpUntil([&] { return firstLine() > afterLine + 1; }));
  EXPECT_EQ(bar->Position(), GetScrollPos(window, SB_VERT));

  // The wheel over the focused lines scrolls them, and the bar follows.
  const int beforeWheel = firstLine();
  real_input::Wheel(Inner()->ClientToScreen(TPoint(40, 20)), -WHEEL_DELTA);
  ASSERT_TRUE(PumpUntil([&] { return firstLine() > beforeWheel; }));
  Pump();
  EXPECT_EQ(GetFocus(), window);
  EXPECT_EQ(bar->Position(), GetScrollPos(window, SB_VERT));
}

// Whatever changed, the editor repaints whole: the cell a host paints
// from the rendering shows no part of an old one.
TEST_F(RichEditTest, AnyChangeRepaintsTheWholeEditor) {
  edit_->SetEditValue(Variant(String("text")));
  Pump();
  TvxCustomEditViewInfo* info = edit_->GetViewInfo();
  ASSERT_TRUE(dynamic_cast<TvxCustomRichEditViewInfo*>(info));
  const std::unique_ptr<TvxRegion> region = info->ChangedRegionSince(*info);
  RECT box{};
  ASSERT_EQ(GetRgnBox(region->Handle(), &box), SIMPLEREGION);
  EXPECT_EQ(TRect(box), info->Bounds);
}

namespace {

// A data storage that holds a stored document of its own.
class TStoredDocumentProvider : public TvxCustomEditDefaultValuesProvider {
 public:
  using TvxCustomEditDefaultValuesProvider::TvxCustomEditDefaultValuesProvider;
  bool IsBoundToStorage() override { return true; }
};

class TStoredDocumentBinding : public TvxEditDataBinding {
 public:
  explicit TStoredDocumentBinding(TvxCustomEdit* edit)
      : TvxEditDataBinding(edit, std::make_unique<TStoredDocumentProvider>(nullptr)) {}
  Variant GetStoredValue() override { return Stored; }
  // The storage gives its document back, and the edit holds no change.
  void RevertValue() override {
    ++Reverts;
    Edit()->StoreModifiedAfterEnterFlag(false);
    Edit()->AssignEditValue(Stored);
  }
  Variant Stored;
  int Reverts = 0;
};

class TStoredRichEdit : public TvxCustomRichEdit {
 public:
  explicit TStoredRichEdit(TComponent* owner) : TvxCustomRichEdit(owner, ClassInfo()) {}
  static TvxCustomEditClass ClassInfo() {
    static const TvxEditClassInfo info(
        "TStoredRichEdit", TvxCustomRichEdit::ClassInfo(), {}, {}, TvxRichEditProperties::ClassInfo(),
        [](TComponent* owner) { return new TvxRichInnerEdit(owner); },
        [](TvxCustomEdit* edit) { return std::make_unique<TStoredDocumentBinding>(edit); });
    return &info;
  }
  TStoredDocumentBinding* Storage() const { return static_cast<TStoredDocumentBinding*>(DataBinding()); }
};

}  // namespace

// An editor bound to a data storage: Escape after typing gives back the
// stored document; a new look reverts through the binding while nothing
// was typed since entry, and leaves what was typed alone.
TEST_F(RichEditTest, AStoredDocumentComesBackOnEscapeAndWithANewLook) {
  auto* stored = new TStoredRichEdit(&form_);
  stored->SetParent(&form_);
  stored->SetBounds(20, 150, 300, 60);
  stored->Storage()->Stored = Variant(String("{\\rtf1\\ansi stored\\par}"));
  stored->SetEditValue(stored->Storage()->Stored);
  Pump();
  const HWND window = stored->RichInner()->Handle();
  ASSERT_EQ(RichWindowTextOf(window), "stored");
  stored->SetFocus();
  Pump();
  Chord(VK_CONTROL, VK_END);
  real_input::Type("x");
  ASSERT_TRUE(PumpUntil([&] { return RichWindowTextOf(window) == "storedx"; }));
  Key(VK_ESCAPE);
  EXPECT_TRUE(PumpUntil([&] { return RichWindowTextOf(window) == "stored"; })) << RichWindowTextOf(window);

  stored->Storage()->Stored = Variant(String("{\\rtf1\\ansi other\\par}"));
  const int reverts = stored->Storage()->Reverts;
  stored->Style()->SetColor(clYellow);
  Pump();
  EXPECT_EQ(RichWindowTextOf(window), "other");
  EXPECT_GT(stored->Storage()->Reverts, reverts) << "through the binding";
  Chord(VK_CONTROL, VK_END);
  real_input::Type("y");
  ASSERT_TRUE(PumpUntil([&] { return RichWindowTextOf(window) == "othery"; }));
  const int typedReverts = stored->Storage()->Reverts;
  stored->Style()->SetColor(clAqua);
  Pump();
  EXPECT_EQ(RichWindowTextOf(window), "othery");
  EXPECT_EQ(stored->Storage()->Reverts, typedReverts);
}

namespace {

// An editor that refreshes its display from its data binding where the
// text editors do (on new properties, among others).
template <class Base>
class TDisplayRefreshing : public Base {
 public:
  using Base::Base;

 protected:
  void RefreshDisplayValue() override { this->AssignEditValue(this->DataBinding()->GetStoredValue()); }
};

}  // namespace

// New properties leave a standalone editor's document as the user has it,
// the caret where the keys put it, whatever refreshes the display
// meanwhile; an editor bound to a data storage takes the stored document
// back then.
TEST_F(RichEditTest, NewPropertiesLeaveAStandaloneDocumentAsItIs) {
  auto* own = new TDisplayRefreshing<TvxRichEdit>(&form_);
  own->SetParent(&form_);
  own->SetBounds(20, 150, 300, 60);
  own->SetEditValue(Variant(String("{\\rtf1\\ansi one two\\par}")));
  auto* stored = new TDisplayRefreshing<TStoredRichEdit>(&form_);
  stored->SetParent(&form_);
  stored->SetBounds(20, 220, 300, 40);
  stored->Storage()->Stored = Variant(String("{\\rtf1\\ansi stored\\par}"));
  stored->SetEditValue(stored->Storage()->Stored);
  Pump();
  const HWND window = own->RichInner()->Handle();
  own->SetFocus();
  Pump();
  Key(VK_HOME);
  for (int i = 0; i < 3; ++i) Key(VK_RIGHT);
  const auto caret = [window] {
    CHARRANGE range{};
    SendMessageA(window, EM_EXGETSEL, 0, LPARAM(&range));
    return range.cpMin;
  };
  ASSERT_TRUE(PumpUntil([&] { return caret() == 3; })) << caret();

  own->Properties()->SetWantTabs(true);
  Pump();
  EXPECT_EQ(caret(), 3) << "the document was written anew";
  EXPECT_EQ(RichWindowTextOf(window), "one two");

  stored->Storage()->Stored = Variant(String("{\\rtf1\\ansi other\\par}"));
  stored->Properties()->SetWantTabs(true);
  Pump();
  EXPECT_EQ(RichWindowTextOf(stored->RichInner()->Handle()), "other");
}

// With visual styles, a standalone editor's frame is the theme's plain
// edit background over its bounds in every state (focused too), where the
// other editors draw the theme's frame of their state. Runs in a child
// process under Wine's light theme.
TEST_F(RichEditTest, TheThemedFrameIsThePlainEditBackground) {
  if (!std::getenv("QE_THEME_CHILD")) {
    EXPECT_EQ(RunWithLightTheme("RichEditTest.TheThemedFrameIsThePlainEditBackground"), 0);
    return;
  }
  ASSERT_TRUE(ThemeChildHasVisualStyles());
  edit_->Style()->GetLookAndFeel()->SetNativeStyle(true);
  edit_->SetFocus();
  Pump();
  ASSERT_TRUE(edit_->GetViewInfo()->NativeStyle);
  const TRect bounds = edit_->GetViewInfo()->Bounds;
  TBitmap shown, expected, focusedFrame;
  for (TBitmap* bitmap : {&shown, &expected, &focusedFrame}) {
    bitmap->SetPixelFormat(pf32bit);
    bitmap->SetSize(edit_->Width(), edit_->Height());
  }
  edit_->PaintTo(shown.Canvas()->Handle(), 0, 0);
  HTHEME theme = vdOpenThemeClass(tcEdit);
  ASSERT_NE(theme, nullptr);
  const RECT r{bounds.Left, bounds.Top, bounds.Right, bounds.Bottom};
  vdUxDrawThemeBackgroundRect(theme, expected.Canvas()->Handle(), 1, 1, r);
  // What the other editors show focused: the border part in its focused
  // state. The test shows something only where the two differ.
  vdUxDrawThemeBackgroundRect(theme, focusedFrame.Canvas()->Handle(), 6, 3, r);
  // The left and top sides of the frame, two pixels wide, outside the
  // inner edit and away from the corners the window's region rounds (the
  // right and bottom sides show the window's own edge).
  int differing = 0, focusedDiffers = 0;
  const auto compare = [&](int x, int y) {
    const COLORREF plain = GetPixel(expected.Canvas()->Handle(), x, y);
    differing += GetPixel(shown.Canvas()->Handle(), x, y) != plain;
    focusedDiffers += GetPixel(focusedFrame.Canvas()->Handle(), x, y) != plain;
  };
  for (int i = 0; i < 2; ++i) {
    for (int y = bounds.Top + 4; y < bounds.Bottom - 4; ++y) compare(bounds.Left + i, y);
    for (int x = bounds.Left + 4; x < bounds.Right - 4; ++x) compare(x, bounds.Top + i);
  }
  ASSERT_GT(focusedDiffers, 0) << "the theme's focused frame is not its plain background";
  EXPECT_EQ(differing, 0);
}


// The keys in the rich edit: with WantReturns off, Enter types no line
// break (the control would type one whatever the dialog codes say); a key
// that neither edits nor moves the caret, and changed nothing, goes to the
// editor's host, an arrow key or a typed letter does not.
TEST_F(RichEditTest, EnterAndTheKeysLeftToTheHost) {
  std::vector<uint16_t> host;
  edit_->OnHostKeyDown = [&](TObject*, uint16_t& key, TShiftState) { host.push_back(key); };
  MouseTo(edit_->ClientToScreen(TPoint(40, 30)), true);
  ASSERT_TRUE(PumpUntil([&] { return GetFocus() == Inner()->Handle(); }));
  ASSERT_GE(Inner()->Version(), 200);
  edit_->Properties()->SetWantReturns(false);
  Key('A');
  Key(VK_RETURN);
  Key('B');
  ASSERT_TRUE(PumpUntil([&] { return WindowText().size() >= 2; }));
  EXPECT_EQ(WindowText(), "ab");
  edit_->Properties()->SetWantReturns(true);
  Key(VK_RETURN);
  Key('C');
  ASSERT_TRUE(PumpUntil([&] { return WindowText().size() >= 4; }));
  EXPECT_EQ(WindowText(), "ab\r\nc");

  host.clear();
  Key(VK_RIGHT);
  Key(VK_F2);
  Pump();
  EXPECT_EQ(host, std::vector<uint16_t>{VK_F2});
}

// A replacement sent from outside while the editor has the focus needs its
// leave, read-only or not; unfocused, the editor does not ask.
TEST_F(RichEditTest, AReplacementFromOutsideAsksTheEditorsLeave) {
  TEdit other(&form_);
  other.SetParent(&form_);
  other.SetBounds(20, 200, 80, 20);
  other.SetFocus();
  ASSERT_TRUE(PumpUntil([&] { return !edit_->IsFocusedWithInner(); }));
  edit_->Properties()->SetMemoMode(true);
  bool allow = false;
  edit_->OnEditing = [&](TObject*, bool& canEdit) { canEdit = allow; };
  edit_->SetEditValue(Variant(String("alpha")));
  SendMessageA(Inner()->Handle(), EM_SETSEL, 0, 5);
  SendMessageA(Inner()->Handle(), EM_REPLACESEL, TRUE, LPARAM("beta"));
  EXPECT_EQ(WindowText(), "beta");
  MouseTo(edit_->ClientToScreen(TPoint(40, 30)), true);
  ASSERT_TRUE(PumpUntil([&] { return GetFocus() == Inner()->Handle(); }));
  edit_->SetEditValue(Variant(String("beta")));
  for (bool readOnly : {false, true}) {
    edit_->Properties()->SetReadOnly(readOnly);
    SendMessageA(Inner()->Handle(), EM_SETSEL, 0, 4);
    SendMessageA(Inner()->Handle(), EM_REPLACESEL, TRUE, LPARAM("gamma"));
    EXPECT_EQ(WindowText(), "beta") << "read-only " << readOnly;
  }
  edit_->Properties()->SetReadOnly(false);
  allow = true;
  SendMessageA(Inner()->Handle(), EM_SETSEL, 0, 4);
  SendMessageA(Inner()->Handle(), EM_REPLACESEL, TRUE, LPARAM("gamma"));
  EXPECT_EQ(WindowText(), "gamma");
}

// HideScrollBars off keeps the scroll bars, disabled, where there is
// nothing to scroll.
TEST_F(RichEditTest, HideScrollBarsOffKeepsTheBars) {
  const auto keepsBars = [&] { return (GetWindowLongA(Inner()->Handle(), GWL_STYLE) & ES_DISABLENOSCROLL) != 0; };
  EXPECT_TRUE(edit_->Properties()->HideScrollBars());
  EXPECT_FALSE(keepsBars());
  edit_->SetEditValue(Variant(String("{\\rtf1 kept}")));
  edit_->Properties()->SetHideScrollBars(false);
  EXPECT_TRUE(keepsBars());
  EXPECT_EQ(WindowText(), "kept");
  edit_->Properties()->SetHideScrollBars(true);
  EXPECT_FALSE(keepsBars());
}

// The editor's own context menu, made once as one of the editor's
// components: its items with their captions and tags, what each does, and
// when each is enabled. With the old window class the
// control's undo is a single step that redo takes back, so Undo is off
// while Redo is on.
TEST_F(RichEditTest, TheContextMenuItemsDoWhatTheyNameWhenTheyMay) {
  TPopupMenu* menu = edit_->GetPopupMenu();
  ASSERT_EQ(menu, edit_->GetPopupMenu());
  EXPECT_EQ(menu->Owner(), edit_);
  const std::vector<std::pair<String, intptr_t>> items{
      {"&Undo", -1}, {"&Redo", -2}, {"-", 0x7FFFFFFF}, {"Cu&t", -3}, {"&Copy", -4},
      {"&Paste", -5}, {"&Delete", -6}, {"-", 0x7FFFFFFF}, {"Select &All", -7}};
  ASSERT_EQ(menu->Count(), int(items.size()));
  for (int i = 0; i < menu->Count(); ++i) {
    EXPECT_EQ(menu->Items(i)->Caption(), items[size_t(i)].first);
    EXPECT_EQ(menu->Items(i)->Tag(), items[size_t(i)].second);
  }
  const auto click = [&](int index) { menu->Items(index)->OnClick(menu->Items(index)); };
  const auto enabled = [&] {
    edit_->UpdatePopupMenu(menu);
    std::string states;
    for (int i : {0, 1, 3, 4, 6, 8}) states += menu->Items(i)->Enabled() ? '1' : '0';
    return states;  // undo, redo, cut, copy, delete, select all
  };
  edit_->Properties()->SetMemoMode(true);
  edit_->SetEditValue(Variant(String("one two")));
  SendMessageA(Inner()->Handle(), EM_EMPTYUNDOBUFFER, 0, 0);
  EXPECT_EQ(enabled(), "000001");
  click(8);
  EXPECT_GE(edit_->GetSelectionLength(), 7);
  SendMessageA(Inner()->Handle(), EM_SETSEL, 0, 4);
  EXPECT_EQ(enabled(), "001111");
  click(6);
  EXPECT_EQ(WindowText(), "two");
  EXPECT_EQ(enabled(), "100001");
  SendMessageA(Inner()->Handle(), EM_SETSEL, 0, 1);
  click(6);
  EXPECT_EQ(WindowText(), "wo");
  click(0);
  EXPECT_EQ(WindowText(), "two");
  EXPECT_EQ(enabled().substr(0, 2), "11");
  click(1);
  EXPECT_EQ(WindowText(), "wo");
  // The editor's undo step is that same undo: the last edit comes back,
  // not the value the editor held on entering.
  edit_->RevertEditValue();
  EXPECT_EQ(WindowText(), "two");
  click(1);
  // A read-only editor offers no cut or delete.
  edit_->Properties()->SetReadOnly(true);
  SendMessageA(Inner()->Handle(), EM_SETSEL, 0, 3);
  EXPECT_EQ(enabled().substr(2, 3), "010");
  EXPECT_TRUE(Inner()->ReadOnly());
  edit_->Properties()->SetReadOnly(false);

  edit_->Properties()->SetRichEditClass(recRichEdit10);
  ASSERT_EQ(Inner()->Version(), 100);
  edit_->SetEditValue(Variant(String("one two")));
  SendMessageA(Inner()->Handle(), EM_SETSEL, 0, 4);
  click(6);
  SendMessageA(Inner()->Handle(), EM_SETSEL, 0, 1);
  click(6);
  ASSERT_EQ(WindowText(), "wo");
  click(0);
  ASSERT_EQ(WindowText(), "two");
  ASSERT_NE(SendMessageA(Inner()->Handle(), EM_CANUNDO, 0, 0), 0);
  EXPECT_EQ(enabled().substr(0, 2), "01");
}
// In memo mode the text takes the editor's text colour with the font; rich
// text keeps the colours it has.
TEST_F(RichEditTest, MemoModeTextTakesTheEditorsTextColour) {
  edit_->Properties()->SetMemoMode(true);
  edit_->SetEditValue(Variant(String("red text")));
  edit_->Style()->SetTextColor(clRed);
  Pump();
  EXPECT_EQ(ShownColorAt(*edit_, 1), RGB(255, 0, 0));

  TvxRichEdit rich(nullptr);
  rich.SetParent(&form_);
  rich.SetBounds(20, 150, 300, 60);
  rich.SetEditValue(Variant(String("{\\rtf1 text}")));
  Pump();
  const COLORREF before = ShownColorAt(rich, 1);
  rich.Style()->SetTextColor(clBlue);
  Pump();
  EXPECT_EQ(ShownColorAt(rich, 1), before);
}
// The lines' text is the editor's text: set through either, the document
// changes as a value set by code does, with one OnEditValueChanged and no
// OnChange.
TEST_F(RichEditTest, TheLinesTextIsTheEditorsText) {
  int changes = 0, valueChanges = 0;
  edit_->Properties()->OnChange = [&](TObject*) { ++changes; };
  edit_->Properties()->OnEditValueChanged = [&](TObject*) { ++valueChanges; };
  const auto set = [&](const std::function<void(const String&)>& setText, const String& text) {
    changes = valueChanges = 0;
    setText(text);
    return std::make_pair(changes, valueChanges);
  };
  const auto throughEditor = [&](const String& text) { edit_->SetText(text); };
  const auto throughLines = [&](const String& text) { edit_->RichLines()->SetText(text); };
  EXPECT_EQ(set(throughEditor, "{\\rtf1 {\\b bold} x}"), std::make_pair(0, 1));
  EXPECT_EQ(WindowText(), "bold x");
  EXPECT_EQ(set(throughLines, "{\\rtf1 {\\b bold} y}"), std::make_pair(0, 1));
  EXPECT_EQ(WindowText(), "bold y");
  EXPECT_FALSE(edit_->ModifiedAfterEnter());
}

// The module starts and stops through the shared units loader: its start
// registers the editor and the clipboard formats at once, its end runs the
// stop once; a loader that finishes first runs the stop itself.
TEST_F(RichEditTest, TheModuleStartsAndStopsThroughTheUnitsLoader) {
  TvdUnitsLoader* loader = vdSharedUnitsLoader();
  ASSERT_NE(loader, nullptr);
  TvxRegisteredClasses& registry = vxRegisteredEditPropertiesList();
  EXPECT_GE(registry.IndexOf(TvxRichEditProperties::ClassInfo()), 0);
  EXPECT_NE(vxRichEditClipboardFormats().RichTextFormat, 0u);
  EXPECT_EQ(vxRichEditClipboardFormats().RichTextFormat, RegisterClipboardFormatA("Rich Text Format"));
  const int finalizers = loader->FinalizerCount();
  vxRichEditFinalize();
  EXPECT_EQ(loader->FinalizerCount(), finalizers - 1);
  EXPECT_LT(registry.IndexOf(TvxRichEditProperties::ClassInfo()), 0);
  vxRichEditFinalize();
  EXPECT_EQ(loader->FinalizerCount(), finalizers - 1);
  vxRichEditInitialize();
  EXPECT_EQ(loader->FinalizerCount(), finalizers);
  EXPECT_GE(registry.IndexOf(TvxRichEditProperties::ClassInfo()), 0);
}

// A new font is a standalone editor's default format; in a cell the
// document keeps the formats it has.
TEST_F(RichEditTest, ANewFontIsTheDefaultFormatOfAStandaloneEditorOnly) {
  TvxRichEdit cell(nullptr, true);
  cell.SetParent(&form_);
  cell.SetBounds(20, 160, 120, 40);
  Pump();
  const auto defaultFace = [](TvxRichEdit& edit) {
    CHARFORMATA format{};
    format.cbSize = sizeof format;
    SendMessageA(edit.RichInner()->Handle(), EM_GETCHARFORMAT, SCF_DEFAULT, LPARAM(&format));
    return String(format.szFaceName);
  };
  const String cellFace = defaultFace(cell);
  ASSERT_NE(cellFace, "Symbol");
  for (TvxRichEdit* edit : {edit_, &cell}) {
    edit->Style()->GetFont()->SetName("Symbol");
    Pump();
  }
  EXPECT_EQ(defaultFace(*edit_), "Symbol");
  EXPECT_EQ(defaultFace(cell), cellFace);
}
