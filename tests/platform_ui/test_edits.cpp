// The rich edit over the system's control: rich text and plain text through
// the stream messages, byte-stable both ways, rich text that does not parse
// loading as plain text, a failing stream reported, the older window class
// when asked for. The masked edit under real key presses: a character its
// mask refuses stays out, literals are stepped over, Delete and Backspace
// empty positions, a pasted text goes in whole or not at all, an empty
// required position fails validation, and Text follows the mask's save
// field.
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/Clipboard.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Forms.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/RichEdit.h"
#include "support/RealInput.h"

namespace {

class Edits : public ::testing::Test {
 protected:
  void SetUp() override {
    Application->Initialize();
    form_ = std::make_unique<TForm>(nullptr);
    form_->SetBounds(60, 60, 420, 300);
  }
  void TearDown() override { form_.reset(); }

  static String Saved(TCustomRichEdit& edit) {
    TStringStream out;
    edit.SaveToStream(out);
    return out.DataString();
  }
  static void Load(TCustomRichEdit& edit, const String& content) {
    TStringStream in(content);
    edit.LoadFromStream(in);
  }
  // Real key presses, each down and up with its modifier key held (0 for
  // none), then the queue handled.
  static void Type(const std::vector<std::pair<WORD, WORD>>& keys) {
    std::vector<INPUT> inputs;
    for (const auto& [vk, modifier] : keys) {
      if (modifier) inputs.push_back(Key(modifier, 0));
      inputs.push_back(Key(vk, 0));
      inputs.push_back(Key(vk, KEYEVENTF_KEYUP));
      if (modifier) inputs.push_back(Key(modifier, KEYEVENTF_KEYUP));
    }
    SendInput(UINT(inputs.size()), inputs.data(), sizeof(INPUT));
    for (int i = 0; i < 10; ++i) Application->ProcessMessages();
  }
  static INPUT Key(WORD vk, DWORD flags) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.dwFlags = flags;
    return in;
  }

  std::unique_ptr<TForm> form_;
};

class FailingStream : public TStream {
 public:
  int64_t Read(void*, int64_t) override { throw EReadError("the disk went away"); }
  int64_t Write(const void*, int64_t) override { throw EWriteError("the disk is full"); }
  int64_t Seek(int64_t, TSeekOrigin) override { return 0; }
};

TEST_F(Edits, RichTextStreamsOutInAndOutByteStable) {
  TRichEdit edit(form_.get());
  edit.SetParent(form_.get());
  edit.SetBounds(10, 10, 300, 120);
  Load(edit,
       "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Tahoma;}{\\f1\\fmodern Courier New;}}"
       "{\\colortbl;\\red200\\green0\\blue0;}"
       "\\f0\\fs20 Plain \\b bold\\b0 , \\i italic\\i0  and \\cf1 red\\cf0\\par"
       "\\f1 Soci\\'e9t\\'e9 \\ul 42\\ulnone\\par}");
  EXPECT_EQ(edit.Version(), 200);
  EXPECT_NE(edit.Text().find("Plain bold, italic and red"), String::npos) << edit.Text();
  EXPECT_NE(edit.Text().find("Soci\xE9t\xE9 42"), String::npos) << edit.Text();

  const String first = Saved(edit);
  ASSERT_EQ(first.compare(0, 5, "{\\rtf"), 0) << first;
  EXPECT_NE(first.find("\\b"), String::npos) << first;
  // What the control wrote reads back to the same bytes, in a fresh edit and
  // in the same one.
  TRichEdit other(form_.get());
  other.SetParent(form_.get());
  other.SetBounds(10, 140, 300, 120);
  Load(other, first);
  EXPECT_EQ(Saved(other), first);
  Load(edit, first);
  EXPECT_EQ(Saved(edit), first);
  // Remaking the window keeps the formatting.
  edit.SetWordWrap(false);
  EXPECT_EQ(Saved(edit), first);
}

TEST_F(Edits, PlainTextAndRichTextThatDoesNotParse) {
  TRichEdit edit(form_.get());
  edit.SetParent(form_.get());
  edit.SetPlainText(true);
  Load(edit, "one\r\nSoci\xE9t\xE9\r\n{\\rtf not rich");
  EXPECT_EQ(Saved(edit), "one\r\nSoci\xE9t\xE9\r\n{\\rtf not rich");
  // Asked for rich text, a stream that is none loads as plain text.
  edit.SetPlainText(false);
  Load(edit, "just words, {\\b no} markup");
  EXPECT_EQ(edit.Text(), "just words, {\\b no} markup");
  edit.SetPlainText(true);
  EXPECT_EQ(Saved(edit), "just words, {\\b no} markup");

  // A stream that fails is reported, reading and writing.
  FailingStream failing;
  try {
    edit.SaveToStream(failing);
    FAIL() << "no exception";
  } catch (const EOutOfResources& e) {
    EXPECT_EQ(e.Message(), "Failed to Save Stream");
  }
  try {
    edit.LoadFromStream(failing);
    FAIL() << "no exception";
  } catch (const EOutOfResources& e) {
    EXPECT_EQ(e.Message(), "Failed to Load Stream");
  }
}

TEST_F(Edits, OlderWindowClassWhenAskedFor) {
  TRichEdit edit(form_.get());
  edit.SetParent(form_.get());
  edit.SetText("first\r\nsecond");
  EXPECT_EQ(edit.Version(), 200);
  edit.SetRichEditClass(recRichEdit10);
  EXPECT_EQ(edit.Version(), 100);
  char name[64] = {};
  GetClassNameA(edit.Handle(), name, sizeof name);
  EXPECT_STREQ(name, "TRichEdit10");
  EXPECT_EQ(edit.Text(), "first\r\nsecond");
}

// Under real key presses: a character the mask refuses stays out, literals
// are stepped over, the caret's position empties under Delete and the one
// before it under Backspace, and Text has the literals as the mask asks.
// Letters typed as characters, whatever keys the layout has for them: a
// Unicode window keeps those outside the code page, and a window of the code
// page gets the code page's bytes for the ones it has.
TEST_F(Edits, TypedLettersReachEachWindowInItsOwnCharacterSet) {
  TEdit ansi(form_.get());
  ansi.SetParent(form_.get());
  ansi.SetBounds(10, 50, 200, 24);
  form_->Show();
  SetForegroundWindow(form_->Handle());
  HWND wide = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 200, 24, form_->Handle(),
                              nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_TRUE(wide && IsWindowUnicode(wide));
  auto wideText = [wide] {
    wchar_t buffer[64] = {};
    GetWindowTextW(wide, buffer, 64);
    return std::wstring(buffer);
  };

  const std::u16string typed = u"Αρχείο Œuvre €";
  SetFocus(wide);
  real_input::TypeCharacters(typed);
  real_input::PumpUntil([&] { return wideText().size() >= typed.size(); });
  EXPECT_TRUE(wideText() == std::wstring(typed.begin(), typed.end()))
      << "the wide edit holds " << wideText().size() << " characters";

  ansi.SetFocus();
  Application->ProcessMessages();
  real_input::TypeCharacters(u"Œé€");
  real_input::PumpUntil([&] { return ansi.Text().size() >= 3; });
  EXPECT_EQ(ansi.Text(), "Œé€");

  // The same letters from keys of a national keyboard, through the X
  // server as a person types them.
  SetWindowTextW(wide, L"");
  SetFocus(wide);
  EXPECT_TRUE(real_input::XKeys({"eacute", "EuroSign"}));
  real_input::PumpUntil([&] { return wideText().size() >= 2; });
  const auto units = [](const std::wstring& text) {
    std::string list;
    for (wchar_t c : text) list += " U+" + IntToHex(int(c), 4);
    return list;
  };
  EXPECT_TRUE(wideText() == L"é€") << "the wide edit holds" << units(wideText());
  ansi.SetText("");
  ansi.SetFocus();
  Application->ProcessMessages();
  EXPECT_TRUE(real_input::XKeys({"eacute", "EuroSign"}));
  real_input::PumpUntil([&] { return ansi.Text().size() >= 2; });
  EXPECT_EQ(ansi.Text(), "é€");
  DestroyWindow(wide);
}

TEST_F(Edits, MaskedEditRefusesWhatItsMaskRefuses) {
  TCustomMaskEdit edit(form_.get());
  edit.SetParent(form_.get());
  edit.SetBounds(10, 10, 200, 24);
  TEdit next(form_.get());
  next.SetParent(form_.get());
  next.SetBounds(10, 50, 200, 24);
  edit.SetEditMask(">LL-000;0;_");
  EXPECT_EQ(edit.EditText(), "__-___");
  EXPECT_EQ(edit.Text(), "     ");
  int changes = 0;
  edit.OnChange = [&](TObject*) { ++changes; };
  form_->Show();
  SetForegroundWindow(form_->Handle());
  edit.SetFocus();
  Application->ProcessMessages();
  edit.SetSelStart(0);

  // A digit where a letter goes: refused. Letters go in upper-cased and
  // the caret steps over the hyphen.
  Type({{'7', 0}, {'Q', 0}, {'Z', VK_SHIFT}, {'1', 0}, {'X', 0}, {'2', 0}});
  EXPECT_EQ(edit.EditText(), "QZ-12_");
  EXPECT_EQ(edit.SelStart(), 5);
  EXPECT_EQ(edit.Text(), "QZ12 ");
  EXPECT_EQ(changes, 4);
  Type({{'3', 0}, {'4', 0}});
  EXPECT_EQ(edit.EditText(), "QZ-123");
  EXPECT_NO_THROW(edit.ValidateEdit());

  // Backspace empties the last position; at the hyphen, Delete empties the
  // digit after it.
  Type({{VK_BACK, 0}});
  EXPECT_EQ(edit.EditText(), "QZ-12_");
  EXPECT_THROW(edit.ValidateEdit(), EDBEditError);  // a required digit is missing
  edit.SetSelStart(2);
  Type({{VK_DELETE, 0}});
  EXPECT_EQ(edit.EditText(), "QZ-_2_");
  EXPECT_EQ(edit.SelStart(), 2);

  // A pasted text goes in whole through the mask (Ctrl+V, which the system
  // edit turns into WM_PASTE, and Shift+Insert), or not at all.
  Clipboard()->SetAsText("ab-9");
  edit.SelectAll();
  Type({{'V', VK_CONTROL}});
  EXPECT_EQ(edit.EditText(), "AB-9__");
  Clipboard()->SetAsText("1x");
  edit.SetSelStart(3);
  Type({{VK_INSERT, VK_SHIFT}});
  EXPECT_EQ(edit.EditText(), "AB-9__");
  Clipboard()->SetAsText("17");
  Type({{VK_INSERT, VK_SHIFT}});
  EXPECT_EQ(edit.EditText(), "AB-17_");

  // Literals saved: Text keeps the hyphen; without a mask the edit is plain.
  edit.SetEditMask(">LL-000;1;*");
  edit.SetText("cd-45");
  EXPECT_EQ(edit.EditText(), "CD-45*");
  EXPECT_EQ(edit.Text(), "CD-45 ");
  edit.SetEditMask("");
  EXPECT_EQ(edit.Text(), "CD-45 ");
  edit.SetSelStart(6);
  Type({{'7', 0}});
  EXPECT_EQ(edit.Text(), "CD-45 7");
  Clipboard()->Clear();
}

}  // namespace
