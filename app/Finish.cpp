/*
 * Builds the closing page of the wizard. It shows three stretched pictures, two centred bold
 * captions and a transparent group box. The controls are created and placed first, and their
 * component names are set together once all of them exist.
 */
#include "app/Finish.h"

#include <utility>

#include "app/Pictures.h"


TForm_Finish* Form_Finish = nullptr;

namespace {

// Gives the caption a fixed size, centred, word-wrapped and transparent, so that the label's
// bounds, not its text, set the layout.
void MakeCentredText(TFmLabel* label, int fontHeight, TColor color, const String& text) {
  label->SetAutoSize(false);
  label->SetAlignment(taCenter);
  label->SetWordWrap(true);
  label->SetTransparent(true);
  AssignFont(label->Font(), "MS Sans Serif", fontHeight, fsBold, color);
  label->SetCaption(text);
}

}  // namespace

TForm_Finish::TForm_Finish(TComponent* owner) : TPageForm(owner, "Installation terminé", 632, 402) {
  // The top is -83, so only the lower 114 of the banner's 197 pixels fall inside the page.
  Image1 = Make<TImage>(this, 0, -83, 632, 197);
  Image1->SetStretch(true);
  pictures::Load(Image1->Picture()->Bitmap(), pictures::kFinishBanner);
  Image2 = Make<TImage>(this, 5, 15, 241, 97);
  Image2->SetStretch(true);
  pictures::Load(Image2->Picture()->Bitmap(), pictures::kFinishProduct);

  FmLabel1 = Make<TFmLabel>(this, 274, 20, 279, 39);
  // The "\r" in the caption starts a second line inside the wrapped label.
  MakeCentredText(FmLabel1, -12, RGBColor(60, 60, 60),
                  "Félicitation, installation terminée.\rNous vous remercions de choisir nos services et applications.");
  FmLabel2 = Make<TFmLabel>(this, 254, 71, 350, 32);
  MakeCentredText(FmLabel2, -13, RGBColor(32, 66, 123),
                  "Vous pouvez dès maintenant utiliser le logiciel en plein fonctionnalités, juste un click sur le "
                  "raccourci.");

  FmGroupBox1 = Make<TFmGroupBox>(this, 4, 112, 623, 287);
  FmGroupBox1->SetTransparent(true);
  // This image's parent is the group box, so 533,195 are relative to the box, not the form.
  Image3 = Make<TImage>(FmGroupBox1, 533, 195, 81, 88);
  Image3->SetStretch(true);
  pictures::Load(Image3->Picture()->Bitmap(), pictures::kFinishPicture);

  // The names are set here, after every control is made, pairing each pointer with its name.
  const std::pair<TComponent*, const char*> names[] = {{Image1, "Image1"},   {Image2, "Image2"},
                                                       {FmLabel1, "FmLabel1"}, {FmLabel2, "FmLabel2"},
                                                       {FmGroupBox1, "FmGroupBox1"}, {Image3, "Image3"}};
  for (const auto& [component, name] : names) component->SetName(name);
}
