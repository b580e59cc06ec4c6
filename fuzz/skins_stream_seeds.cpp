// Writes complete skin streams small enough for the fuzzer's input limit:
// each generated skin of SKINSDIR cut down to its first element per group;
// the same with every colour it holds made one of its own, red and blue
// apart, so that a colour read with its channels swapped or taken for
// another shows at once; and the bare skin with its colours and properties
// only.
//   skins_stream_seeds SKINSDIR DIR
#include <cstdio>
#include <cstdint>
#include <filesystem>
#include <memory>

#include "skins/vdSkinsCore.h"

namespace {

void Save(const TvdSkin& skin, const std::filesystem::path& file) {
  TMemoryStream out;
  skin.SaveToStream(out);
  out.SaveToFile(file.string());
}

// The next colour of a series whose red, green and blue all differ from
// one another and from the colours before it.
class TColorSeries {
 public:
  TColor Next() {
    ++n_;
    const uint32_t red = 0x10 + n_ % 0x60, green = n_ * 37 % 0x100, blue = 0x90 + n_ / 0x60 % 0x60;
    return TColor(red | green << 8 | blue << 16);
  }

 private:
  uint32_t n_ = 0;
};

void TintProperties(TvdSkinProperties& list, TColorSeries& colors) {
  for (int i = 0; i < list.Count(); ++i)
    if (auto* color = dynamic_cast<TvdSkinColor*>(list.Items(i))) color->SetValue(colors.Next());
}

void TintImage(TvdSkinImage& image, TColorSeries& colors) {
  image.SetGradientBeginColor(colors.Next());
  image.SetGradientEndColor(colors.Next());
}

// Every colour the stream carries: the skin's, its properties', each
// element's own, its text's, its borders', its pictures' gradients.
void Tint(TvdSkin& skin) {
  TColorSeries colors;
  TintProperties(skin.Colors(), colors);
  TintProperties(skin.Properties(), colors);
  for (int g = 0; g < skin.Groups().Count(); ++g) {
    TvdSkinControlGroup& group = *skin.Groups().Items(g);
    TintProperties(group.Properties(), colors);
    for (int e = 0; e < group.Elements().Count(); ++e) {
      TvdSkinElement& element = *group.Elements().Items(e);
      element.SetColor(colors.Next());
      element.SetTextColor(colors.Next());
      for (int side = 0; side < 4; ++side) element.Borders()[side].SetColor(colors.Next());
      TintImage(element.Image(), colors);
      TintImage(element.Glyph(), colors);
      TintProperties(element.Properties(), colors);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: skins_stream_seeds SKINSDIR DIR\n");
    return 2;
  }
  const TvdSkinsCoreModule skins;
  try {
    for (const auto& entry : std::filesystem::directory_iterator(argv[1])) {
      if (entry.path().extension() != ".skin") continue;
      TMemoryStream in;
      in.LoadFromFile(entry.path().string());
      TvdSkin skin("");
      skin.LoadFromStream(in);
      for (int g = 0; g < skin.Groups().Count(); ++g) {
        TvdSkinElements& elements = skin.Groups().Items(g)->Elements();
        while (elements.Count() > 1) elements.FreeAndRemove(elements.Items(elements.Count() - 1));
      }
      std::filesystem::path stem = std::filesystem::path(argv[2]) / entry.path().stem();
      Save(skin, stem.string() + "-small.skin");
      const std::unique_ptr<TvdSkin> tinted(static_cast<TvdSkin*>(skin.Clone().release()));
      Tint(*tinted);
      Save(*tinted, stem.string() + "-tinted.skin");
      skin.Groups().Clear();
      Save(skin, stem.string() + "-bare.skin");
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "skins_stream_seeds: %s\n", e.what());
    return 1;
  }
  return 0;
}
