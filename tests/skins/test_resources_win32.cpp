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

// A skin read from the program's resources keeps its pictures where they
// lie there; one read from memory that goes keeps copies. Either saves the
// very bytes it was read from, and a skin loaded from that is the same.
TEST(SkinResources, SavedSkinsCarryThePicturesTheyWereReadWith) {
  TResourceStream resource(GetModuleHandleA(nullptr), "Caramel", "VDSKINS");
  const std::vector<uint8_t> shipped(resource.Memory(), resource.Memory() + resource.Size());
  TvdSkin fromResource("Caramel");
  fromResource.LoadFromResource(GetModuleHandleA(nullptr));
  TvdSkin fromMemory("Caramel");
  {
    TMemoryStream memory;
    memory.WriteBuffer(shipped.data(), int64_t(shipped.size()));
    memory.SetPosition(0);
    fromMemory.LoadFromStream(memory);
    std::fill(memory.Memory(), memory.Memory() + memory.Size(), uint8_t(0xEE));
  }
  for (TvdSkin* skin : {&fromResource, &fromMemory}) {
    TMemoryStream saved;
    skin->SaveToStream(saved);
    const std::vector<uint8_t> bytes(saved.Memory(), saved.Memory() + saved.Size());
    EXPECT_EQ(bytes, shipped) << (skin == &fromResource ? "from the resource" : "from memory");
    saved.SetPosition(0);
    TvdSkin again("Caramel");
    again.LoadFromStream(saved);
    EXPECT_TRUE(again.IsEqual(*skin));
  }
  EXPECT_TRUE(fromResource.IsEqual(fromMemory));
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
