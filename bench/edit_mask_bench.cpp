// Times the mask engine as the masked editor drives it: the time per typed
// character of a locale-style date and time mask (typing a whole value,
// stepping back over it, with auto-complete inserting the separators), and
// of patterns that make backtracking matchers take exponential time (and
// one whose count on a group that matches empty loops without consuming), fed
// 1,000 and 10,000 characters. Targets: under 10 us per character for the
// date mask, and the same time per character at both lengths (the ratio
// near 1: linear in the text).
//
//   edit_mask_bench [ROUNDS]   (default 11; the median counts)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/BenchStats.h"
#include "editors/vxRegExpr.h"
#include "platform/Streams.h"

namespace {

using Clock = std::chrono::steady_clock;

// Day, month (number or name), year, and an optional time with seconds and
// a day half (blanks are quoted: unquoted ones are skipped): about a
// hundred states.
const char kDateMask[] =
    R"((0?[1-9]|[12]\d|3[01])/(0?[1-9]|1[012]|Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec)/(\d\d)?\d\d)"
    R"((' '([01]?\d|2[0-3]):[0-5]\d(:[0-5]\d)?(' '(AM|PM))?)?)";

void Compile(TvxRegExpr& engine, std::string_view pattern) {
  TStringStream source(pattern);
  engine.BuildFromSource(&source);
}

// Microseconds per typed character: the typed characters of each value,
// then a step back over everything.
double DateMaskMicros(int rounds) {
  TvxRegExpr engine;
  engine.SetAutoComplete(true);
  Compile(engine, kDateMask);
  // The keys a person types; the separators, the rest of a month name and
  // the M of the day half come from auto-complete.
  const char* values[] = {"31122026 2359:59 P", "1/Ja26", "09071999 0705", "29022000 1200:00 A"};
  std::vector<double> perChar;
  for (int round = 0; round < rounds; ++round) {
    size_t typed = 0;
    const auto start = Clock::now();
    for (int repeat = 0; repeat < 200; ++repeat)
      for (const char* value : values) {
        for (const char* p = value; *p; ++p) {
          char c = *p;
          if (!engine.FeedChar(c)) {
            std::fprintf(stderr, "the date mask refused %s at %c\n", value, *p);
            std::exit(1);
          }
          ++typed;
        }
        while (engine.StepBack()) {
        }
      }
    perChar.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count() / double(typed));
  }
  return Median(perChar);
}

double FeedMicros(std::string_view pattern, const std::string& text, int rounds) {
  TvxRegExpr engine;
  Compile(engine, pattern);
  std::vector<double> perChar;
  for (int round = 0; round < rounds; ++round) {
    engine.Restart();
    const auto start = Clock::now();
    const String accepted = engine.FeedText(text);
    perChar.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count() / double(text.size()));
    if (accepted != text || !engine.IsComplete()) {
      std::fprintf(stderr, "%.*s refused its text\n", int(pattern.size()), pattern.data());
      std::exit(1);
    }
  }
  return Median(perChar);
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 11;
  FormatSettings().DateSeparator = '/';
  FormatSettings().TimeSeparator = ':';
  std::printf("date and time mask, typed with auto-complete: %.3f us per character (target < 10)\n",
              DateMaskMicros(rounds));
  struct {
    const char* pattern;
    std::string piece, end;
  } cases[] = {
      {"(a|aa)*c", "a", "c"}, {"(a|ab|b)*c", "ab", "c"}, {"(a?){2,}b", "a", "b"}, {"(a|a?a){1,20}a*b", "a", "b"}};
  for (const auto& c : cases) {
    auto text = [&](size_t n) {
      std::string s;
      while (s.size() + c.end.size() < n) s += c.piece;
      return s + c.end;
    };
    const size_t small = 1000, large = 10000;
    const double a = FeedMicros(c.pattern, text(small), rounds), b = FeedMicros(c.pattern, text(large), rounds);
    std::printf("%-18s %5zu chars %.3f us/char, %5zu chars %.3f us/char, ratio %.2f\n", c.pattern, small, a, large, b,
                b / a);
  }
  return 0;
}
