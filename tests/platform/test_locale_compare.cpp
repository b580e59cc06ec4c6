// The platform's locale comparisons (AnsiCompareStr, AnsiCompareText) give
// the sign the system's own comparison gives, for every pair of 7-bit
// strings too, where they may answer without asking the system. Under Wine
// the reference is CompareStringA under the user's locale.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/Text.h"

namespace {

String Shown(std::string_view s) {
  String out;
  for (unsigned char c : s) out += Format("%.2X ", {int(c)});
  return out;
}

void ExpectSystemOrder(std::string_view a, std::string_view b) {
  EXPECT_EQ(AnsiCompareStr(a, b), LocaleCompareStrings(a, b, false)) << Shown(a) << "/ " << Shown(b);
  EXPECT_EQ(AnsiCompareText(a, b), LocaleCompareStrings(a, b, true)) << Shown(a) << "/ " << Shown(b);
}

}  // namespace

TEST(LocaleCompare, SevenBitTextOrdersAsTheSystem) {
  using namespace std::string_view_literals;
  // Case only at the third level, lower case first; digits before letters;
  // punctuation before digits; hyphen and apostrophe weighed last and
  // counted from the start; control characters and NUL; a string against
  // its own beginning; names of the skins' elements and painters.
  const std::string_view pairs[][2] = {
      {"a", "A"}, {"aB", "Ab"}, {"ab", "Aa"}, {"Zebra", "apple"}, {"a1", "aa"}, {"9", "a"}, {"_x", "x"},
      {"a b", "ab"}, {"a.b", "a-b"}, {"coop", "co-op"}, {"co-op", "coop-"}, {"it's", "its"}, {"x-y", "x'y"},
      {"a\x01", "a"}, {"a\0b"sv, "ab"}, {"\x7F", ""}, {"", "a"}, {"Form", "FormCaption"},
      {"FormCaptionButtonClose", "FormCaptionButtonHelp"}, {"ButtonDisabled", "Button"}, {"Office2007Black", "Office2007Blue"},
      {"iMaginary", "Lilian"}, {"DarkSide", "Darkroom"}, {"Tab~", "Tab{"}, {"[a]", "(a)"}, {"A@", "A?"}};
  for (const auto& pair : pairs) {
    ExpectSystemOrder(pair[0], pair[1]);
    ExpectSystemOrder(pair[1], pair[0]);
  }
}

TEST(LocaleCompare, RandomSevenBitStringsOrderAsTheSystem) {
  std::mt19937 rng(20261216);
  String all;
  for (int c = 0; c < 0x80; ++c) all += char(c);
  const std::string_view nearTies = "aAbBzZ09-' ._\x01\x7F";
  for (std::string_view alphabet : {std::string_view(all), nearTies}) {
    std::vector<String> strings(3000);
    for (String& s : strings) {
      const int length = int(rng() % 13);
      for (int i = 0; i < length; ++i) s += alphabet[rng() % alphabet.size()];
    }
    for (size_t i = 0; i + 1 < strings.size(); ++i)
      for (size_t j = i + 1; j < std::min(strings.size(), i + 4); ++j) ExpectSystemOrder(strings[i], strings[j]);
  }
}
