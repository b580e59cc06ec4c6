// The rich editor under Wine: its value as rich text that round-trips
// byte for byte, text that is no rich text, memo mode, the control's
// window class, version and events, its lines, typing into it, and the
// off-screen rendering.
#include <gtest/gtest.h>

#include <richedit.h>

#include "editors/vxEditorsModules.h"
#include "editors/vxVariants.h"
#include "editors_ext/vxRichEdit.h"
#include "foundation/RealInput.h"

namespace {

using real_input::MouseTo;
using real_input::Pump;
using real_input::PumpUntil;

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

  // Saving the selection alone writes only the selected words.
  edit_->SetEditValue(Variant(String("alpha beta gamma")));
  SendMessageA(Inner()->Handle(), EM_SETSEL, 6, 10);
  TStringStream selection;
  edit_->SaveSelectionToStream(selection);
  EXPECT_EQ(vxRichToPlainText(selection.DataString()), "beta");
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
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
}

}  // namespace
