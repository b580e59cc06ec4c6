// The skin object model: name lookup, change propagation and listeners,
// copying, and the picture layout of elements.
#include <gtest/gtest.h>

#include <random>

#include "SkinFixtures.h"
#include "platform/Errors.h"
#include "platform/Streams.h"
#include "platform/Text.h"

namespace {

struct CountingObserver : IvdSkinObserver {
  int calls = 0;
  std::function<void(TvdSkin*)> onChange;
  void SkinChanged(TvdSkin* sender) override {
    ++calls;
    if (onChange) onChange(sender);
  }
};

TEST(SkinModel, LookupIsCaseSensitiveAndSortsLazily) {
  TvdSkin skin("S");
  EXPECT_EQ(skin.GetGroupByName("Button"), nullptr);
  skin.AddGroup("Splitter");
  TvdSkinControlGroup* button = skin.AddGroup("Button");
  EXPECT_FALSE(skin.Groups().Sorted());
  EXPECT_EQ(skin.GetGroupByName("Button"), button);
  EXPECT_EQ(skin.GetGroupByName("button"), nullptr);
  EXPECT_EQ(skin.Groups().Items(0), button);  // left sorted: Button, Splitter
  EXPECT_TRUE(skin.Groups().Sorted());

  // Renaming alone does not clear Sorted; a value change does.
  TvdSkinControlGroup* splitter = skin.Groups().Items(1);
  splitter->SetName("Apex");
  EXPECT_TRUE(skin.Groups().Sorted());
  EXPECT_EQ(skin.GetGroupByName("Apex"), nullptr);
  splitter->Properties().AddColor("C", 1);
  EXPECT_FALSE(skin.Groups().Sorted());
  EXPECT_EQ(skin.GetGroupByName("Apex"), splitter);
}

// The binary search of a lookup over the list as it stands.
TvdSkinElement* SearchedFor(const TvdSkinElements& elements, std::string_view name) {
  int lo = 0, hi = elements.Count() - 1;
  while (hi >= lo) {
    const int mid = (lo + hi) / 2;
    const int c = AnsiCompareStr(elements.Items(mid)->Name(), name);
    if (c < 0)
      lo = mid + 1;
    else if (c > 0)
      hi = mid - 1;
    else
      return elements.Items(mid);
  }
  return nullptr;
}

// Long lists answer lookups without searching when they can: every answer
// is still the binary search's (an item comparing equal, or none), after
// renames that leave the list out of order and under another comparison.
TEST(SkinModel, LookupsInLongListsAnswerAsTheBinarySearch) {
  std::mt19937 random(144);
  const std::string_view alphabet("aAbBzZ09-' \0\xE9", 13);
  const auto randomName = [&] {
    std::string name(1 + random() % 6, ' ');
    for (char& c : name) c = alphabet[random() % alphabet.size()];
    return name;
  };
  for (int trial = 0; trial < 300; ++trial) {
    TvdSkin skin("S");
    TvdSkinControlGroup* group = skin.AddGroup("G");
    std::vector<std::string> names;
    for (int i = 0, count = 16 + int(random() % 40); i < count; ++i) {
      names.push_back(i > 0 && random() % 4 == 0 ? names[random() % names.size()] : randomName());
      group->AddElement(names.back());
    }
    for (int i = 0; i < 10; ++i) names.push_back(randomName());
    const auto checkAll = [&](const char* when) {
      for (const std::string& name : names) {
        TvdSkinElement* found = group->GetElementByName(name);
        TvdSkinElement* searched = SearchedFor(group->Elements(), name);
        ASSERT_EQ(found == nullptr, searched == nullptr) << when << ", trial " << trial;
        if (found) {
          EXPECT_EQ(AnsiCompareStr(found->Name(), name), 0) << when << ", trial " << trial;
        }
      }
    };
    checkAll("sorted");
    const int step = trial % 3;
    if (step == 0) {
      // Renamed in place: the list keeps its order, and no longer is in order.
      for (int i = 0; i < 3; ++i) group->Elements().Items(int(random() % group->Elements().Count()))->SetName(randomName());
      for (int i = 0; i < group->Elements().Count(); ++i) names.push_back(group->Elements().Items(i)->Name());
      checkAll("renamed");
    } else {
      // Another comparison than the one the list was sorted in.
      TTextHooks reversed;
      reversed.Compare = [](std::string_view a, std::string_view b, bool) { return CompareStr(b, a); };
      const TTextHooks previous = SetTextHooks(reversed);
      checkAll("compared otherwise");
      if (step == 2) {
        group->Elements().Items(0)->SetTextColor(1);  // sorts again, in the new order
        checkAll("sorted in another order");
      }
      SetTextHooks(previous);
      checkAll("compared as at first");
    }
  }
}

TEST(SkinModel, ChangesReachListenersOncePerUpdate) {
  TvdSkin skin("S");
  TvdSkinElement* e = skin.AddGroup("G")->AddElement("E");
  CountingObserver observer;
  int onChange = 0;
  skin.OnChange = [&](TvdSkinCustomPersistentObject*) { ++onChange; };
  skin.AddListener(&observer);

  e->SetTextColor(5);  // deep change: element -> list -> group -> list -> skin
  EXPECT_EQ(observer.calls, 1);
  EXPECT_EQ(onChange, 1);

  skin.BeginUpdate();
  e->SetTextColor(6);
  e->Image().SetStretch(smTile);
  e->Borders()[0].SetThin(3);
  EXPECT_EQ(observer.calls, 1);
  skin.EndUpdate();
  EXPECT_EQ(observer.calls, 2);

  skin.BeginUpdate();  // an empty pair still notifies
  skin.EndUpdate();
  EXPECT_EQ(observer.calls, 3);

  // A listener that changes the skin while hearing of a change is not told again.
  observer.onChange = [&](TvdSkin*) { e->SetTextColor(e->TextColor() + 1); };
  e->SetTextColor(100);
  EXPECT_EQ(observer.calls, 4);
  EXPECT_EQ(e->TextColor(), 101);

  skin.RemoveListener(&observer);
  e->SetTextColor(0);
  EXPECT_EQ(observer.calls, 4);
}

TEST(SkinModel, DisplayNameAndPropertyValues) {
  TvdSkin skin("Black");
  EXPECT_EQ(skin.DisplayName(), "Black");
  skin.Properties().Add<TvdSkinWideStringProperty>("DisplayName")->SetValue("Dark Side");
  EXPECT_EQ(skin.DisplayName(), "Dark Side");

  const std::pair<std::unique_ptr<TvdSkinProperty>, const char*> descriptions[] = {
      {std::make_unique<TvdSkinWideStringProperty>(nullptr, "a"), "WideString"},
      {std::make_unique<TvdSkinIntegerProperty>(nullptr, "a"), "Integer"},
      {std::make_unique<TvdSkinColor>(nullptr, "a"), "Color"},
      {std::make_unique<TvdSkinBorder>(nullptr, "a"), "Border"},
  };
  for (const auto& [p, text] : descriptions) EXPECT_EQ(p->GetDescription(), text);

  TvdSkinIntegerProperty i1(nullptr, "N"), i2(nullptr, "N");
  TvdSkinColor c(nullptr, "N");
  i1.SetValue(3);
  EXPECT_FALSE(i1.IsEqual(i2));
  i2.Assign(&i1);
  EXPECT_TRUE(i1.IsEqual(i2));
  EXPECT_FALSE(i1.IsEqual(c));
  EXPECT_THROW(c.Assign(&i1), EConvertError);
}

TEST(SkinModel, ElementSettersAndTextColours) {
  TvdSkinElement e(nullptr, "E");
  int changes = 0;
  e.OnChange = [&](TvdSkinCustomPersistentObject*) { ++changes; };
  e.SetColor(vdSkinColorNone);
  EXPECT_FALSE(e.IsColorAssigned());
  e.SetColor(0x123456);
  EXPECT_TRUE(e.IsColorAssigned());
  e.SetColor(0x123456);  // the same colour still notifies
  EXPECT_EQ(changes, 3);
  // A setter fires OnChange itself, also while the element is locked.
  e.BeginUpdate();
  e.SetColor(0x654321);
  e.SetTextColor(0x111112);
  EXPECT_EQ(changes, 5);
  e.EndUpdate();
  EXPECT_EQ(changes, 6);
  e.SetImageCount(0);
  EXPECT_EQ(e.ImageCount(), 1);

  e.SetTextColor(0x111111);
  EXPECT_EQ(e.GetTextColor(vxbsHot), 0x111111);
  auto* hot = e.Properties().AddColor("TextColorHot", vdSkinColorDefault);
  EXPECT_EQ(e.GetTextColor(vxbsHot), 0x111111);
  hot->SetValue(0x222222);
  EXPECT_EQ(e.GetTextColor(vxbsHot), 0x222222);
  EXPECT_EQ(e.GetTextColor(vxbsNormal), 0x111111);
}

// The state's text colour is the named property's Value, whatever class
// holds it; without a Value, or with clDefault, the element's TextColor.
TEST(SkinModel, TextColourOfAStateTakesTheValueOfAnyPropertyClass) {
  struct Case {
    const char* what;
    std::function<void(TvdSkinProperties&)> add;
    TColor expected;
  };
  const TColor own = 0x111111;
  const Case cases[] = {
      {"colour", [](TvdSkinProperties& p) { p.AddColor("TextColorPressed", 0x222222); }, 0x222222},
      {"integer", [](TvdSkinProperties& p) { p.Add<TvdSkinIntegerProperty>("TextColorPressed")->SetValue(0x333333); },
       0x333333},
      {"integer clDefault",
       [](TvdSkinProperties& p) {
         p.Add<TvdSkinIntegerProperty>("TextColorPressed")->SetValue(vdSkinColorDefault);
       },
       own},
      {"boolean", [](TvdSkinProperties& p) { p.Add<TvdSkinBooleanProperty>("TextColorPressed")->SetValue(true); }, 1},
      {"hex text", [](TvdSkinProperties& p) { p.Add<TvdSkinStringProperty>("TextColorPressed")->SetValue("$0000FF"); },
       0x0000FF},
      {"wide decimal text",
       [](TvdSkinProperties& p) { p.Add<TvdSkinWideStringProperty>("TextColorPressed")->SetValue("255"); }, 255},
      {"text of no number",
       [](TvdSkinProperties& p) { p.Add<TvdSkinStringProperty>("TextColorPressed")->SetValue("red"); }, own},
      {"rectangle", [](TvdSkinProperties& p) { p.Add<TvdSkinRectProperty>("TextColorPressed"); }, own},
      {"size", [](TvdSkinProperties& p) { p.Add<TvdSkinSizeProperty>("TextColorPressed"); }, own},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TvdSkinElement e(nullptr, "E");
    e.SetTextColor(own);
    c.add(e.Properties());
    EXPECT_EQ(e.GetTextColor(vxbsPressed), c.expected);
    EXPECT_EQ(e.GetTextColor(vxbsDisabled), own);
  }
}

// The object setters copy into the owned objects; copying an element
// copies every value and tells of the change through the setters.
TEST(SkinModel, ElementObjectSettersAndCopy) {
  TvdSkin skin("S");
  TvdSkinElement* source = skin.AddGroup("Common")->AddElement("Button");
  source->Image().SetPicture(MakePicture(8, 4, 3));
  source->Image().SetStates(vdSkinStates({esNormal, esHot}));
  source->Image().SetMargins(TRect(1, 1, 1, 1));
  source->Glyph().SetStretch(smTile);
  source->Borders()[2].SetColor(0x0000FF);
  source->SetAlpha(100);
  source->SetColor(0x123456);

  TvdSkinElement e(nullptr, "Button");
  e.SetImage(source->Image());
  EXPECT_TRUE(e.Image().IsEqual(source->Image()));
  EXPECT_EQ(e.Image().GetName(), "Common\\Button_Image.png");
  EXPECT_EQ(e.Image().GetSize(), (TSize{4, 4}));
  e.SetGlyph(source->Glyph());
  EXPECT_EQ(e.Glyph().Stretch(), smTile);
  e.SetBorders(source->Borders());
  EXPECT_EQ(e.Borders()[2].Color(), 0x0000FF);
  EXPECT_EQ(e.Borders()[2].Side(), 2);

  TvdSkinElement copy(nullptr, "Button");
  int changes = 0;
  copy.OnChange = [&](TvdSkinCustomPersistentObject*) { ++changes; };
  copy.Assign(source);
  EXPECT_TRUE(copy.IsEqual(*source));
  EXPECT_EQ(copy.Alpha(), 100);
  EXPECT_TRUE(copy.IsColorAssigned());
  // At least the picture, the colour and the alpha each told of their change.
  EXPECT_GE(changes, 3);
}

TEST(SkinModel, ImageLayoutCutsPicturesIntoStateParts) {
  TvdSkin skin("S");
  TvdSkinElement* e = skin.AddGroup("Common")->AddElement("Button");
  TvdSkinImage& image = e->Image();
  EXPECT_TRUE(image.IsEmpty());
  EXPECT_EQ(image.GetName(), "");
  image.SetStates(vdSkinStates({esNormal, esPressed}));
  image.SetPicture(MakePicture(40, 10));
  e->SetImageCount(2);
  EXPECT_EQ(image.GetSize(), (TSize{10, 10}));
  EXPECT_EQ(image.GetImageRect(0, esNormal), TRect(0, 0, 10, 10));
  EXPECT_EQ(image.GetImageRect(0, esPressed), TRect(10, 0, 20, 10));
  EXPECT_EQ(image.GetImageRect(0, esHot), TRect());
  EXPECT_EQ(image.GetImageRect(1, esPressed), TRect(30, 0, 40, 10));
  EXPECT_EQ(image.CheckState(esHot), esNormal);
  EXPECT_EQ(image.GetName(), "Common\\Button_Image.png");

  image.SetImageLayout(ilVertical);
  image.SetPicture(MakePicture(7, 25));
  image.SetStates(vdSkinStates({esNormal, esHot, esDisabled}));
  EXPECT_EQ(image.GetSize(), (TSize{7, 4}));  // 25 div 2 div 3
  EXPECT_EQ(image.GetImageRect(0, esDisabled), TRect(0, 8, 7, 12));

  image.SetStates(0);
  EXPECT_EQ(image.GetSize(), (TSize{7, 25}));
  EXPECT_EQ(image.GetImageRect(0, esNormal), TRect());
  EXPECT_EQ(image.CheckState(esHot), esHot);

  image.SetStates(vdSkinStates({esNormal}));
  image.SetMargins(TRect(2, 3, 2, 3));
  e->SetImageCount(1);
  EXPECT_EQ(image.SourceParts()[4], TRect(2, 3, 5, 22));
  EXPECT_EQ(image.SourceParts()[8], TRect(5, 22, 7, 25));
  EXPECT_TRUE(image.PartVisible(0));
}

// A stream's picture may claim any width its header can hold: the states
// laid out along it stop at the coordinate range instead of wrapping.
TEST(SkinModel, AWidthAtTheLimitLaysOutItsStatesWithoutWrapping) {
  TvdSkin skin("S");
  TvdSkinElement* e = skin.AddGroup("Common")->AddElement("Button");
  TvdSkinImage& image = e->Image();
  std::vector<uint8_t> png = MakePicture(2, 3).Bytes();
  for (int i = 0; i < 4; ++i) png[16 + size_t(i)] = i == 0 ? 0x7F : 0xFF;  // the header's width
  TvdSkinPicture wide;
  wide.LoadFromBytes(png);
  ASSERT_EQ(wide.Width(), INT32_MAX);
  image.SetPicture(wide);
  image.SetStates(vdSkinStates({esNormal, esPressed}));
  EXPECT_EQ(image.GetImageRect(0, esPressed), TRect(INT32_MAX / 2, 0, INT32_MAX - 1, 3));
}

// A skin class of its own reads, writes and loads through its own
// operations, also when called as a skin. Made with the load flag, a skin
// reads its resource at once: the host has none.
class TTracingSkin : public TvdSkin {
 public:
  using TvdSkin::TvdSkin;
  mutable std::vector<String> calls;
  void LoadFromStream(TStream& stream) override {
    calls.push_back("stream read");
    TvdSkin::LoadFromStream(stream);
  }
  void SaveToStream(TStream& stream) const override {
    calls.push_back("stream written");
    TvdSkin::SaveToStream(stream);
  }
  void LoadFromResource(void*) override { calls.push_back("resource read"); }
};

TEST(SkinModel, AClassOfItsOwnReadsAndWritesTheSkin) {
  TTracingSkin own("Own");
  TvdSkin& skin = own;
  TMemoryStream stream;
  skin.SaveToStream(stream);
  stream.SetPosition(0);
  skin.LoadFromStream(stream);
  skin.LoadFromResource(nullptr);
  EXPECT_EQ(own.calls, (std::vector<String>{"stream written", "stream read", "resource read"}));
  EXPECT_THROW(TvdSkin("Missing", nullptr, true), Exception);
  TvdSkin unloaded("Missing", nullptr, false);
  EXPECT_EQ(unloaded.Groups().Count(), 0);
}

TEST(SkinModel, CloneAndAssignCopyTheWholeTree) {
  auto skin = MakeSmallSkin();
  std::unique_ptr<TvdSkinCustomPersistentObject> cloned = skin->Clone();
  auto* copy = dynamic_cast<TvdSkin*>(cloned.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Owner(), nullptr);
  EXPECT_EQ(copy->Name(), skin->Name());
  EXPECT_TRUE(copy->IsEqual(*skin));
  TvdSkinElement* button = copy->GetGroupByName("Common")->GetElementByName("Button");
  EXPECT_EQ(button->GetGroup(), copy->GetGroupByName("Common"));
  EXPECT_EQ(button->Image().GetName(), "Common\\Button_Image.png");

  button->Image().SetPicture(MakePicture(24, 8, 9));  // other pixels, same size
  EXPECT_FALSE(copy->IsEqual(*skin));
  button->Image().SetPicture(MakePicture(24, 8, 1));
  EXPECT_TRUE(copy->IsEqual(*skin));
  button->Borders()[0].SetThin(4);
  EXPECT_FALSE(copy->IsEqual(*skin));
}

TEST(SkinModel, TranslucencyOfPictures) {
  TvdSkinElement e(nullptr, "E");
  EXPECT_FALSE(e.IsAlphaUsed());
  e.SetAlpha(100);
  EXPECT_TRUE(e.IsAlphaUsed());
  e.Image().SetPicture(MakePicture(4, 4, 0, 255));
  EXPECT_FALSE(e.IsAlphaUsed());
  e.Image().SetPicture(MakePicture(4, 4, 0, 200));
  EXPECT_TRUE(e.IsAlphaUsed());
}

}  // namespace
