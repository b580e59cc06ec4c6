// Messages of EZAException: the code table, the texts and the decoration.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "archive/ZAConst.h"
#include "archive/ZAExcept.h"
#include "platform/Components.h"

namespace {

// The documented messages with the native codes that map to each, written
// out here as documented (never taken from the archiver's own tables).
struct DocumentedMessage {
  // Message text as ZAMessages holds it, with %s or %d placeholders left unfilled; CreateFmt fills
  // them.
  const char* text;
  // Several native codes can share one message, so the mapping from code to text is many-to-one.
  std::vector<int> codes;
};
// The checks in the first test pin positions 4, 25, 27 and 32 of this array to the ErrorCode of
// native codes 8, 46, 48 and 55.
const DocumentedMessage kDocumented[] = {
    {"Unknown error", {0}},
    {"Index out of bounds", {1, 2, 3, 4, 7, 16, 21, 24}},
    {"Invalid compression mode. Mode must be in [0-9] range", {5}},
    {"Unexpected nil pointer", {6}},
    {"Invalid size or check sum of file or unsupported compression format", {8}},
    {"File name is blank. Specify appropriate file name", {9, 10, 29}},
    {"File \"%s\" not found", {11, 12, 15, 18, 30, 31, 38, 42, 53, 54}},
    {"Archive is not open", {13, 14}},
    {"SFXStub property is not specified", {17}},
    {"Cannot create file \"%s\"", {19, 23}},
    {"Cannot create directory \"%s\"", {20}},
    {"Internal error. Update is not started", {22, 25}},
    {"Cannot open file \"%s\"", {33}},
    {"Cannot proceed when update is not ended. Preceding EndUpdate call is required.", {26}},
    {"Cannot delete file \"%s\"", {27}},
    {"In-memory archive can be created only", {28}},
    {"File is open in read-only mode", {32}},
    {"Invalid compressed size, rfs.size = %d, count = %d", {34}},
    {"Invalid archive file.", {35}},
    {"Cannot create output file. Probably file is locked by another process. FileName = '%s'.", {36}},
    {"Archive is open. You should close it beore performing this operation.", {37}},
    {"Unable to create directory", {39}},
    {"Cannot find Zip64 directory end record", {40}},
    {"Cannot compress file '%s'. Zip64 mode is not enabled", {41, 43}},
    {"Cannot open archive file. Opening aborted or invalid file", {44, 45}},
    {"Write to stream error", {46}},
    {"Cannot place SFX stub on volume. Volume size limit is too small", {47}},
    {"Archive is damaged. Open failed", {48}},
    {"MakeSFX is not allowed for splitted or spanned archives. Set SFXStub before archive creation "
     "instead of MakeSFX",
     {49}},
    {"Archive already has SFX stub", {50}},
    {"Multi-volume archive is not allowed for custom stream", {51}},
    {"Multi-spanned archive is not allowed for modification. Use BeginUpdate/EndUpdate methods to "
     "add files several times",
     {52}},
    {"Deflate64 compression method is not supported", {55}},
    {"MakeSFX error", {56}},
};

// "%.5d" pads with zeros to at least five digits, so 8 becomes "00008" while 123456 stays
// "123456".
String Code(int n) { return Format("%.5d", {n}); }

}  // namespace

TEST(ZAMessages, EveryNativeCodeGivesItsDocumentedMessage) {
  // seen marks each code that has a documented message, so that the second loop checks only the
  // codes left over.
  std::vector<bool> seen(ZAHighestNativeError + 1, false);
  for (const DocumentedMessage& m : kDocumented) {
    for (int code : m.codes) {
      SCOPED_TRACE(code);
      // Stops the test before seen would be indexed past its last slot.
      ASSERT_LE(code, ZAHighestNativeError);
      seen[size_t(code)] = true;
      const EZAException e(code, nullptr);
      EXPECT_EQ(e.NativeError(), code);
      // With a null owner the message is just the text, " - Native error: " and the padded code,
      // e.g. "Archive is not open - Native error: 00013".
      EXPECT_EQ(e.Message(), String(m.text) + " - Native error: " + Code(code));
      // ErrorCode is the index into ZAMessages, so the code-to-text mapping is checked through the
      // table too.
      EXPECT_EQ(String(ZAMessages[e.ErrorCode()]), m.text);
    }
  }
  // Codes outside the table, this archiver's own (57 and up) included, say
  // "Unknown error" with index 0.
  for (int code = 0; code <= ZAHighestNativeError + 1; ++code) {
    // The code one past ZAHighestNativeError is always checked as unknown; the bound test comes
    // first so seen is never read out of range.
    if (code <= ZAHighestNativeError && seen[size_t(code)]) continue;
    SCOPED_TRACE(code);
    EXPECT_EQ(EZAException(code, nullptr).Message(), "Unknown error - Native error: " + Code(code));
  }
  // A negative code falls back to index 0, the same as any other code that is not in the table.
  EXPECT_EQ(EZAException(-1, nullptr).ErrorCode(), 0);
  // Indexes as documented, for callers that look at ErrorCode.
  EXPECT_EQ(EZAException(8, nullptr).ErrorCode(), 4);
  EXPECT_EQ(EZAException(48, nullptr).ErrorCode(), 27);
  EXPECT_EQ(EZAException(55, nullptr).ErrorCode(), 32);
}

TEST(ZAMessages, DecorationWithNameFormatAndWideCodes) {
  TComponent owner(nullptr);
  // A named owner adds its name and ": " before the text.
  owner.SetName("Archiver");
  EXPECT_EQ(EZAException(8, &owner).Message(),
            "Archiver: Invalid size or check sum of file or unsupported compression format"
            " - Native error: 00008");
  // An owner with no name adds no prefix, just as a null owner.
  TComponent unnamed(nullptr);
  EXPECT_EQ(EZAException(5, &unnamed).Message(),
            "Invalid compression mode. Mode must be in [0-9] range - Native error: 00005");
  // CreateFmt fills the message's placeholders in order, here "%s" with "a.zip".
  EXPECT_EQ(EZAException::CreateFmt(12, nullptr, {"a.zip"}).Message(),
            "File \"a.zip\" not found - Native error: 00012");
  // int64_t arguments fill "%d" placeholders: 10 and 4 in that order.
  EXPECT_EQ(EZAException::CreateFmt(34, nullptr, {int64_t(10), int64_t(4)}).Message(),
            "Invalid compressed size, rfs.size = 10, count = 4 - Native error: 00034");
  // Zeros only fill up to five digits.
  EXPECT_EQ(EZAException(123456, nullptr).Message(), "Unknown error - Native error: 123456");
  // Code 46 sits at index 25, after the 25 messages before it in the documented order.
  EXPECT_EQ(EZAException(46, nullptr).ErrorCode(), 25);
}

TEST(ZAMessages, PromptTexts) {
  // Arguments fill the placeholders left to right, the full path first and then the name.
  EXPECT_EQ(Format(SZAConfirmOverwrite, {"C:\\x.txt", "x.txt"}),
            "Overwrite file \"C:\\x.txt\" with \"x.txt\"");
  EXPECT_EQ(Format(SZARequestBlankVolume, {3}), "Please insert a blank disk #3");
  // EXPECT_STREQ compares the characters of the C strings, not their addresses.
  EXPECT_STREQ(SZAPasswordPrompt, "Enter password: ");
  EXPECT_STREQ(ZACurrentVersion, "2.64 ");
}
