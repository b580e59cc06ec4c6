// Types a script of keys, characters, clicks, drags and pastes into a mask
// edit mode through a single-line edit, as a person would. After every
// action the text must still fit the mask: a standard mask's text has its
// literals in place and at every input position an accepted or blank
// character; a regular expression's text is the mode's head followed by its
// tail, a deletion takes one run of characters out of it and leaves the rest
// as it was (as in any edit, even when the rest no longer fits; the
// auto-complete kind may then add the literals the pattern forces, as it
// does after typing), a typed character the mode refused leaves the text
// as it was, one the plain kind took replaces the selection and nothing
// else, and any other action keeps a text that was a prefix of a match
// such a prefix. A
// crash, a hang, a sanitizer report or an exception other than the mask
// error of a bad pattern is a fault.
//
// Input: a flags byte (bits 0-1 the mask kind, 2 BeepOnError, 3
// IgnoreMaskBlank, 4 case-sensitive literals, 5 the dot as date
// separator), the mask's length, the mask, then the script: bytes 1 to 15
// are keys and mouse actions (see Act), any other byte is typed.
#include <cstdint>
#include <cstdlib>

#include "platform/Streams.h"
#include "tools/fixtures/MaskLineEdit.h"

namespace {

enum : uint8_t { kBeep = 4, kIgnoreBlank = 8, kCaseSensitive = 16, kDotSeparator = 32 };
constexpr size_t kMaxScript = 256;

void Require(bool condition) {
  if (!condition) abort();
}

struct Script {
  std::string_view bytes;
  size_t at = 0;
  bool AtEnd() const { return at >= bytes.size(); }
  uint8_t Next() { return AtEnd() ? 0 : uint8_t(bytes[at++]); }
};

// Delete, Backspace and Shift+Delete: the actions that only take text out.
bool Deletes(uint8_t op) { return op == 5 || op == 8 || op == 11; }
// A typed character (see Act).
bool Types(uint8_t op) { return op == 0 || op > 15; }

void Act(TMaskLineEdit& edit, Script& script, uint8_t op) {
  const int length = int(edit.Text().size());
  switch (op) {
    case 1: edit.Press(mlkLeft); break;
    case 2: edit.Press(mlkRight); break;
    case 3: edit.Press(mlkHome); break;
    case 4: edit.Press(mlkEnd); break;
    case 5: edit.Press(mlkDelete); break;
    case 6: edit.Press(mlkLeft, true); break;
    case 7: edit.Press(mlkRight, true); break;
    case 8: edit.Type(String(1, vxMaskEditBackspace)); break;
    case 9: edit.Press(mlkHome, true); break;
    case 10: edit.Press(mlkEnd, true); break;
    case 11: edit.Press(mlkDelete, true); break;
    case 12: edit.Click(script.Next() % (length + 1)); break;
    case 13: {
      const int from = script.Next() % (length + 1);
      edit.Drag(from, script.Next() % (length + 1));
      break;
    }
    case 14: {
      String clip;
      for (int count = script.Next() % 16; count > 0 && !script.AtEnd(); --count) clip += char(script.Next());
      edit.Paste(clip);
      break;
    }
    case 15: edit.Enter(); break;
    default: edit.Type(String(1, char(op)));
  }
}

void CheckStandard(TvxMaskEditStandardMode& mode, const String& text) {
  const TvxStandardMask& mask = mode.Mask();
  if (mask.GetItemCount() == 0) return;
  Require(int(text.size()) == mask.GetItemCount());
  for (int i = 0; i < mask.GetItemCount(); ++i) {
    char c = text[size_t(i)];
    const TvxStandardMaskCustomItem* item = mask.GetItem(i);
    Require(item->AcceptsChar(c) || (!item->IsLiteral() && text[size_t(i)] == mask.BlankChar()));
  }
}

// judge is compiled from the mode's mask.
bool IsMatchPrefix(TvxRegExpr& judge, const String& text) {
  judge.Restart();
  for (char c : text)
    if (!judge.FeedChar(c)) return false;
  return true;
}

// after is before with one run of characters taken out.
bool IsCutOf(const String& before, const String& after) {
  if (after.size() > before.size()) return false;
  size_t head = 0;
  while (head < after.size() && after[head] == before[head]) ++head;
  return before.compare(before.size() - (after.size() - head), String::npos, after, head) == 0;
}

// The auto-complete kind may add the literals the pattern forces after a
// cut: the text starts with a cut of before, and is a prefix of a match.
bool IsCutThenLiterals(TvxRegExpr& judge, const String& before, const String& after) {
  if (!IsMatchPrefix(judge, after)) return false;
  for (size_t n = after.size(); n-- > 0;)
    if (IsCutOf(before, after.substr(0, n))) return true;
  return false;
}

void Run(uint8_t flags, const String& maskText, std::string_view bytes) {
  TvxMaskModeProperties properties;
  properties.BeepOnError = flags & kBeep;
  properties.IgnoreMaskBlank = flags & kIgnoreBlank;
  properties.CaseInsensitive = !(flags & kCaseSensitive);
  const TvxEditMaskKind kind = TvxEditMaskKind(std::min(flags & 3, int(emkRegExprEx)));
  std::unique_ptr<TMaskLineEdit> edit;
  try {
    edit = std::make_unique<TMaskLineEdit>(kind, maskText, properties);
  } catch (const EvxMaskEditError&) {
    Require(kind != emkStandard);
    return;
  }
  auto* standard = dynamic_cast<TvxMaskEditStandardMode*>(&edit->Mode());
  auto* regExpr = dynamic_cast<TvxMaskEditRegExprMode*>(&edit->Mode());
  TvxRegExpr judge;
  judge.CaseInsensitive = properties.CaseInsensitive;
  if (regExpr && !vxIsBlankMask(maskText)) {
    TStringStream source(maskText);
    judge.BuildFromSource(&source);
  }
  Script script{bytes.substr(0, kMaxScript)};
  while (!script.AtEnd()) {
    const String before = edit->Text();
    const int selected = edit->GetSelectionLength();
    const bool wasPrefix = judge.IsReady() && IsMatchPrefix(judge, before);
    const uint8_t op = script.Next();
    Act(*edit, script, op);
    const String& text = edit->Text();
    if (standard) CheckStandard(*standard, text);
    if (!judge.IsReady()) continue;
    Require(regExpr->Head() + regExpr->Tail() == text);
    if (Deletes(op)) Require(IsCutOf(before, text) || (kind == emkRegExprEx && IsCutThenLiterals(judge, before, text)));
    else if (wasPrefix) Require(IsMatchPrefix(judge, text));
    if (!Types(op)) continue;
    if (edit->Mode().KeyRefused)
      Require(text == before);
    else if (kind == emkRegExpr)
      Require(text.size() + size_t(selected) == before.size() + 1);
  }
  edit->Mode().IsTextComplete(edit->Text());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const uint8_t flags = data[0];
  const std::string_view rest(reinterpret_cast<const char*>(data + 2), size - 2);
  const size_t length = std::min(size_t(data[1]), rest.size());

  const TFormatSettings saved = FormatSettings();
  FormatSettings().DateSeparator = flags & kDotSeparator ? '.' : '/';
  FormatSettings().TimeSeparator = ':';
  Run(flags, String(rest.substr(0, length)), rest.substr(length));
  FormatSettings() = saved;
  return 0;
}
