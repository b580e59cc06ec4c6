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
// Each action is also worked out apart from the modes, from their rules. A
// standard mask is typed into a model of the standard mode
// (MaskTypingModel.h): the text, the selection and the caret after every
// action, the beeps and the completeness at the end must be the model's.
// Without case folding, a regular expression's rules (PatternModel.h) say
// what the plain kind leaves of the text after a typed character or a
// deletion, and whether the auto-complete kind takes a character typed at
// the text's end.
//
// Input: a flags byte (bits 0-1 the mask kind, 2 BeepOnError, 3
// IgnoreMaskBlank, 4 case-sensitive literals, 5 the dot as date
// separator), the mask's length, the mask, then the script: bytes 1 to 15
// are keys and mouse actions (see Act), any other byte is typed.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz/MaskTypingModel.h"
#include "fuzz/PatternModel.h"
#include "platform/Streams.h"
#include "tools/fixtures/MaskLineEdit.h"

namespace {

enum : uint8_t { kBeep = 4, kIgnoreBlank = 8, kCaseSensitive = 16, kDotSeparator = 32 };
constexpr size_t kMaxScript = 256;

void Require(bool condition, const char* what = nullptr) {
  if (condition) return;
  if (what) std::fprintf(stderr, "%s\n", what);
  abort();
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

// One action of the script, with what it needs from the script's bytes.
struct Action {
  uint8_t op = 0;
  int from = 0, to = 0;  // a click's or drag's positions
  String clip;           // a paste's text
};

Action Read(Script& script, int length) {
  Action a;
  a.op = script.Next();
  if (a.op == 12) {
    a.from = script.Next() % (length + 1);
  } else if (a.op == 13) {
    a.from = script.Next() % (length + 1);
    a.to = script.Next() % (length + 1);
  } else if (a.op == 14) {
    for (int count = script.Next() % 16; count > 0 && !script.AtEnd(); --count) a.clip += char(script.Next());
  }
  return a;
}

void Act(TMaskLineEdit& edit, const Action& a) {
  switch (a.op) {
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
    case 12: edit.Click(a.from); break;
    case 13: edit.Drag(a.from, a.to); break;
    case 14: edit.Paste(a.clip); break;
    case 15: edit.Enter(); break;
    default: edit.Type(String(1, char(a.op)));
  }
}

void Act(StandardTypingModel& model, const Action& a) {
  using K = StandardTypingModel::Key;
  switch (a.op) {
    case 1: model.Press(K::Left, false); break;
    case 2: model.Press(K::Right, false); break;
    case 3: model.Press(K::Home, false); break;
    case 4: model.Press(K::End, false); break;
    case 5: model.Press(K::Delete, false); break;
    case 6: model.Press(K::Left, true); break;
    case 7: model.Press(K::Right, true); break;
    case 8: model.Type(vxMaskEditBackspace); break;
    case 9: model.Press(K::Home, true); break;
    case 10: model.Press(K::End, true); break;
    case 11: model.Press(K::Delete, true); break;
    case 12: model.Click(a.from); break;
    case 13: model.Drag(a.from, a.to); break;
    case 14: model.Paste(a.clip); break;
    case 15: model.Enter(); break;
    default: model.Type(char(a.op));
  }
}

// What the plain regular-expression mode leaves of `before` after the
// action, by the pattern's rules (whether a text goes on into a match);
// false where the rules leave it to the edit: a head the engine could not
// have consumed, a control character. The mode loses nothing behind the
// caret: a character after which the rest would no longer fit is refused,
// and a deletion takes the selection or one character, whatever is left.
bool RegExprResult(const pattern_model::Pattern& rules, const String& before, int start, int length, uint8_t op,
                   String& after) {
  const String head = before.substr(0, size_t(start)), tail = before.substr(size_t(start + length));
  if (!rules.Prefix(head)) return false;
  const bool backspace = op == 8 || (op == 11 && length == 0);
  if (Types(op)) {
    const char c = char(op);
    if (uint8_t(c) < uint8_t(' ')) return false;
    after = rules.Prefix(head + c) && rules.Prefix(head + c + tail) ? head + c + tail : before;
  } else if (length > 0 && (backspace || Deletes(op))) {
    after = head + tail;
  } else if (backspace) {
    after = start == 0 ? before : head.substr(0, head.size() - 1) + tail;
  } else if (Deletes(op)) {
    after = tail.empty() ? before : head + tail.substr(1);
  } else {
    return false;
  }
  return true;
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
  std::unique_ptr<pattern_model::Pattern> rules;
  if (regExpr && !vxIsBlankMask(maskText)) {
    TStringStream source(maskText);
    judge.BuildFromSource(&source);
    // Without case folding, what may be typed is the pattern's rules' to say.
    if (!properties.CaseInsensitive) {
      try {
        rules = std::make_unique<pattern_model::Pattern>(maskText, FormatSettings().DateSeparator,
                                                         FormatSettings().TimeSeparator,
                                                         FormatSettings().DecimalSeparator);
      } catch (const pattern_model::Unknown&) {
      }
    }
  }
  std::unique_ptr<StandardTypingModel> model;
  if (standard)
    model = std::make_unique<StandardTypingModel>(maskText, FormatSettings().DateSeparator,
                                                  FormatSettings().TimeSeparator, properties.IgnoreMaskBlank);
  auto sameAsModel = [&] {
    Require(edit->Text() == model->Text(), "the standard mode's text differs from its rules");
    Require(edit->GetSelectionStart() == model->SelStart() && edit->GetSelectionLength() == model->SelLength() &&
                edit->GetCaretPosition() == model->Caret(),
            "the standard mode's selection differs from its rules");
    if (properties.BeepOnError) Require(edit->Beeps() == model->Beeps(), "the standard mode beeps otherwise than its rules");
  };
  if (model) sameAsModel();
  Script script{bytes.substr(0, kMaxScript)};
  while (!script.AtEnd()) {
    const String before = edit->Text();
    const int start = edit->GetSelectionStart(), selected = edit->GetSelectionLength();
    const bool wasPrefix = judge.IsReady() && IsMatchPrefix(judge, before);
    const Action action = Read(script, int(before.size()));
    const uint8_t op = action.op;
    Act(*edit, action);
    const String& text = edit->Text();
    if (standard) CheckStandard(*standard, text);
    if (model) {
      Act(*model, action);
      sameAsModel();
    }
    if (!judge.IsReady()) continue;
    Require(regExpr->Head() + regExpr->Tail() == text);
    if (Deletes(op)) Require(IsCutOf(before, text) || (kind == emkRegExprEx && IsCutThenLiterals(judge, before, text)));
    else if (wasPrefix) Require(IsMatchPrefix(judge, text));
    String expected;
    if (rules && kind == emkRegExpr && RegExprResult(*rules, before, start, selected, op, expected) && text != expected) {
      std::fprintf(stderr, "\"%s\" [%d,+%d] op %d: \"%s\", by the rules \"%s\"\n", before.c_str(), start, selected,
                   op, text.c_str(), expected.c_str());
      Require(false, "the regular-expression mode's text differs from the pattern's rules");
    }
    if (!Types(op)) continue;
    // At the text's end, the extended kind takes a character exactly where
    // the text can go on with it into a match; one the text holds may be a
    // fixed character typed again, which the mode takes as already there.
    const String& head = before;
    if (rules && kind == emkRegExprEx && selected == 0 && size_t(start) == before.size() && uint8_t(op) >= uint8_t(' ') &&
        before.find(char(op)) == String::npos && rules->Prefix(head)) {
      const bool goesOn = rules->Prefix(head + char(op));
      Require(goesOn ? text.compare(0, head.size() + 1, head + char(op)) == 0 : text == before,
              "the extended mode takes otherwise than the pattern's rules");
    }
    if (edit->Mode().KeyRefused)
      Require(text == before);
    else if (kind == emkRegExpr)
      Require(text.size() + size_t(selected) == before.size() + 1);
  }
  const bool complete = edit->Mode().IsTextComplete(edit->Text());
  if (model) Require(complete == model->Complete(), "the standard mode judges completeness otherwise than its rules");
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
