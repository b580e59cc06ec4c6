// The skin stream: round trip, version rules, and streams that are damaged
// or hostile.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "SkinFixtures.h"
#include "skins/vdSkinsStrs.h"

namespace {

// Builds streams field by field, as an older or a hostile writer would.
struct Bytes {
  std::vector<uint8_t> b;
  Bytes& i32(int32_t v) { return raw(&v, 4); }
  Bytes& u8(uint8_t v) { return raw(&v, 1); }
  Bytes& u16(uint16_t v) { return raw(&v, 2); }
  Bytes& f64(double v) { return raw(&v, 8); }
  Bytes& str(const std::string& s) { return i32(int32_t(s.size())).raw(s.data(), s.size()); }
  Bytes& raw(const void* p, size_t n) {
    b.insert(b.end(), static_cast<const uint8_t*>(p), static_cast<const uint8_t*>(p) + n);
    return *this;
  }
  Bytes& header(double version, const std::string& name = "Old") { return i32(6).raw("vdSkin", 6).f64(version).str(name); }
  Bytes& rect(int32_t l, int32_t t, int32_t r, int32_t bt) { return i32(l).i32(t).i32(r).i32(bt); }
  // An image record; gradient fields only from 1.02.
  Bytes& image(double version, const std::vector<uint8_t>& png, uint16_t states = 1) {
    rect(0, 0, 0, 0).u8(0).u16(states).u8(0);
    if (version >= 1.02) i32(0xFF).i32(0xFF00).u8(1);
    return i32(int32_t(png.size())).raw(png.data(), png.size());
  }
  // One group "G" with one element "E" whose image count is given.
  Bytes& oneElement(double version, int32_t imageCount, const std::vector<uint8_t>& png) {
    i32(0).i32(0).i32(1).str("G").i32(1).str("E");
    i32(0x123456).u8(255).i32(imageCount).rect(0, 0, 0, 0);
    image(version, {}).image(version, png);
    for (const char* side : {"Left", "Top", "Right", "Bottom"}) str("TvdSkinBorder").str(side).i32(vdSkinColorNone).i32(1);
    return i32(0x0).i32(3).i32(4).i32(0).i32(0);  // text colour, min size, no properties; no group properties
  }
};

std::vector<uint8_t> Png(int w, int h) { return MakePicture(w, h).Bytes(); }

TEST(SkinStream, SavedSkinReadsBackEqual) {
  auto skin = MakeSmallSkin();
  std::vector<uint8_t> bytes = SaveSkin(*skin);
  ASSERT_GT(bytes.size(), 18u);
  int32_t six;
  std::memcpy(&six, bytes.data(), 4);
  EXPECT_EQ(six, 6);
  EXPECT_EQ(std::memcmp(bytes.data() + 4, "vdSkin", 6), 0);

  TvdSkin read("");
  LoadSkin(read, bytes);
  EXPECT_EQ(read.Name(), "Small");
  EXPECT_EQ(read.Version(), 1.03);
  EXPECT_TRUE(read.IsEqual(*skin));
  EXPECT_EQ(SaveSkin(read), bytes);
  EXPECT_EQ(read.DisplayName(), "Sm\xE9ll");  // through UTF-16 and back
}

TEST(SkinStream, VersionRules) {
  TvdSkin skin("Kept");
  skin.AddGroup("Mine");
  // Refused after its name was read: the skin takes the name and the
  // version, and keeps its content.
  std::vector<uint8_t> old = Bytes().header(0.95, "Older").i32(0).i32(0).i32(0).b;
  try {
    LoadSkin(skin, old);
    FAIL() << "a 0.95 stream was read";
  } catch (const EvdSkin& e) {
    EXPECT_STREQ(e.what(),
                 "The skin data version is older than the current Skins Library version.\r\n"
                 "Skins cannot be loaded due to a version mismatch.");
  }
  EXPECT_EQ(skin.Name(), "Older");
  EXPECT_EQ(skin.Version(), 0.95);
  EXPECT_NE(skin.GetGroupByName("Mine"), nullptr);
  EXPECT_EQ(skin.Groups().Count(), 1);

  LoadSkin(skin, Bytes().header(7.5, "New").i32(0).i32(0).i32(0).b);
  EXPECT_EQ(skin.Version(), 1.03);
  EXPECT_EQ(skin.Name(), "New");
  EXPECT_EQ(skin.Groups().Count(), 0);

  // 1.01: image records without gradient fields keep their defaults.
  LoadSkin(skin, Bytes().header(1.01).oneElement(1.01, 1, Png(8, 4)).b);
  TvdSkinElement* e = skin.GetGroupByName("G")->GetElementByName("E");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->Image().GradientBeginColor(), vdSkinColorNone);
  EXPECT_EQ(e->Image().Gradient(), gmHorizontal);
  EXPECT_EQ(e->Image().GetSize(), (TSize{8, 4}));
  EXPECT_EQ(e->Color(), 0x123456);
  EXPECT_EQ(e->MinSize(), (TSize{3, 4}));

  // 1.02 carries them.
  LoadSkin(skin, Bytes().header(1.02).oneElement(1.02, 1, Png(8, 4)).b);
  e = skin.GetGroupByName("G")->GetElementByName("E");
  EXPECT_EQ(e->Image().GradientEndColor(), 0xFF00);
  EXPECT_EQ(e->Image().Gradient(), gmVertical);
}

TEST(SkinStream, SignatureAndImageCount) {
  TvdSkin skin("S");
  for (auto bad : {Bytes().i32(6).raw("vdSkiX", 6).f64(1.03).b, Bytes().i32(6).raw("vdS", 3).b})
    try {
      LoadSkin(skin, bad);
      FAIL();
    } catch (const EvdSkin& e) {
      EXPECT_STREQ(e.what(), "Invalid stream format");
    }
  // The leading Int32 is not checked.
  Bytes any;
  any.i32(99).raw("vdSkin", 6).f64(1.03).str("Any").i32(0).i32(0).i32(0);
  LoadSkin(skin, any.b);
  EXPECT_EQ(skin.Name(), "Any");

  // A stored image count of 0 or below is kept as read and written back; the
  // layout takes it as 1.
  for (int32_t count : {0, -3}) {
    const std::vector<uint8_t> bytes = Bytes().header(1.03).oneElement(1.03, count, Png(8, 4)).b;
    LoadSkin(skin, bytes);
    TvdSkinElement* e = skin.GetGroupByName("G")->GetElementByName("E");
    EXPECT_EQ(e->ImageCount(), count);
    EXPECT_EQ(e->Image().GetSize(), (TSize{8, 4}));
    EXPECT_EQ(e->Image().GetImageRect(0, esNormal), TRect(0, 0, 8, 4));
    EXPECT_EQ(SaveSkin(skin), bytes);
  }
}

// Hears each change of the skin it watches.
struct TCountingObserver : IvdSkinObserver {
  void SkinChanged(TvdSkin*) override { ++Heard; }
  int Heard = 0;
};

// The group names of a skin, in order, joined by commas.
std::string GroupNames(const TvdSkin& skin) {
  std::string names;
  for (int i = 0; i < skin.Groups().Count(); ++i) names += (i ? "," : "") + std::string(skin.Groups().Items(i)->Name());
  return names;
}

// Two groups hold the same: name, elements (each equal) and properties.
bool SameGroup(const TvdSkinControlGroup& a, const TvdSkinControlGroup& b) {
  if (a.Name() != b.Name() || a.Elements().Count() != b.Elements().Count() ||
      a.Properties().Count() != b.Properties().Count())
    return false;
  for (int i = 0; i < a.Elements().Count(); ++i)
    if (!a.Elements().Items(i)->IsEqual(*b.Elements().Items(i))) return false;
  for (int i = 0; i < a.Properties().Count(); ++i)
    if (!a.Properties().Items(i)->IsEqual(*b.Properties().Items(i))) return false;
  return true;
}

// Every cut of a valid stream is refused, with EvdSkin or the stream's read
// error. The skin takes the version and the name once they are read; a cut
// before the content leaves the content as it was and tells nobody, a cut
// inside it leaves the content cleared and then read up to the cut (every
// group before the last one read whole, as the stream holds it), and the
// listeners hear of the change once.
TEST(SkinStream, ACutStreamLeavesWhatWasReadBeforeTheCut) {
  const std::unique_ptr<TvdSkin> whole = MakeSmallSkin();
  std::vector<uint8_t> bytes = SaveSkin(*whole);
  // Int32 6, "vdSkin", the version, then "Small" after its length.
  constexpr size_t kVersioned = 4 + 6 + 8, kNamed = kVersioned + 4 + 5;
  for (size_t cut = 0; cut < bytes.size(); ++cut) {
    SCOPED_TRACE(cut);
    TvdSkin skin("Before");
    skin.AddGroup("Mine");
    TCountingObserver observer;
    skin.AddListener(&observer);
    int changes = 0;
    skin.OnChange = [&](TvdSkinCustomPersistentObject*) { ++changes; };
    std::vector<uint8_t> part(bytes.begin(), bytes.begin() + cut);
    try {
      LoadSkin(skin, part);
      ADD_FAILURE() << "read";
    } catch (const EvdSkin&) {
    } catch (const EReadError&) {
    }
    skin.RemoveListener(&observer);
    EXPECT_EQ(skin.Name(), cut >= kNamed ? "Small" : "Before");
    if (cut >= kVersioned) {
      EXPECT_EQ(skin.Version(), vdSkinCurrentVersion);
    }
    if (cut < kNamed) {
      EXPECT_EQ(GroupNames(skin), "Mine");
      EXPECT_EQ(observer.Heard, 0);
      continue;
    }
    EXPECT_EQ(observer.Heard, 1);
    EXPECT_EQ(changes, 1);
    ASSERT_LE(skin.Groups().Count(), whole->Groups().Count());
    EXPECT_LE(skin.Colors().Count(), whole->Colors().Count());
    for (int i = 0; i + 1 < skin.Groups().Count(); ++i)
      EXPECT_TRUE(SameGroup(*skin.Groups().Items(i), *whole->Groups().Items(i))) << i;
    for (int i = 0; i < skin.Groups().Count(); ++i)
      EXPECT_EQ(skin.Groups().Items(i)->Name(), whole->Groups().Items(i)->Name());
  }
}

// A shipped skin cut at 60 % of its stream: the groups before the cut, the
// one cut open, and the listeners told once.
TEST(SkinStream, AShippedSkinCutShortKeepsTheGroupsBeforeTheCut) {
  String path = SKINS_DIR;
  path += "/Black.skin";
  TMemoryStream file;
  file.LoadFromFile(path);
  const std::vector<uint8_t> bytes = file.Bytes();
  TvdSkin whole("");
  LoadSkin(whole, bytes);
  ASSERT_EQ(whole.Groups().Count(), 13);
  TvdSkin skin("Black");
  TCountingObserver observer;
  LoadSkin(skin, bytes);
  skin.AddListener(&observer);
  EXPECT_ANY_THROW(LoadSkin(skin, std::vector<uint8_t>(bytes.begin(), bytes.begin() + bytes.size() * 6 / 10)));
  skin.RemoveListener(&observer);
  EXPECT_EQ(observer.Heard, 1);
  ASSERT_GE(skin.Groups().Count(), 1);
  EXPECT_LT(skin.Groups().Count(), 13);
  for (int i = 0; i + 1 < skin.Groups().Count(); ++i)
    EXPECT_TRUE(SameGroup(*skin.Groups().Items(i), *whole.Groups().Items(i))) << i;
  const TvdSkinControlGroup* open = skin.Groups().Items(skin.Groups().Count() - 1);
  EXPECT_EQ(open->Name(), whole.Groups().Items(skin.Groups().Count() - 1)->Name());
  EXPECT_FALSE(SameGroup(*open, *whole.Groups().Items(skin.Groups().Count() - 1)));
}

// A stream cut short in its version, a string's content or a property value
// raises the stream's read error; other damage raises EvdSkin, or the class
// registry's error for a class no stream may name. The skin has taken the
// name once it was read; its content is what was read before the damage
// (its own when the damage comes before the content).
TEST(SkinStream, HostileFieldsAreRefused) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* error;
    const char* message;
    const char* groupsAfter;
  };
  std::vector<uint8_t> png = Png(4, 4);
  Bytes negative;
  negative.header(1.03).i32(0).i32(0).i32(1).str("G").i32(1).str("E").i32(0).u8(255).i32(1).rect(0, 0, 0, 0);
  negative.rect(0, 0, 0, 0).u8(0).u16(1).u8(0).i32(0).i32(0).u8(0).i32(-5);
  Bytes notPng;
  notPng.header(1.03).oneElement(1.03, 1, std::vector<uint8_t>(40, 'x'));
  const char* const readError = "Stream read error";
  const Case cases[] = {
      {"negative picture size", negative.b, "EvdSkin", sdxSkinNegativeSize, "G"},
      {"picture that is not PNG", notPng.b, "EvdSkin", sdxSkinInvalidPicture, "G"},
      {"property of a class no stream may name",
       Bytes().header(1.03).i32(0).i32(1).str("TvdSkinBorder").str("B").i32(1).i32(1).i32(0).b, "EClassNotFound",
       "Class TvdSkinBorder not found", ""},
      {"property of a class registered for another use",
       Bytes().header(1.03).i32(0).i32(1).str("TvdSkinElement").str("E").i32(0).b, "EConvertError",
       "Invalid class typecast", ""},
      {"colour count beyond the bytes left", Bytes().header(1.03).i32(0x7FFFFFFF).b, "EvdSkin",
       sdxSkinStreamTruncated, ""},
      {"string length beyond the bytes left", Bytes().header(1.03).i32(1).str("TvdSkinColor").i32(1 << 30).b,
       "EReadError", readError, ""},
      {"wide string beyond the bytes left",
       Bytes().header(1.03).i32(0).i32(1).str("TvdSkinWideStringProperty").str("W").i32(0x40000000).b, "EReadError",
       readError, ""},
      {"integer value cut short",
       Bytes().header(1.03).i32(0).i32(1).str("TvdSkinIntegerProperty").str("N").raw("\1\2", 2).b, "EReadError",
       readError, ""},
      {"version cut short", Bytes().i32(6).raw("vdSkin", 6).raw("\0\0\0", 3).b, "EReadError", readError, "Mine"},
      {"version that is not a number", Bytes().header(std::nan("")).i32(0).i32(0).i32(0).b, "EvdSkin",
       sdxSkinVersionMismatch, "Mine"},
  };
  // Int32 6, "vdSkin", the version, then "Old" after its length.
  constexpr size_t kNamed = 4 + 6 + 8 + 4 + 3;
  for (const Case& c : cases) {
    TvdSkin skin("Kept");
    skin.AddGroup("Mine");
    try {
      LoadSkin(skin, c.bytes);
      ADD_FAILURE() << c.what << ": read";
    } catch (const Exception& e) {
      EXPECT_STREQ(e.ClassName(), c.error) << c.what;
      EXPECT_STREQ(e.what(), c.message) << c.what;
    }
    EXPECT_EQ(skin.Name(), c.bytes.size() >= kNamed ? "Old" : "Kept") << c.what;
    EXPECT_EQ(GroupNames(skin), c.groupsAfter) << c.what;
  }
}

TEST(SkinStream, NegativeCountsAndLengthsAreEmpty) {
  TvdSkin skin("S");
  LoadSkin(skin, Bytes().header(1.03).i32(-3).i32(1).str("TvdSkinStringProperty").i32(-1).i32(-4).i32(-2).b);
  ASSERT_EQ(skin.PropertyCount(), 1);
  EXPECT_EQ(skin.Property(0)->Name(), "");
  EXPECT_EQ(skin.Colors().Count(), 0);
  EXPECT_EQ(skin.Groups().Count(), 0);
}

TEST(SkinStream, PropertyClassNamesMatchInAnyCase) {
  TvdSkin skin("S");
  LoadSkin(skin, Bytes().header(1.03).i32(0).i32(1).str("tvdskinINTEGERproperty").str("N").i32(42).i32(0).b);
  auto* n = dynamic_cast<TvdSkinIntegerProperty*>(skin.GetPropertyByName("N"));
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->Value(), 42);
}

// The module's start-up registers the classes a skin stream names and makes
// the shared objects; nested initialisations stop it only at the outermost
// finalisation, which takes the classes back: a stream's property classes
// are then unknown.
TEST(SkinStream, TheModuleRegistersTheClassesAStreamNames) {
  const char* const names[] = {"TvdSkinControlGroup",    "TvdSkinElement",      "TvdSkinImage",
                               "TvdSkinIntegerProperty", "TvdSkinColor",        "TvdSkinRectProperty",
                               "TvdSkinSizeProperty",    "TvdSkinBooleanProperty", "TvdSkinStringProperty",
                               "TvdSkinWideStringProperty"};
  for (const char* name : names) EXPECT_NE(FindClass(name), nullptr) << name;
  EXPECT_EQ(FindClass("TvdSkinBorder"), nullptr);
  const std::vector<uint8_t> bytes = Bytes().header(1.03).i32(0).i32(1).str("TvdSkinColor").str("C").i32(7).i32(0).b;
  {
    const TvdSkinsCoreModule inner;
  }
  EXPECT_NE(FindClass("TvdSkinColor"), nullptr) << "an inner finalisation stopped the module";
  vdSkinsCoreFinalize();
  for (const char* name : names) EXPECT_EQ(FindClass(name), nullptr) << name;
  TvdSkin skin("S");
  EXPECT_THROW(LoadSkin(skin, bytes), EClassNotFound);
  vdSkinsCoreInitialize();
  LoadSkin(skin, bytes);
  EXPECT_EQ(skin.Properties().Count(), 1);
  EXPECT_NE(vdSkinElementOrEmpty(nullptr), nullptr);
}

// Every picture is read through the one part stream of the module, aimed at
// the picture's bytes where they lie in the skin's stream.
TEST(SkinStream, PicturesAreReadThroughTheSharedPartStream) {
  std::unique_ptr<TvdSkin> made = MakeSmallSkin();
  const std::vector<uint8_t> bytes = SaveSkin(*made);
  TvdSkinPartStream& shared = vdSkinSharedPartStream();
  TvdSkin skin("S");
  LoadSkin(skin, bytes);
  // The pictures in the order the stream holds them: each element's glyph,
  // then its image.
  size_t lastPictureBytes = 0;
  for (int g = 0; g < skin.Groups().Count(); ++g) {
    TvdSkinElements& elements = skin.Groups().Items(g)->Elements();
    for (int e = 0; e < elements.Count(); ++e)
      for (TvdSkinImage* image : {&elements.Items(e)->Glyph(), &elements.Items(e)->Image()})
        if (!image->Picture().Empty()) lastPictureBytes = image->Picture().Bytes().size();
  }
  ASSERT_GT(lastPictureBytes, 0u);
  EXPECT_EQ(&vdSkinSharedPartStream(), &shared);
  EXPECT_EQ(shared.Size(), int64_t(lastPictureBytes));
}

// Seeks stay inside the window; reads go on from the source's position, past
// the window's end too.
TEST(SkinStream, PartStreamSeeksInsideItsWindow) {
  TMemoryStream source;
  source.WriteBuffer("0123456789", 10);
  TvdSkinPartStream part;
  part.Initialize(&source, 3, 7);
  EXPECT_EQ(part.Size(), 4);
  EXPECT_EQ(part.Seek(0, soBeginning), 0);
  char buffer[10] = {};
  EXPECT_EQ(part.Read(buffer, 9), 7);
  EXPECT_STREQ(buffer, "3456789");
  EXPECT_EQ(part.Seek(100, soBeginning), 4);
  EXPECT_EQ(source.Position(), 7);
  EXPECT_EQ(part.Seek(-100, soEnd), 0);
  EXPECT_EQ(part.Seek(2, soCurrent), 2);
  EXPECT_EQ(part.Read(buffer, 1), 1);
  EXPECT_EQ(buffer[0], '5');
}

}  // namespace
