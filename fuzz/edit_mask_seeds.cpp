// Writes the seed corpus of the mask fuzzer: the masks the format controller
// writes, patterns of every construct and of every compile error, and
// standard masks, each with a script of typing, steps back and restarts
// (the input layout is described in edit_mask_fuzz.cpp).
//   edit_mask_seeds DIR
#include <cstdio>
#include <string>

#include "platform/Streams.h"

namespace {

constexpr char kBack = '\xFF', kRestart = '\xFE', kToggle = '\xFD';

void Seed(const std::string& dir, const char* name, uint8_t flags, const std::string& pattern,
          const std::string& script) {
  std::string data;
  data += char(flags);
  data += char(pattern.size() & 0xFF);
  data += char(pattern.size() >> 8);
  data += pattern + script;
  TStringStream out(data);
  out.SaveToFile(dir + "/seed-" + name);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: edit_mask_seeds DIR\n");
    return 2;
  }
  const std::string dir = argv[1];
  const std::string b(1, kBack);
  Seed(dir, "date", 2, R"((0?[1-9]|[12]\d|3[01])/(0?[1-9]|1[012])/\d\d\d\d)",
       "3112" + b + b + "2" + b + "2026" + b + b);
  Seed(dir, "time", 6, R"(([01]?\d|2[0-3]):[0-5]\d(:[0-5]\d)?)", "9:30" + b + b + ":15" + kRestart + "234");
  Seed(dir, "phone", 2, R"((\+7)\d+|\(\d{3}\) \d{3}-\d{4})", "5" + b + b + b + "(555) 1234567" + b);
  Seed(dir, "counts", 0, R"(x{2,5}y{3}z{1,}(ab){2}\1)", "xxxyyyzzabababab" + std::string(1, kToggle) + b + b);
  Seed(dir, "sets", 1, R"([^0-9][a-z\s]\w\W\S\D[-a][a-][.]'q''x'\x41\p)", "aB _x!Q-a.QX" + b + "A,");
  Seed(dir, "options", 3, R"(a(b|c)d|e?f*g+(h(i)?)?)", "abd" + b + b + "ce" + kRestart + "fffgggh" + b + "i");
  Seed(dir, "loops", 2, R"((a?){2,}b|(a{0}){1,}c|(a|aa)*c)", std::string(17, 'a') + "b" + b + b + "c");
  Seed(dir, "errors", 0, R"(*a|[a-a]{3,2}(a)(b)\3a?{2}a**(a?)+()|\x4g'abc)", "abc");
  Seed(dir, "lines", 0, "ab\r\n[b-a]\r\n\\ x{1'}", "");
  Seed(dir, "standard", 24, "!>LL<ll-000-99;1;*", "aBcD1234567");
  Seed(dir, "standard_literals", 8, R"((000) 000-00\00/00:00;0)", "(555) 123-45x6");
  return 0;
}
