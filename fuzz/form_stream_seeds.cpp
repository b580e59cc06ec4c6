// Writes the seed corpus of the form-stream fuzzer: the full test form, a
// few smaller ones, and a form as an earlier version stored it (old
// properties that are read into their successors or dropped).
//   form_stream_seeds DIR
#include <cstdio>

#include "tools/fixtures/FormStreamClasses.h"

using namespace form_stream_test;

namespace {

void Save(const String& dir, const char* name, Form& form) {
  TMemoryStream s;
  TWriter(s).WriteRootComponent(form);
  s.SaveToFile(dir + "/" + name);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: form_stream_seeds DIR\n");
    return 2;
  }
  RegisterFormStreamTestClasses();
  Form full(nullptr);
  FillTestForm(full);
  Save(argv[1], "seed-full", full);
  Form empty(nullptr);
  Save(argv[1], "seed-empty", empty);
  Form small(nullptr);
  small.caption = "x";
  small.shape = shSquare;
  small.columns.Add();
  new Widget(&small);
  Save(argv[1], "seed-small", small);
  const char old[] =
      "TPF0\x09TTestForm\x04Main"
      "\x08OldSides\x0b\x06sdLeft\x05sdTop\x00"
      "\x08OldShape\x07\x08shSquare"
      "\x0dLines.Strings\x01\x06\x03One\x06\x00\x00"
      "\x00\x00";
  TMemoryStream oldForm;
  oldForm.WriteBuffer(old, sizeof old - 1);
  oldForm.SaveToFile(String(argv[1]) + "/seed-old");
  return 0;
}
