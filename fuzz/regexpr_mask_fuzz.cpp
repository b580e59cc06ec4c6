// Compiles arbitrary bytes as a mask pattern and drives the automaton with
// a script of typed characters, steps back and restarts, as the masked
// editor would. A refused pattern must fail with EvxRegExprError; anything
// else (a crash, a hang, a sanitizer report, another exception) is a fault.
// The text the engine consumed, typed and inserted, is kept beside it from
// the notifications; without case folding, a fresh engine fed that text must
// accept all of it and agree on whether it is complete. The same bytes are
// also parsed as a standard mask, and a text laid into it, each step
// against a model of the standard mask written from its rules
// (StandardMaskModel below): the positions, the empty text, the blank
// value, the text laid in, whether it fills the mask, and its value.
//
// Input: a flags byte, the pattern's length in two bytes (little-endian),
// the pattern, then the script: 0xFF steps back, 0xFE restarts, 0xFD toggles
// auto-complete, any other byte is typed. A keystroke may cost a walk of the
// whole state graph and a run of auto-completion, so the script is cut to
// kMaxScript operations to keep every input within seconds under the
// sanitizers.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "editors/vxRegExpr.h"
#include "fuzz/PatternModel.h"
#include "editors/vxStandardMask.h"
#include "platform/Streams.h"

namespace {

enum : uint8_t { kCaseInsensitive = 1, kAutoComplete = 2, kDotSeparator = 4, kUseConverted = 8, kTextHasLiterals = 16 };
enum : uint8_t { kStepBack = 0xFF, kRestart = 0xFE, kToggleAutoComplete = 0xFD };
constexpr size_t kMaxScript = 256;

void Require(bool condition, const char* what = nullptr) {
  if (condition) return;
  if (what) std::fprintf(stderr, "%s\n", what);
  abort();
}

void Compile(TvxRegExpr& engine, TStream* source) {
  try {
    engine.BuildFromSource(source);
  } catch (const EvxRegExprError& e) {
    Require(!engine.IsReady() && !e.Errors().empty());
    for (const TvxRegExprError& error : e.Errors()) Require(!error.GetFullText().empty());
  }
}

void RunEngine(uint8_t flags, std::string_view pattern, std::string_view script) {
  TvxRegExpr engine;
  String text, pending;
  int removed = 0;
  engine.CaseInsensitive = flags & kCaseInsensitive;
  engine.OnFixedCharInserted = [&](char c) { pending += c; };
  engine.OnFixedCharRemoved = [&] { ++removed; };
  engine.SetAutoComplete(flags & kAutoComplete);
  TStringStream source(pattern);
  Compile(engine, &source);
  if (!engine.IsReady()) return;
  text.swap(pending);

  for (const char op : script.substr(0, kMaxScript)) {
    switch (uint8_t(op)) {
      case kStepBack: {
        removed = 0;
        const bool stepped = engine.StepBack();
        Require(size_t(removed) + stepped <= text.size());
        text.resize(text.size() - size_t(removed) - stepped);
        break;
      }
      case kRestart:
        engine.Restart();
        text.clear();
        break;
      case kToggleAutoComplete:
        engine.SetAutoComplete(!engine.AutoComplete());
        text += pending;
        pending.clear();
        break;
      default: {
        char c = op;
        if (engine.FeedChar(c)) text += c + pending;
        Require(pending.empty() || engine.AutoComplete());
        pending.clear();
      }
    }
    Require(engine.IsAtBeginning() == text.empty());
  }

  if (engine.CaseInsensitive) return;
  TvxRegExpr fresh;
  fresh.BuildFromSource(engine.GetSourceStream());
  Require(fresh.FeedText(text) == text);
  Require(fresh.IsComplete() == engine.IsComplete());
  // Whether the text is a whole match, by the language's rules.
  try {
    const pattern_model::Pattern model(pattern, FormatSettings().DateSeparator, FormatSettings().TimeSeparator,
                                       FormatSettings().DecimalSeparator);
    Require(fresh.IsComplete() == model.Matches(text), "the automaton's completeness differs from the pattern's rules");
  } catch (const pattern_model::Unknown&) {
  }
}

// The standard mask from its rules: every mask character one position, an
// input position of a class (letters, letters and digits, any character,
// digits, digits and signs) with the case conversion in force, or a
// literal; a leading "!" fills from the right; ";0" or ";1" at the very end
// says whether literals are saved, ";0;x" or ";1;x" also the blank.
class StandardMaskModel {
 public:
  StandardMaskModel(std::string_view mask, char dateSeparator, char timeSeparator) {
    if (!mask.empty() && mask[0] == '!') leading_ = true, mask.remove_prefix(1);
    int conversion = kNone;
    for (size_t p = 0; p < mask.size(); ++p) {
      const char c = mask[p];
      const size_t left = mask.size() - p - 1;
      auto input = [&](int kind, bool optional) { items_.push_back({false, 0, kind, conversion, optional}); };
      switch (c) {
        case 'L': input(kLetter, false); break;
        case 'l': input(kLetter, true); break;
        case 'A': input(kAlnum, false); break;
        case 'a': input(kAlnum, true); break;
        case 'C': input(kAny, false); break;
        case 'c': input(kAny, true); break;
        case '0': input(kDigit, false); break;
        case '9': input(kDigit, true); break;
        case '#': input(kSign, true); break;
        case '>': conversion = kUpper; break;
        case '<':
          conversion = kLower;
          if (p + 1 < mask.size() && mask[p + 1] == '>') conversion = kNone, ++p;
          break;
        case '\\':
          if (p + 1 < mask.size()) Literal(mask[++p]);
          break;
        case '/': Literal(dateSeparator); break;
        case ':': Literal(timeSeparator); break;
        case ';':
          if (left == 1 && (mask[p + 1] == '0' || mask[p + 1] == '1')) {
            save_ = mask[p + 1] == '1';
            return;
          }
          if (left == 3 && (mask[p + 1] == '0' || mask[p + 1] == '1') && mask[p + 2] == ';') {
            save_ = mask[p + 1] == '1';
            blank_ = mask[p + 3];
            return;
          }
          Literal(c);
          break;
        default: Literal(c); break;
      }
    }
  }

  size_t Count() const { return items_.size(); }
  std::string Placeholder() const {
    std::string s;
    for (const Item& i : items_) s += i.literal ? i.ch : blank_;
    return s;
  }
  std::string BlankValue() const {
    std::string s;
    for (const Item& i : items_)
      if (!i.literal)
        s += ' ';
      else if (save_)
        s += i.ch;
    return s;
  }
  std::string Lay(std::string_view text, bool useConverted, bool textHasLiterals) const {
    std::string result = Placeholder();
    const long n = long(items_.size()), step = leading_ ? -1 : 1;
    long next = leading_ ? n - 1 : 0;
    for (size_t k = 0; k < text.size(); ++k) {
      const char c = leading_ ? text[text.size() - 1 - k] : text[k];
      for (long j = next; j >= 0 && j < n; j += step) {
        const Item& item = items_[size_t(j)];
        if (!save_ && !textHasLiterals && item.literal) continue;
        char converted = c;
        if (Accepts(item, converted)) {
          result[size_t(j)] = useConverted ? converted : c;
          next = j + step;
          break;
        }
        if ((c == blank_ || c == ' ') && !item.literal) {
          next = j + step;
          break;
        }
      }
    }
    return result;
  }
  bool Valid(std::string_view text) const {
    if (text.size() != items_.size()) return false;
    for (size_t j = 0; j < text.size(); ++j) {
      char c = text[j];
      const Item& item = items_[j];
      if (Accepts(item, c)) continue;
      if (!item.literal && item.optional && (text[j] == blank_ || text[j] == ' ')) continue;
      return false;
    }
    return true;
  }
  std::string Value(std::string_view text) const {
    std::string s;
    for (size_t j = 0; j < text.size() && j < items_.size(); ++j) {
      const Item& item = items_[j];
      if (item.literal && !save_) continue;
      s += !item.literal && text[j] == blank_ ? ' ' : text[j];
    }
    return s;
  }

 private:
  enum { kUpper, kLower, kNone };
  enum { kLetter, kAlnum, kAny, kDigit, kSign };
  struct Item {
    bool literal;
    char ch;
    int kind, conversion;
    bool optional;
  };
  void Literal(char c) { items_.push_back({true, c, 0, kNone, false}); }
  static bool Accepts(const Item& item, char& c) {
    if (item.literal) return c == item.ch;
    const bool upper = c >= 'A' && c <= 'Z', lower = c >= 'a' && c <= 'z', digit = c >= '0' && c <= '9';
    bool ok = false;
    switch (item.kind) {
      case kLetter: ok = upper || lower; break;
      case kAlnum: ok = upper || lower || digit; break;
      case kAny: ok = true; break;
      case kDigit: ok = digit; break;
      default: ok = digit || c == '+' || c == '-'; break;
    }
    if (item.conversion == kUpper && lower) c = char(c - 32);
    if (item.conversion == kLower && upper) c = char(c + 32);
    return ok;
  }

  std::vector<Item> items_;
  bool leading_ = false, save_ = true;
  char blank_ = '_';
};

void RunStandardMask(uint8_t flags, std::string_view maskText, std::string_view script) {
  TvxStandardMask mask;
  mask.SetMaskText(String(maskText));
  const StandardMaskModel model(maskText, FormatSettings().DateSeparator, FormatSettings().TimeSeparator);
  const size_t count = size_t(mask.GetItemCount());
  Require(count == model.Count(), "the standard mask has other positions than its rules give");
  Require(mask.GetPlaceholderText() == model.Placeholder(), "the standard mask's empty text differs from its rules");
  Require(mask.GetBlankValueText() == model.BlankValue(), "the standard mask's blank value differs from its rules");
  String text(script);
  mask.LayIntoMask(text, flags & kUseConverted, flags & kTextHasLiterals);
  Require(text == model.Lay(script, flags & kUseConverted, flags & kTextHasLiterals),
          "the standard mask lays the text in otherwise than its rules");
  Require(mask.IsTextValid(text) == model.Valid(text), "the standard mask judges a laid text otherwise than its rules");
  Require(mask.IsTextValid(String(script)) == model.Valid(script),
          "the standard mask judges a text otherwise than its rules");
  const String laid = text;
  mask.ExtractValueText(text);
  Require(text == model.Value(laid), "the standard mask's value text differs from its rules");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  const uint8_t flags = data[0];
  const std::string_view rest(reinterpret_cast<const char*>(data + 3), size - 3);
  const size_t length = (size_t(data[1]) | size_t(data[2]) << 8) % (rest.size() + 1);
  const std::string_view pattern = rest.substr(0, length), script = rest.substr(length);

  const TFormatSettings saved = FormatSettings();
  FormatSettings().DateSeparator = flags & kDotSeparator ? '.' : '/';
  RunEngine(flags, pattern, script);
  RunStandardMask(flags, pattern, script);
  FormatSettings() = saved;
  return 0;
}
