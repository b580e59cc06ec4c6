// Every program that links the skins carries the 32 skin streams and the two
// default skin icons as resources of type "VDSKINS". The skins are read with
// GDI+ started, as the program reads them: without it nothing is read.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <vector>

#include "SkinCatalog.h"
#include "foundation/vxModules.h"
#include "platform/ui/ResourceStream.h"
#include "skins/vdSkinsCore.h"

namespace {

// The foundation's modules and the skin model's, in the order a program
// starts them.
class TFoundationStarted : public testing::Environment {
 public:
  void SetUp() override {
    modules_ = std::make_unique<TvxFoundationModules>();
    skins_ = std::make_unique<TvdSkinsCoreModule>();
  }
  void TearDown() override {
    skins_.reset();
    modules_.reset();
  }

 private:
  std::unique_ptr<TvxFoundationModules> modules_;
  std::unique_ptr<TvdSkinsCoreModule> skins_;
};
const testing::Environment* const foundationStarted = testing::AddGlobalTestEnvironment(new TFoundationStarted);

TEST(SkinResources, EverySkinLoadsFromItsResource) {
  for (const TSkinEntry& entry : SkinEntries()) {
    SCOPED_TRACE(entry.Name);
    TvdSkin skin(entry.Name);
    skin.LoadFromResource(GetModuleHandleA(nullptr));
    EXPECT_EQ(skin.Name(), entry.Name);
    EXPECT_EQ(skin.DisplayName(), entry.DisplayName);
    EXPECT_EQ(skin.Groups().Count(), 13);
    EXPECT_EQ(skin.Colors().Count(), 13);
  }
  // Resource names match in any case: the streams are stored upper-case.
  TResourceStream upper(GetModuleHandleA(nullptr), "OFFICE2007BLUE", "VDSKINS");
  TResourceStream lower(GetModuleHandleA(nullptr), "office2007blue", "VDSKINS");
  EXPECT_EQ(upper.Size(), lower.Size());
}

// Translucency is judged from the decoded pixels: a line is opaque, a
// button with rounded corners is not.
TEST(SkinResources, TranslucencyOfShippedPictures) {
  TvdSkin skin("Black");
  skin.LoadFromResource(GetModuleHandleA(nullptr));
  EXPECT_FALSE(skin.GetGroupByName("Editors")->GetElementByName("LabelLine")->IsAlphaUsed());
  EXPECT_TRUE(skin.GetGroupByName("Common")->GetElementByName("Button")->IsAlphaUsed());
}

// Calls fn with the image and glyph pictures of every element of the skin.
template <typename Fn>
void ForEachPicture(const TvdSkin& skin, Fn fn) {
  for (int g = 0; g < skin.Groups().Count(); ++g) {
    const TvdSkinElements& elements = skin.Groups().Items(g)->Elements();
    for (int e = 0; e < elements.Count(); ++e) {
      fn(elements.Items(e)->Image().Picture());
      fn(elements.Items(e)->Glyph().Picture());
    }
  }
}

// A skin read from the program's resources keeps its pictures where they
// lie there; one read from memory that is then overwritten and freed keeps
// copies, decoded on first ask. Both save the same skin.
TEST(SkinResources, PicturesOfTheProgramsResourcesAreKeptInPlace) {
  TResourceStream resource(GetModuleHandleA(nullptr), "Caramel", "VDSKINS");
  const uint8_t* begin = resource.Memory();
  const uint8_t* end = begin + resource.Size();
  TvdSkin fromResource("Caramel");
  fromResource.LoadFromResource(GetModuleHandleA(nullptr));
  TvdSkin fromMemory("Caramel");
  std::vector<const uint8_t*> memoryFiles;
  {
    TMemoryStream memory;
    memory.WriteBuffer(begin, resource.Size());
    memory.SetPosition(0);
    fromMemory.LoadFromStream(memory);
    ForEachPicture(fromMemory, [&](const TvdSkinPicture& picture) {
      if (!picture.Empty()) memoryFiles.push_back(picture.FileMemory());
    });
    std::fill(memory.Memory(), memory.Memory() + memory.Size(), uint8_t(0xEE));
    for (const uint8_t* file : memoryFiles) {
      EXPECT_FALSE(file >= memory.Memory() && file < memory.Memory() + memory.Size());
      EXPECT_FALSE(file >= begin && file < end);
    }
  }
  int pictures = 0;
  ForEachPicture(fromResource, [&](const TvdSkinPicture& picture) {
    if (picture.Empty()) return;
    ++pictures;
    EXPECT_TRUE(picture.FileMemory() >= begin && picture.FileMemory() < end);
  });
  EXPECT_GT(pictures, 100);
  EXPECT_EQ(memoryFiles.size(), size_t(pictures));
  // A copy, and the copy of a copy, share the file where it lies and make
  // graphics of their own when asked.
  for (TvdSkin* skin : {&fromResource, &fromMemory}) {
    const TvdSkinPicture& picture = skin->GetGroupByName("Common")->GetElementByName("Button")->Image().Picture();
    const TvdSkinPicture copy = picture;
    TvdSkinPicture copyOfCopy;
    copyOfCopy = copy;
    ASSERT_NE(copy.Image(), nullptr);
    EXPECT_NE(picture.Image(), copy.Image());
    EXPECT_NE(copyOfCopy.Image(), copy.Image());
    EXPECT_EQ(copy.FileMemory(), picture.FileMemory());
    EXPECT_EQ(copyOfCopy.FileMemory(), picture.FileMemory());
    EXPECT_EQ(copy.Width(), picture.Width());
    EXPECT_TRUE(copyOfCopy.SameImageAs(picture));
  }
  TMemoryStream savedFromResource, savedFromMemory;
  fromResource.SaveToStream(savedFromResource);
  fromMemory.SaveToStream(savedFromMemory);
  EXPECT_EQ(savedFromMemory.Bytes(), savedFromResource.Bytes());
  savedFromMemory.SetPosition(0);
  TvdSkin again("Caramel");
  again.LoadFromStream(savedFromMemory);
  EXPECT_TRUE(again.IsEqual(fromResource));
}

TEST(SkinResources, DefaultIconsArePngPictures) {
  for (const char* name : {"DEFAULTSKINICONSMALL", "DEFAULTSKINICONLARGE"}) {
    TResourceStream stream(GetModuleHandleA(nullptr), name, "VDSKINS");
    TvdSkinPicture picture;
    picture.LoadFromStream(stream);
    EXPECT_EQ(picture.Width(), std::string(name).find("LARGE") != std::string::npos ? 48 : 16) << name;
  }
}

TEST(SkinResources, AMissingResourceLeavesTheSkinAsItWas) {
  TvdSkin skin("NoSuchSkin");
  skin.AddGroup("Mine");
  EXPECT_THROW(skin.LoadFromResource(GetModuleHandleA(nullptr)), EResNotFound);
  EXPECT_EQ(skin.Groups().Count(), 1);
}

}  // namespace
