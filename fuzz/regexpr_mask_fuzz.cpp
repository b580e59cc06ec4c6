// Compiles arbitrary bytes as a mask pattern and drives the automaton with
// a script of typed characters, steps back and restarts, as the masked
// editor would. A refused pattern must fail with EvxRegExprError; anything
// else (a crash, a hang, a sanitizer report, another exception) is a fault.
// The text the engine consumed, typed and inserted, is kept beside it from
// the notifications; without case folding, a fresh engine fed that text must
// accept all of it and agree on whether it is complete, and each typed
// character must be taken exactly where the pattern's rules
// (PatternModel.h) let the text go on into a match. The same bytes are
// also parsed as a standard mask, and a text laid into it, each step
// against a model of the standard mask written from its rules
// (StandardMaskModel.h): the positions, the empty text, the blank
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
#include <memory>
#include <string>
#include <vector>

#include "editors/vxRegExpr.h"
#include "fuzz/PatternModel.h"
#include "fuzz/StandardMaskModel.h"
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
  // The pattern's rules, for what may be typed and whether a text is whole.
  std::unique_ptr<pattern_model::Pattern> model;
  try {
    model = std::make_unique<pattern_model::Pattern>(pattern, FormatSettings().DateSeparator,
                                                     FormatSettings().TimeSeparator, FormatSettings().DecimalSeparator);
  } catch (const pattern_model::Unknown&) {
  }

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
        // A character is taken exactly where the text can still go on into
        // a match.
        const bool goesOn = model && !engine.CaseInsensitive && model->Prefix(text + c);
        const bool taken = engine.FeedChar(c);
        if (model && !engine.CaseInsensitive)
          Require(taken == goesOn, taken ? "the automaton takes a character no match can follow"
                                         : "the automaton refuses a character a match can follow");
        if (taken) text += c + pending;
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
  if (model)
    Require(fresh.IsComplete() == model->Matches(text), "the automaton's completeness differs from the pattern's rules");
}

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
