// Reads arbitrary bytes as a skin stream, lays out its pictures and binds
// it as the painters use it. A stream that reads must save and read back to
// an equal skin. One that does not is refused: before the content the skin
// keeps its own and hears of nothing; inside it, the skin was cleared and
// holds what the bytes say up to the failure, and hears of the change once.
// What reads is what the bytes say, read here apart from the reader field
// by field: the name, the colours, the properties of every class, the
// groups, and every element's values, image records and borders (the
// pictures themselves are not decoded).
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "skins/vdSkinInfo.h"
#include "skins/vdSkinsCore.h"

namespace {

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  std::abort();
}

struct Unclear {};  // bytes the comparison does not read: compare no further

// The number of items a list of the skin holds against the stream's count.
// A skin read whole holds them all; one whose reading failed holds at most
// that many, the last it holds maybe cut open, and nothing after a list it
// holds fewer of.
int32_t ListCount(int32_t held, int32_t stored, bool whole, const std::string& what) {
  stored = std::max(stored, 0);
  if (whole ? held != stored : held > stored) Fail("another number of " + what + " than the stream holds");
  return held;
}

void EndList(int32_t held, int32_t stored, bool whole) {
  if (!whole && held < std::max(stored, 0)) throw Unclear{};
}

// In a skin whose reading failed, the last item of a list may be cut open.
bool CutOpen(int32_t i, int32_t held, bool whole) { return !whole && i == held - 1; }

// The stream's fields, little-endian, each read whole or not at all.
class Fields {
 public:
  Fields(const uint8_t* data, size_t size) : p_(data), end_(data + size) {}
  const uint8_t* Take(size_t n) {
    if (size_t(end_ - p_) < n) throw Unclear{};
    p_ += n;
    return p_ - n;
  }
  int32_t I32() {
    const uint8_t* b = Take(4);
    return int32_t(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
  }
  uint8_t U8() { return *Take(1); }
  uint16_t U16() {
    const uint8_t* b = Take(2);
    return uint16_t(b[0] | b[1] << 8);
  }
  double F64() {
    double d;
    std::memcpy(&d, Take(8), 8);
    return d;
  }
  std::string Str() {
    const int32_t n = I32();
    if (n <= 0) return {};
    const uint8_t* b = Take(size_t(n));
    return std::string(reinterpret_cast<const char*>(b), size_t(n));
  }
  std::string WideStr() {
    const int32_t n = I32();
    if (n <= 0) return {};
    const uint8_t* b = Take(size_t(n) * 2);
    std::string s;
    for (int32_t i = 0; i < n; ++i) {
      if (b[2 * i + 1] != 0 || b[2 * i] >= 128) throw Unclear{};  // beyond ASCII the code page decides
      s += char(b[2 * i]);
    }
    return s;
  }
  TRect Rect() {
    TRect r;
    r.Left = I32(), r.Top = I32(), r.Right = I32(), r.Bottom = I32();
    return r;
  }

 private:
  const uint8_t* p_;
  const uint8_t* end_;
};

bool SameRect(const TRect& a, const TRect& b) {
  return a.Left == b.Left && a.Top == b.Top && a.Right == b.Right && a.Bottom == b.Bottom;
}

// A property list against the stream's: class, name and value, in order.
void CompareProperties(Fields& f, const TvdSkinProperties& list, const std::string& where, bool whole) {
  const int32_t stored = f.I32();
  const int32_t count = ListCount(list.Count(), stored, whole, where + " properties");
  for (int32_t i = 0; i < count; ++i) {
    // The class registry finds a class name without regard to case.
    std::string cls = f.Str();
    const std::string name = f.Str();
    static const char* const kClasses[] = {"TvdSkinIntegerProperty", "TvdSkinBooleanProperty", "TvdSkinColor",
                                           "TvdSkinRectProperty",    "TvdSkinSizeProperty",    "TvdSkinStringProperty",
                                           "TvdSkinWideStringProperty"};
    for (const char* known : kClasses)
      if (cls.size() == std::strlen(known) &&
          std::equal(cls.begin(), cls.end(), known, [](char a, char b) { return std::tolower(uint8_t(a)) == std::tolower(uint8_t(b)); }))
        cls = known;
    const TvdSkinProperty* p = list.Items(i);
    const std::string what = where + ", property " + name;
    if (cls != p->ClassName() || name != std::string(p->Name())) Fail(what + ": another class or name");
    // Appended before its value is read.
    if (CutOpen(i, count, whole)) throw Unclear{};
    bool same;
    if (cls == "TvdSkinIntegerProperty")
      same = static_cast<const TvdSkinIntegerProperty*>(p)->Value() == f.I32();
    else if (cls == "TvdSkinBooleanProperty")
      same = static_cast<const TvdSkinBooleanProperty*>(p)->Value() == (f.U8() != 0);
    else if (cls == "TvdSkinColor")
      same = static_cast<const TvdSkinColor*>(p)->Value() == f.I32();
    else if (cls == "TvdSkinRectProperty")
      same = SameRect(static_cast<const TvdSkinRectProperty*>(p)->Value(), f.Rect());
    else if (cls == "TvdSkinSizeProperty") {
      const TSize v = static_cast<const TvdSkinSizeProperty*>(p)->Value();
      const int32_t cx = f.I32(), cy = f.I32();
      same = v.cx == cx && v.cy == cy;
    } else if (cls == "TvdSkinWideStringProperty")
      same = std::string(static_cast<const TvdSkinStringProperty*>(p)->Value()) == f.WideStr();
    else if (cls == "TvdSkinStringProperty")
      same = std::string(static_cast<const TvdSkinStringProperty*>(p)->Value()) == f.Str();
    else
      throw Unclear{};
    if (!same) Fail(what + ": another value than the stream holds");
  }
  EndList(count, stored, whole);
}

void CompareImage(Fields& f, const TvdSkinImage& image, bool gradients, const std::string& where) {
  const TRect margins = f.Rect();
  const int layout = f.U8(), states = f.U16(), stretch = f.U8();
  if (!SameRect(image.Margins(), margins)) Fail(where + ": other margins than the stream holds");
  if (int(image.ImageLayout()) != layout || int(image.States()) != states || int(image.Stretch()) != stretch)
    Fail(where + ": another layout, states or stretch than the stream holds");
  if (gradients) {
    const int32_t begin = f.I32(), end = f.I32();
    const int gradient = f.U8();
    if (image.GradientBeginColor() != begin || image.GradientEndColor() != end || int(image.Gradient()) != gradient)
      Fail(where + ": other gradient values than the stream holds");
  } else if (image.GradientBeginColor() != vdSkinColorNone || image.GradientEndColor() != vdSkinColorNone ||
             image.Gradient() != gmHorizontal) {
    Fail(where + ": gradient values where the stream has none");
  }
  const int32_t n = f.I32();
  if (n < 0) throw Unclear{};
  f.Take(size_t(n));
}

// The skin against the stream, field by field: all of it for a skin read
// whole, else up to the failure.
void CompareWithBytes(const TvdSkin& skin, const uint8_t* data, size_t size, bool whole) {
  Fields f(data, size);
  f.Take(4);
  if (std::memcmp(f.Take(6), "vdSkin", 6) != 0) Fail("a stream without the signature reads");
  const double version = f.F64();
  if (!(version >= 1.0)) Fail("a stream older than the reader reads");
  const bool gradients = std::min(version, 1.03) >= 1.02;
  if (std::string(skin.Name()) != f.Str()) Fail("the skin's name differs from the stream's");
  const int32_t storedColors = f.I32();
  const int32_t colors = ListCount(skin.Colors().Count(), storedColors, whole, "colours");
  for (int32_t i = 0; i < colors; ++i) {
    f.Str();
    const std::string name = f.Str();
    const int32_t value = f.I32();
    const TvdSkinColor* c = skin.Colors().Items(i);
    if (std::string(c->Name()) != name || c->Value() != value) Fail("colour " + name + " differs from the stream's");
  }
  EndList(colors, storedColors, whole);
  CompareProperties(f, skin.Properties(), "the skin", whole);
  const int32_t storedGroups = f.I32();
  const int32_t groups = ListCount(skin.Groups().Count(), storedGroups, whole, "groups");
  for (int32_t g = 0; g < groups; ++g) {
    const TvdSkinControlGroup* group = skin.Groups().Items(g);
    const bool groupWhole = !CutOpen(g, groups, whole);
    const std::string groupName = f.Str();
    if (std::string(group->Name()) != groupName) Fail("group " + groupName + " has another name");
    const int32_t storedElements = f.I32();
    const int32_t elements = ListCount(group->Elements().Count(), storedElements, groupWhole, "elements of " + groupName);
    for (int32_t e = 0; e < elements; ++e) {
      const TvdSkinElement* element = group->Elements().Items(e);
      const std::string name = f.Str();
      const std::string where = "element " + groupName + "." + name;
      if (std::string(element->Name()) != name) Fail(where + " has another name");
      // Added before its record is read.
      if (CutOpen(e, elements, groupWhole)) throw Unclear{};
      const int32_t color = f.I32();
      const int alpha = f.U8();
      // Stored as read, below 1 too.
      const int32_t imageCount = f.I32();
      const TRect offset = f.Rect();
      if (element->Color() != color || element->Alpha() != alpha || element->ImageCount() != imageCount ||
          !SameRect(element->ContentOffset(), offset))
        Fail(where + ": another colour, alpha, image count or content offset than the stream holds");
      CompareImage(f, element->Glyph(), gradients, where + " glyph");
      CompareImage(f, element->Image(), gradients, where + " image");
      for (int side = 0; side < 4; ++side) {
        f.Str();
        const std::string borderName = f.Str();
        const int32_t borderColor = f.I32(), thin = f.I32();
        const TvdSkinBorder& border = element->Borders()[side];
        if (std::string(border.Name()) != borderName || border.Color() != borderColor || border.Thin() != thin)
          Fail(where + ": border " + std::to_string(side) + " differs from the stream's");
      }
      const int32_t textColor = f.I32(), cx = f.I32(), cy = f.I32();
      if (element->TextColor() != textColor || element->MinSize().cx != cx || element->MinSize().cy != cy)
        Fail(where + ": another text colour or least size than the stream holds");
      CompareProperties(f, element->Properties(), where, true);
    }
    EndList(elements, storedElements, groupWhole);
    CompareProperties(f, group->Properties(), "group " + groupName, groupWhole);
  }
  EndList(groups, storedGroups, whole);
}

// The skin model's module runs for the whole run, as in a program that
// reads skins.
const TvdSkinsCoreModule kSkinsCore;

// What the stream's head leaves in a skin the reader then refuses: its name
// once the signature, version and name were read, and whether the content
// was reached (a version the reader takes).
struct THead {
  std::string Name;
  bool ContentReached = false;
};

THead HeadOnRefusal(const uint8_t* data, size_t size, const std::string& own) {
  Fields f(data, size);
  try {
    f.Take(4);
    if (std::memcmp(f.Take(6), "vdSkin", 6) != 0) return {own};
    const double version = f.F64();
    return {f.Str(), version >= 1.0};
  } catch (const Unclear&) {
    return {own};
  }
}

// Hears each change of the skin read into.
struct TCountingObserver : IvdSkinObserver {
  void SkinChanged(TvdSkin*) override { ++Heard; }
  int Heard = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TMemoryStream input;
  input.WriteBuffer(data, int64_t(size));
  input.SetPosition(0);
  TvdSkin skin("Before");
  skin.AddGroup("Before");
  TCountingObserver observer;
  skin.AddListener(&observer);
  // The reader refuses with EvdSkin, the stream's read error, the class
  // registry's error or, for a registered class that is no property class,
  // the invalid-cast error. Refused before the content, the skin keeps its
  // own and hears of nothing; inside it, it holds what was read before the
  // failure and hears of the change once.
  const auto refused = [&skin, &observer, data, size] {
    skin.RemoveListener(&observer);
    const THead head = HeadOnRefusal(data, size, "Before");
    if (skin.Name() != head.Name) Fail("a refused stream left another name");
    if (!head.ContentReached) {
      if (observer.Heard != 0 || skin.Groups().Count() != 1 || skin.Groups().Items(0)->Name() != "Before")
        Fail("a stream refused before its content changed the skin's");
      return 0;
    }
    if (observer.Heard != 1) Fail("a stream refused inside its content was heard of other than once");
    try {
      CompareWithBytes(skin, data, size, false);
    } catch (const Unclear&) {
    }
    return 0;
  };
  try {
    skin.LoadFromStream(input);
  } catch (const EvdSkin&) {
    return refused();
  } catch (const EReadError&) {
    return refused();
  } catch (const EClassNotFound&) {
    return refused();
  } catch (const EConvertError&) {
    return refused();
  }
  skin.RemoveListener(&observer);
  if (observer.Heard != 1) Fail("a stream read was heard of other than once");
  try {
    CompareWithBytes(skin, data, size, true);
  } catch (const Unclear&) {
  }
  // The layout of every picture, as the painters ask for it.
  for (int g = 0; g < skin.Groups().Count(); ++g) {
    TvdSkinElements& elements = skin.Groups().Items(g)->Elements();
    for (int i = 0; i < elements.Count(); ++i)
      for (TvdSkinImage* image : {&elements.Items(i)->Image(), &elements.Items(i)->Glyph()}) {
        const int last = std::max(elements.Items(i)->ImageCount(), 1) - 1;
        const TRect source = image->GetImageRect(last, image->CheckState(esPressed));
        image->SourceParts();
        // What drawing into a small and an empty rectangle would draw.
        for (const TRect& dest : {TRect(3, 5, 40, 17), TRect(8, 8, 8, 8)}) {
          const TvdSkinImagePieces pieces = vdSkinImagePieces(*image, dest, source);
          for (int p = 0; p < pieces.Count; ++p)
            if (image->Stretch() != smNoResize &&
                (pieces.Items[size_t(p)].Dest.Left < dest.Left || pieces.Items[size_t(p)].Dest.Right > dest.Right))
              std::abort();
        }
      }
  }
  // Binding adds what the skin lacks and binds whatever classes the names
  // hold; binding again finds it all.
  {
    TvdSkinInfo info(std::unique_ptr<TvdSkin>(static_cast<TvdSkin*>(skin.Clone().release())));
    if (!info.Common.Button || !info.Form.FormContent || !info.ScrollInfos[0][vdspThumb]) std::abort();
    const int groups = info.Skin()->Groups().Count();
    info.Refresh();
    if (info.Skin()->Groups().Count() != groups) std::abort();
  }
  TMemoryStream saved;
  skin.SaveToStream(saved);
  saved.SetPosition(0);
  TvdSkin again("");
  again.LoadFromStream(saved);
  if (!again.IsEqual(skin)) std::abort();
  return 0;
}
