// The rules of the rich, image and BLOB editors on values alone: rich-text
// detection, line breaks and stream formats; where an image value's
// picture starts and where a picture is drawn; the BLOB face's texts and
// icons and the keys that close its popup.
#include <gtest/gtest.h>

#include <vector>

#include "editors_ext/vxBlobEditRules.h"
#include "editors_ext/vxImageRules.h"
#include "editors_ext/vxRichEditRules.h"

namespace {

// Only the exact, case-sensitive marker at the very first character counts: "{\rtf" with nothing
// after it passes, while upper case, a leading space, a shorter prefix or empty text fail.
TEST(RichEditRules, RichTextIsTheExactMarker) {
  EXPECT_TRUE(vxIsRichText("{\\rtf1\\ansi x}"));
  EXPECT_TRUE(vxIsRichText("{\\rtf"));
  EXPECT_FALSE(vxIsRichText("{\\RTF1 x}"));
  EXPECT_FALSE(vxIsRichText("{\\rt"));
  EXPECT_FALSE(vxIsRichText(" {\\rtf1"));
  EXPECT_FALSE(vxIsRichText(""));
}

// With true, each CR LF, lone CR or lone LF becomes one CR; with false each becomes CR LF. So
// "a\r\nb\rc\nd" gives three CRs or three CR LF pairs.
TEST(RichEditRules, LineBreaksBecomeTheControlsBreak) {
  EXPECT_EQ(vxConvertLineBreaks("a\r\nb\rc\nd", true), "a\rb\rc\rd");
  EXPECT_EQ(vxConvertLineBreaks("a\r\nb\rc\nd", false), "a\r\nb\r\nc\r\nd");
  // LF CR is two breaks; a trailing CR is one.
  EXPECT_EQ(vxConvertLineBreaks("a\n\rb\r", true), "a\r\rb\r");
  EXPECT_EQ(vxConvertLineBreaks("", false), "");
}

TEST(RichEditRules, StreamFormatsFollowTheModes) {
  // Builds a mode set by OR-ing the bit of each listed mode, so an empty list gives 0.
  const auto m = [](std::initializer_list<TvxRichEditStreamMode> modes) {
    TvxRichEditStreamModes set = 0;
    for (TvxRichEditStreamMode mode : modes) set |= vxStreamMode(mode);
    return set;
  };
  // Each row gives a mode set, the direction (loading or saving), whether the text is plain, and
  // the format flags expected back.
  const struct {
    TvxRichEditStreamModes modes;
    bool loading, plain;
    uint32_t format;
  } cases[] = {
      {0, true, false, vxSF_RTF},
      {0, false, false, vxSF_RTF},
      {0, true, true, vxSF_TEXT},
      // Loading ignores the no-objects and text-ized modes.
      {m({resmRtfNoObjs, resmTextIzed}), true, false, vxSF_RTF},
      {m({resmRtfNoObjs, resmTextIzed}), true, true, vxSF_TEXT},
      {m({resmRtfNoObjs, resmTextIzed}), false, false, vxSF_RTFNOOBJS},
      {m({resmRtfNoObjs, resmTextIzed}), false, true, vxSF_TEXTIZED},
      {m({resmUnicode}), true, true, vxSF_TEXT | vxSF_UNICODE},
      {m({resmUnicode, resmTextIzed}), false, true, vxSF_TEXTIZED},
      {m({resmPlainRtf, resmSelection}), true, false, vxSF_RTF | vxSFF_PLAINRTF | vxSFF_SELECTION},
      {m({resmSelection}), false, true, vxSF_TEXT | vxSFF_SELECTION},
  };
  // The failure message names the mode bits, the direction and plain or rich, so a failing row can
  // be found.
  for (const auto& c : cases)
    EXPECT_EQ(vxRichEditStreamFormat(c.modes, c.loading, c.plain), c.format)
        << int(c.modes) << (c.loading ? " load" : " save") << (c.plain ? " plain" : " rich");
}

TEST(ImageRules, TheHeaderCountsOnlyWhenItsLengthIsTheRest) {
  // Appends rest filler bytes after the header, so the length written in the header can be
  // compared with what really follows it.
  const auto value = [](std::vector<uint8_t> head, size_t rest) {
    head.resize(head.size() + rest, 0x42);
    return head;
  };
  // The offset is 8 only when the marks match and the length in bytes 4 to 7, low byte first,
  // equals the bytes after those 8. For example, length 3 with 3 bytes following gives 8, but 4 or
  // 2 gives 0, meaning the picture starts at the first byte.
  const struct {
    std::vector<uint8_t> bytes;
    size_t offset;
  } cases[] = {
      {value({1, 0, 0, 1, 3, 0, 0, 0}, 3), 8},
      {value({1, 0, 0, 1, 0, 0, 0, 0}, 0), 8},
      {value({1, 0, 0, 1, 4, 0, 0, 0}, 3), 0},  // a length that is not the rest
      {value({1, 0, 0, 1, 2, 0, 0, 0}, 3), 0},
      {value({1, 0, 1, 0, 3, 0, 0, 0}, 3), 0},  // not the header's marks
      {value({1, 0, 0, 1, 0, 0}, 0), 0},        // too short for a header
      {{}, 0},
  };
  // The empty vector passes its data pointer with size 0 and must give 0.
  for (const auto& c : cases)
    EXPECT_EQ(vxImageValueDataOffset(c.bytes.data(), c.bytes.size()), c.offset) << c.bytes.size();
  // A length past 32 bits of what is there never reads as a header.
  std::vector<uint8_t> big = {1, 0, 0, 1, 0xFF, 0xFF, 0xFF, 0xFF};
  // Length 0xFFFFFFFF with no bytes after it.
  EXPECT_EQ(vxImageValueDataOffset(big.data(), big.size()), 0u);
}

TEST(ImageRules, PicturesAreScaledCentredOrScrolled) {
  // The client starts at (10, 20), so every expected rectangle is offset from there.
  const TRect client(10, 20, 160, 170);  // 150 x 150
  const TSize big{300, 200}, small{100, 50};
  // Per these checks, the first flag scales any picture, while the second scales only a picture
  // larger than the box.
  EXPECT_TRUE(vxImageIsScaled(false, true, big, {150, 150}));
  EXPECT_FALSE(vxImageIsScaled(false, false, big, {150, 150}));
  EXPECT_FALSE(vxImageIsScaled(false, true, small, {150, 150}));
  EXPECT_TRUE(vxImageIsScaled(true, false, small, {150, 150}));
  // Proportional 300 x 200 halves to 150 x 100, centred (150 - 100) / 2 = 25 below 20, giving 45.
  // Small 100 x 50 centred gives left 10 + 25 = 35 and top 20 + 50 = 70. Stretched proportionally
  // it becomes 150 x 75, and the top is 20 + 37 because 37.5 is truncated.
  const struct {
    TSize picture;
    bool stretch, proportional, center;
    TRect expected;
  } cases[] = {
      // 300 x 200 proportionally in 150 x 150: 150 x 100, 25 down.
      {big, false, true, true, Bounds(10, 45, 150, 100)},
      {big, false, true, false, Bounds(10 - 7, 20 - 9, 150, 100)},
      {big, true, false, true, client},
      {big, false, false, false, Bounds(10 - 7, 20 - 9, 300, 200)},  // scrolled by the offsets
      {small, false, true, true, Bounds(35, 70, 100, 50)},
      {small, true, true, true, Bounds(10, 57, 150, 75)},
  };
  for (const auto& c : cases) {
    // TPoint(7, 9) is the scroll offset; it is subtracted only where the picture is not centred.
    const TRect d = vxImageDestination(client, c.picture, c.stretch, c.proportional, c.center, TPoint(7, 9));
    EXPECT_EQ(d, c.expected) << c.picture.cx << (c.stretch ? " stretch" : "") << (c.center ? " centre" : "");
  }
}

TEST(BlobEditRules, FaceTextsAndIcons) {
  // A null value, a two-line memo string and an empty string.
  const Variant null = Null(), memo = Variant(String("first\r\nsecond")), empty = Variant(String());
  // In the default style a null value shows the lower-case label and a non-null one the upper-case
  // label; OLE shows no text.
  EXPECT_EQ(vxGetBlobDisplayText(null, bekMemo, TvxBlobPaintStyle::bpsDefault, false), "(memo)");
  EXPECT_EQ(vxGetBlobDisplayText(memo, bekMemo, TvxBlobPaintStyle::bpsDefault, false), "(MEMO)");
  EXPECT_EQ(vxGetBlobDisplayText(null, bekPict, TvxBlobPaintStyle::bpsDefault, false), "(picture)");
  EXPECT_EQ(vxGetBlobDisplayText(memo, bekPict, TvxBlobPaintStyle::bpsDefault, false), "(PICTURE)");
  EXPECT_EQ(vxGetBlobDisplayText(memo, bekOle, TvxBlobPaintStyle::bpsDefault, false), "");
  // The text style shows only the first line, cut at CR LF or at a bare LF, also from a byte
  // array.
  EXPECT_EQ(vxGetBlobDisplayText(memo, bekMemo, TvxBlobPaintStyle::bpsText, false), "first");
  EXPECT_EQ(vxGetBlobDisplayText(VarArrayFromBytes("a\nb"), bekMemo, TvxBlobPaintStyle::bpsText, false), "a");
  // The icon style shows no text unless the last flag is set, and then it shows the whole value,
  // breaks included.
  EXPECT_EQ(vxGetBlobDisplayText(memo, bekMemo, TvxBlobPaintStyle::bpsIcon, false), "");
  EXPECT_EQ(vxGetBlobDisplayText(memo, bekMemo, TvxBlobPaintStyle::bpsIcon, true), "first\r\nsecond");

  // Unlike vxGetBlobDisplayText, icon style here labels the picture, OLE and BLOB kinds, but not
  // the automatic kind.
  EXPECT_EQ(vxBlobDisplayTextFor(null, bekOle, TvxBlobPaintStyle::bpsDefault, false), "");
  EXPECT_EQ(vxBlobDisplayTextFor(memo, bekPict, TvxBlobPaintStyle::bpsIcon, false), "(PICTURE)");
  EXPECT_EQ(vxBlobDisplayTextFor(memo, bekOle, TvxBlobPaintStyle::bpsIcon, false), "OLE");
  EXPECT_EQ(vxBlobDisplayTextFor(memo, bekBlob, TvxBlobPaintStyle::bpsIcon, false), "BLOB");
  EXPECT_EQ(vxBlobDisplayTextFor(memo, bekAuto, TvxBlobPaintStyle::bpsIcon, false), "");

  // Each kind has a base icon, and 1 is added only for a non-empty value; an empty string counts
  // as empty, like null.
  const struct {
    TvxBlobEditKind kind;
    int icon;
  } kinds[] = {{bekMemo, 2}, {bekPict, 4}, {bekOle, 6}, {bekBlob, 0}, {bekAuto, 0}};
  for (const auto& k : kinds) {
    EXPECT_EQ(vxBlobIconIndex(k.kind, null), k.icon) << k.kind;
    EXPECT_EQ(vxBlobIconIndex(k.kind, empty), k.icon) << k.kind;
    EXPECT_EQ(vxBlobIconIndex(k.kind, memo), k.icon + 1) << k.kind;
  }
}

// A field's type decides the kind of large value it holds, and that the
// editor's kind.
TEST(BlobEditRules, KindsOfFieldsAndOfTheirValues) {
  const struct {
    TFieldType type;
    TvxBlobEditKind kind;
  } fields[] = {{ftMemo, bekMemo},      {ftFmtMemo, bekMemo}, {ftOraClob, bekMemo},   {ftGraphic, bekPict},
                {ftParadoxOle, bekOle}, {ftDBaseOle, bekOle}, {ftBlob, bekBlob},      {ftTypedBinary, bekBlob},
                {ftOraBlob, bekBlob},   {ftString, bekBlob},  {ftInteger, bekBlob}};
  // Types that are not large values, such as ftString and ftInteger, map to vxBlobKindNone, and
  // that becomes bekBlob.
  for (const auto& f : fields) EXPECT_EQ(vxBlobEditKindOf(vxBlobKindOfFieldType(f.type)), f.kind) << int(f.type);
  EXPECT_EQ(vxBlobKindOfFieldType(ftString), vxBlobKindNone);
  EXPECT_EQ(vxBlobKindOfFieldType(ftBlob), vxBlobKindBlob);
  // The provider's numbers, as the default provider answers memo text (3).
  EXPECT_EQ(vxBlobEditKindOf(0), bekBlob);
  EXPECT_EQ(vxBlobEditKindOf(1), bekBlob);
  EXPECT_EQ(vxBlobEditKindOf(2), bekPict);
  EXPECT_EQ(vxBlobEditKindOf(3), bekMemo);
  EXPECT_EQ(vxBlobEditKindOf(4), bekOle);
  EXPECT_EQ(vxBlobEditKindOf(99), bekBlob);
}

TEST(BlobEditRules, KeysThatCloseThePopup) {
  // Virtual-key codes, defined here so the table reads by name.
  enum : uint16_t { Enter = 0x0D, Escape = 0x1B, Up = 0x26, Down = 0x28, F4 = 0x73, A = 'A' };
  // Result 0 leaves the key to the editor and 1 closes the popup keeping the edit. Escape always
  // gives 2, a cancel. F4 and Alt+Up or Alt+Down give 1 only when alwaysSave is set. Enter closes
  // only with Ctrl or when enterCloses is set.
  const struct {
    uint16_t key;
    bool ctrl, alt, enterCloses, alwaysSave;
    int result;
  } cases[] = {
      {Escape, false, false, true, true, 2},  // Escape always cancels
      {F4, false, false, false, true, 1},
      {F4, false, false, false, false, 2},
      {F4, false, true, false, true, 0},  // Alt+F4 is not ours
      {Up, false, true, false, true, 1},
      {Down, false, true, false, false, 2},
      {Down, false, false, false, true, 0},
      {Enter, false, false, false, true, 0},  // a memo that wants returns
      {Enter, true, false, false, false, 1},
      {Enter, false, false, true, false, 1},
      {A, true, false, true, true, 0},
  };
  // The key code in the message tells which row failed.
  for (const auto& c : cases)
    EXPECT_EQ(vxBlobPopupCloseKey(c.key, c.ctrl, c.alt, c.enterCloses, c.alwaysSave), c.result) << c.key;
}

}  // namespace
