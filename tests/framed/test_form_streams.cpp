// Form streams of the controls: every published property of each class
// written and read back equal (fonts and container styles included), the
// defaults each table declares held by a new control, old stored framed
// controls read with their old properties mapped, and damaged streams of
// each class refused with a read error.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "editors/vxCheckBox.h"
#include "editors/vxEditorsModules.h"
#include "editors/vxTextEdit.h"
#include "editors/vxPopupEdit.h"
#include "editors_ext/vxEditorsExtModules.h"
#include "editors_ext/vxBlobEdit.h"
#include "editors_ext/vxDateEdit.h"
#include "editors_ext/vxImage.h"
#include "editors_ext/vxMemo.h"
#include "editors_ext/vxRadioGroup.h"
#include "editors_ext/vxRichEdit.h"
#include "foundation/vxButtons.h"
#include "foundation/vxContainer.h"
#include "foundation/vxLookAndFeels.h"
#include "foundation/vxModules.h"
#include "foundation/vxScrollBar.h"
#include "framed/FmBHints.h"
#include "framed/FmBckgnd.h"
#include "framed/FmClasses.h"
#include "framed/FmCommonController.h"
#include "framed/FmEdit.h"
#include "framed/FmLabel.h"
#include "framed/FmPanel.h"
#include "framed/FmPrgres.h"
#include "platform/FormStreams.h"
#include "platform/ui/ControlClasses.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Memo.h"
#include "platform/ui/Panel.h"
#include "platform/ui/ScrollingControls.h"
#include "platform/ui/Actions.h"
#include "platform/ui/ImageLists.h"
#include "FormStreamTesting.h"
#include "shell/vxShellComboBox.h"
#include "shell/vxShellControls.h"
#include "skins/vdSkinsForm.h"
#include "smooth/GDIPPictureContainer.h"
#include "smooth/LuxClasses.h"
#include "smooth/LuxSmoothLabel.h"
#include "smooth/LuxSmoothSplashScreen.h"

// The image combo box's header and the splash screen's cannot share a
// file: its case lives in test_form_streams_image_combo.cpp.
TClass ImageComboBoxClass();
void FillImageComboBox(TComponent& c, TForm& form);

namespace {

struct StreamCase {
  const char* name;
  TClass cls;
  // Values a property-by-property change cannot give (fonts, lines,
  // pictures, styles, references).
  std::function<void(TComponent& c, TForm& form)> fill;
};

class FormStreams : public ::testing::TestWithParam<StreamCase> {
 protected:
  static void SetUpTestSuite() {
    // The application is initialised before any module object is made.
    Application->Initialize();
    modules_ = new TvxFoundationModules;
    editors_ = new TvxEditorsModules;
    editorsExt_ = new TvxEditorsExtModules;
    // The framed, smooth and button classes are registered here, before any test writes or reads a
    // stream.
    FmRegisterClasses();
    LuxRegisterClasses();
    vxRegisterButtonClasses();
    // The extra classes listed here are registered as persistent together, beside the class sets
    // registered above.
    RegisterPersistentClasses(
        {TvxLookAndFeelClass(), TvxScrollBarClass(), TvdSkinControllerClass(),
         TvxCheckBox::ClassInfo(), TvxTextEdit::ClassInfo(), TvxMemo::ClassInfo(), TvxShellComboBoxRootClass(),
         TvxShellComboBoxProperties::ClassInfo(),
         TvxShellComboBox::ClassInfo()});
  }
  static void TearDownTestSuite() {
    // Deleted in the reverse order of creation in SetUpTestSuite.
    delete editorsExt_;
    delete editors_;
    delete modules_;
    modules_ = nullptr;
  }

  // A form holding one instance of the case's class, named "Subject".
  static std::unique_ptr<TForm> FormWith(const StreamCase& c, TComponent** subject) {
    // The form has no owner and the returned pointer alone frees it; the subject is made with the
    // form as its owner argument, so it goes with the form.
    auto form = std::make_unique<TForm>(nullptr);
    // The root is named so the stream carries a form name the read form can take back.
    form->SetName("Page");
    // ComponentFactory returns a maker that takes the owner; each row's class decides what gets
    // built.
    TComponent* made = c.cls->ComponentFactory()(form.get());
    made->SetName("Subject");
    // Only controls are parented; controllers, hints and other non-visual components stay merely
    // owned, which is why the read-back test checks Parent only for controls.
    if (auto* control = dynamic_cast<TControl*>(made)) control->SetParent(form.get());
    *subject = made;
    // The subject is handed back through the out-parameter, since the return value already carries
    // the form that owns it.
    return form;
  }

  // The three module objects are static because SetUpTestSuite is static; they are made once per
  // suite and shared by every case.
  static TvxFoundationModules* modules_;
  static TvxEditorsModules* editors_;
  static TvxEditorsExtModules* editorsExt_;
};
// Out-of-class definitions of the static pointers, null until the suite starts.
TvxFoundationModules* FormStreams::modules_ = nullptr;
TvxEditorsModules* FormStreams::editors_ = nullptr;
TvxEditorsExtModules* FormStreams::editorsExt_ = nullptr;

// A freshly made subject, untouched by ChangeEveryProperty, is compared with the Default of each
// property its class declares.
TEST_P(FormStreams, ANewInstanceHoldsTheDefaultsItsTableDeclares) {
  TComponent* subject = nullptr;
  auto form = FormWith(GetParam(), &subject);
  for (const TPropInfo* p : GetParam().cls->AllProperties())
    if (p->Default && (!p->Stored || p->Stored(*subject))) {
      // std::get throws std::bad_variant_access if Get holds anything but int64_t, which fails the
      // test; the property name is printed with any mismatch.
      EXPECT_EQ(std::get<int64_t>(p->Get(*subject)), *p->Default) << p->Name;
    }
}

// The same subject is changed twice, seed 0 then seed 1, so the second pass writes over values
// from the first; the fills therefore guard against adding their helpers or items a second time.
TEST_P(FormStreams, EveryPropertyIsWrittenAndReadBackEqual) {
  TComponent* subject = nullptr;
  auto form = FormWith(GetParam(), &subject);
  for (int seed = 0; seed < 2; ++seed) {
    SCOPED_TRACE(seed);
    ChangeEveryProperty(*subject, seed);
    // The fill runs after ChangeEveryProperty, so its fonts, lines and references are the values
    // that get written.
    if (GetParam().fill) GetParam().fill(*subject, *form);
    // The whole form is streamed, so helper components a fill adds (menus, panels, controllers)
    // travel with the subject.
    const std::vector<uint8_t> bytes = FormStreamOf(*form);
    TForm back(nullptr);
    // Reading into a fresh, unowned form shows that nothing comes from the original objects.
    ReadTree(bytes, back);
    TComponent* copy = back.FindComponent("Subject");
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy->ClassName(), subject->ClassName());
    if (auto* control = dynamic_cast<TControl*>(copy)) {
      // A read control must be reparented to the form it was read into, not merely owned by it.
      EXPECT_EQ(control->Parent(), &back);
    }
    // Every value of the two components is compared, starting from an empty path.
    ExpectSameValues(*subject, *copy, "");
    // Writing the read form again must give the very same bytes, so nothing is lost, added or
    // reordered on the round trip.
    EXPECT_EQ(FormStreamOf(back), bytes);
  }
}

// Every shorter stream fails with a read error and leaves the form without
// the controls it began to make; a byte changed anywhere reads or fails
// with a read error, nothing else.
TEST_P(FormStreams, ADamagedStreamRaisesAReadError) {
  TComponent* subject = nullptr;
  auto form = FormWith(GetParam(), &subject);
  // Seed 0 and the fill give the one stream that every cut and changed byte below starts from.
  ChangeEveryProperty(*subject, 0);
  if (GetParam().fill) GetParam().fill(*subject, *form);
  const std::vector<uint8_t> bytes = FormStreamOf(*form);
  // A dozen cuts and changes spread over the stream: the host fuzzer
  // tries the rest of the reader.
  const size_t step = 1 + bytes.size() / 12;
  // Cuts run at 0, step, 2·step and so on, always strictly shorter than the stream. For 120 bytes
  // step is 1 + 10 = 11, giving the 11 lengths 0, 11, …, 110.
  for (size_t length = 0; length < bytes.size(); length += step) {
    TForm back(nullptr);
    // A length of 0 reads an empty stream.
    EXPECT_THROW(ReadTree(std::vector<uint8_t>(bytes.begin(), bytes.begin() + length), back), EReadError) << length;
    // A failed read must leave no partly made component in the target form.
    EXPECT_EQ(back.ComponentCount(), 0);
  }
  // The first four bytes, the header OldStream also writes, are left intact, so each change lands
  // in the class, names or values.
  for (size_t at = 4; at < bytes.size(); at += step) {
    std::vector<uint8_t> damaged = bytes;
    // XOR with a non-zero mask always changes the byte.
    damaged[at] ^= 0xA5;
    TForm back(nullptr);
    try {
      // Either the read succeeds, because the change fell inside a value, or it throws EReadError;
      // any other exception escapes and fails the test.
      ReadTree(damaged, back);
    } catch (const EReadError&) {
      // The component count is checked only after a failed read; a successful one may keep what it
      // read.
      EXPECT_EQ(back.ComponentCount(), 0) << at;
    }
  }
}

// One random damage of the kinds a stream meets: a byte changed or set to
// an extreme, a run of bytes cut out, inserted or repeated, four bytes set
// to an extreme length.
void Damage(std::vector<uint8_t>& bytes, std::mt19937& random) {
  // A random index below size. Size 0 gives 0, which avoids a modulo by zero and lets an insertion
  // into an empty stream go at its start.
  auto at = [&](size_t size) { return size ? size_t(random() % size) : 0; };
  // The remainder picks one of the six kinds of damage, the last one under default.
  switch (random() % 6) {
    case 0:
      // An empty stream is left as it is.
      if (!bytes.empty()) bytes[at(bytes.size())] = uint8_t(random());
      break;
    case 1: {
      static const uint8_t kExtremes[] = {0x00, 0x01, 0x7F, 0x80, 0xFF};
      // The extreme values are those a length or tag byte is most likely to trip on at its bounds.
      if (!bytes.empty()) bytes[at(bytes.size())] = kExtremes[random() % std::size(kExtremes)];
      break;
    }
    case 2: {
      // count is clamped to the bytes left after from. Size 10, from 7 and a draw of 12 give count
      // 3; an empty stream gives from 0 and count 0, so nothing is erased.
      const size_t from = at(bytes.size()), count = std::min<size_t>(1 + random() % 16, bytes.size() - from);
      bytes.erase(bytes.begin() + from, bytes.begin() + from + count);
      break;
    }
    case 3: {
      // One to eight random bytes are inserted.
      std::vector<uint8_t> run(1 + random() % 8);
      for (uint8_t& b : run) b = uint8_t(random());
      // size + 1 lets the insertion land after the last byte too.
      bytes.insert(bytes.begin() + at(bytes.size() + 1), run.begin(), run.end());
      break;
    }
    case 4: {
      const size_t from = at(bytes.size()), count = std::min<size_t>(1 + random() % 32, bytes.size() - from);
      // The run is copied out before inserting, because inserting into bytes from its own
      // iterators could read through invalidated iterators.
      const std::vector<uint8_t> run(bytes.begin() + from, bytes.begin() + from + count);
      // The copied run goes anywhere, possibly right after itself, which repeats it.
      bytes.insert(bytes.begin() + at(bytes.size() + 1), run.begin(), run.end());
      break;
    }
    default: {
      static const uint32_t kLengths[] = {0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 0x00010000};
      // Streams shorter than four bytes have nowhere to take a 32-bit value, so this kind does
      // nothing.
      if (bytes.size() < 4) break;
      const uint32_t v = kLengths[random() % std::size(kLengths)];
      // at(size − 3) gives an index from 0 to size − 4, so all four bytes fit; memcpy writes them
      // in host byte order.
      std::memcpy(&bytes[at(bytes.size() - 3)], &v, 4);
      break;
    }
  }
}

// Rounds of random damage for each class; a long run sets more through
// QE_FORM_STREAM_ROUNDS (fuzz/damage_form_streams_wine.sh).
int DamageRounds() {
  // A long run sets the count through the environment without rebuilding.
  const char* rounds = std::getenv("QE_FORM_STREAM_ROUNDS");
  // Unset, zero, negative or non-numeric values fall back to 60; "500" gives 500 rounds.
  return rounds && std::atoi(rounds) > 0 ? std::atoi(rounds) : 60;
}

// The stream of each class damaged at random, one to three times over, a
// seed a round: read whole or refused with a read error that leaves no
// control behind, never another fault. The native fuzz target covers the
// reader's shapes; this runs the real windowed classes.
TEST_P(FormStreams, ARandomlyDamagedStreamReadsOrRaisesAReadError) {
  TComponent* subject = nullptr;
  auto form = FormWith(GetParam(), &subject);
  // Seed 1 here, unlike the fixed-damage test, so the random damage starts from the other set of
  // values.
  ChangeEveryProperty(*subject, 1);
  if (GetParam().fill) GetParam().fill(*subject, *form);
  const std::vector<uint8_t> bytes = FormStreamOf(*form);
  const int rounds = DamageRounds();
  for (int round = 0; round < rounds; ++round) {
    // The seed mixes the round with a hash of the case name, so each class meets different damage
    // in each round, and a failing round repeats for the same name and standard library.
    std::mt19937 random(uint32_t(round) * 2654435761u + uint32_t(std::hash<std::string>()(GetParam().name)));
    std::vector<uint8_t> damaged = bytes;
    // One to three damages are laid on top of each other with the same generator, so later ones
    // can hit bytes earlier ones moved.
    for (int times = 1 + int(random() % 3); times > 0; --times) Damage(damaged, random);
    TForm back(nullptr);
    try {
      ReadTree(damaged, back);
    } catch (const EReadError&) {
      // The round number printed here is enough to replay a failure, since the seed depends only
      // on it and the case name.
      EXPECT_EQ(back.ComponentCount(), 0) << "round " << round;
    }
  }
}

// The base style gets a font and a border, and each of the focused, hot and disabled styles gets
// one value of its own, so every style object has something to write.
void FillContainer(TComponent& c, TForm&) {
  auto& container = static_cast<TvxContainer&>(c);
  // The arguments are name, height, colour and style; a negative height as used throughout.
  SetFont(container.Style()->GetFont(), "Tahoma", -15, clNavy, fsBold | fsItalic);
  container.Style()->SetBorderStyle(cbsUltraFlat);
  container.StyleFocused()->SetColor(RGBColor(1, 2, 3));
  container.StyleHot()->SetTextStyle(fsUnderline);
  container.StyleDisabled()->SetBorderColor(clGray);
}

// Each row becomes one instance of every TEST_P above; the fills take the subject and its form and
// run once per seed.
const StreamCase kCases[] = {
    {"Edit", TEditClass(), nullptr},
    {"Memo", TMemoClass(),
     [](TComponent& c, TForm&) {
       auto& memo = static_cast<TMemo&>(c);
       // Lines holding a non-ASCII byte and an empty line check that both survive the round trip.
       memo.Lines()->Add("Premi\xE8re ligne");
       memo.Lines()->Add("");
       memo.Lines()->Add("Troisi\xE8me");
     }},
    {"PushButton", TButtonClass(), nullptr},
    {"PaintedScrollBar", TvxScrollBarClass(),
     [](TComponent& c, TForm& form) {
       // The menu is looked up first, so the second seed's fill reuses it instead of adding a
       // second component named "Menu".
       auto* menu = static_cast<TPopupMenu*>(form.FindComponent("Menu"));
       if (!menu) {
         menu = new TPopupMenu(&form);
         menu->SetName("Menu");
       }
       static_cast<TvxScrollBar&>(c).SetPopupMenu(menu);
     }},
    {"ScrollBox", TScrollBoxClass(), nullptr},
    {"CheckBox", TCheckBoxClass(), nullptr},
    {"EditorCheckBox", TvxCheckBox::ClassInfo(),
     [](TComponent& c, TForm&) {
       auto& box = static_cast<TvxCheckBox&>(c);
       SetFont(box.Style()->GetFont(), "Tahoma", -12, clNavy, 0);
       TBitmap strip;
       strip.SetSize(18, 6);
       // An 18 × 6 bitmap is set as the glyph so a picture is streamed.
       box.CheckProperties()->SetGlyph(&strip);
       box.CheckProperties()->SetValueChecked(String("Oui"));
       // The checked value is a string and the unchecked value an integer, so two value types are
       // streamed.
       box.CheckProperties()->SetValueUnchecked(7);
       box.SetState(cbsChecked);
     }},
    {"EditorTextEdit", TvxTextEdit::ClassInfo(),
     [](TComponent& c, TForm&) {
       auto& edit = static_cast<TvxTextEdit&>(c);
       edit.Properties()->GetLookupItems()->Add("Quillor");
       edit.Properties()->GetLookupItems()->Add("Mervaldo");
       // The edit value is not one of the lookup items.
       edit.SetEditValue(String("Quillor Pro"));
     }},
    {"EditorMemo", TvxMemo::ClassInfo(),
     [](TComponent& c, TForm&) {
       auto& memo = static_cast<TvxMemo&>(c);
       // The text carries a CR LF pair, so the stored lines must split and join it back the same
       // way.
       memo.Lines()->SetText("Article 1\r\nArticle 2");
       SetFont(memo.Style()->GetFont(), "Tahoma", -13, clBlack, fsBold);
     }},
    {"PopupEdit", TvxPopupEdit::ClassInfo(),
     [](TComponent& c, TForm& form) {
       // The hosted panel is reused on the second seed; it is parented to the form so it is
       // written as a control the reference can point to.
       auto* hosted = static_cast<TPanel*>(form.FindComponent("Hosted"));
       if (!hosted) {
         hosted = new TPanel(&form);
         hosted->SetName("Hosted");
         hosted->SetParent(&form);
       }
       static_cast<TvxPopupEdit&>(c).Properties()->SetPopupControl(hosted);
     }},
    {"EditorDateEdit", TvxDateEdit::ClassInfo(),
     [](TComponent& c, TForm&) { static_cast<TvxDateEdit&>(c).SetDate(EncodeDate(2021, 5, 11)); }},
    {"ImageComboBox", ImageComboBoxClass(), FillImageComboBox},
    {"EditorImage", TvxImage::ClassInfo(),
     [](TComponent& c, TForm&) {
       auto& image = static_cast<TvxImage&>(c);
       // The graphic class is cleared, so a null class must stream and read back.
       image.Properties()->SetGraphicClass(nullptr);
       image.Properties()->PopupMenuLayout()->SetCustomMenuItemCaption("Rogner");
     }},
    {"EditorBlobEdit", TvxBlobEdit::ClassInfo(),
     [](TComponent& c, TForm&) {
       auto& blob = static_cast<TvxBlobEdit&>(c);
       // The class is set by name, with a matching filter.
       blob.Properties()->SetPictureGraphicClassName("TJPEGImage");
       blob.Properties()->SetPictureFilter("JPEG|*.jpg");
     }},
    {"EditorRichEdit", TvxRichEdit::ClassInfo(),
     [](TComponent& c, TForm&) { static_cast<TvxRichEdit&>(c).RichLines()->SetText("Article 1\r\nArticle 2"); }},
    {"RadioGroup", TvxRadioGroup::ClassInfo(),
     [](TComponent& c, TForm&) {
       TvxRadioGroupProperties* properties = static_cast<TvxRadioGroup&>(c).Properties();
       // Items are added only on the first seed; the second keeps the two already there.
       if (properties->Items()->Count()) return;
       auto* first = static_cast<TvxRadioGroupItem*>(properties->Items()->Add());
       first->SetCaption("Oui");
       first->SetValue(true);
       auto* second = static_cast<TvxRadioGroupItem*>(properties->Items()->Add());
       second->SetCaption("Non");
       // The second item's value is left unassigned, and the default value is −1, so those cases
       // are written as well.
       second->SetValue(Unassigned());
       properties->SetDefaultValue(-1);
     }},
    {"ShellComboBox", TvxShellComboBox::ClassInfo(),
     [](TComponent& c, TForm&) { SetFont(static_cast<TvxShellComboBox&>(c).Style()->GetFont(), "Tahoma", -12, clBlack, 0); }},
    {"ListBox", TListBoxClass(),
     [](TComponent& c, TForm&) {
       // Unlike the guarded fills, these two adds run on each seed, so the list grows on the
       // second pass.
       static_cast<TListBox&>(c).Items()->Add("Un");
       static_cast<TListBox&>(c).Items()->Add("Deux");
     }},
    {"Panel", TPanelClass(), nullptr},
    {"Label", TLabelClass(),
     [](TComponent& c, TForm& form) {
       // The guard means the second seed neither adds a second edit nor sets the focus control
       // again.
       if (form.FindComponent("Target")) return;
       auto* target = new TEdit(&form);
       target->SetName("Target");
       target->SetParent(&form);
       // The focus control is a reference to another component, written by name.
       static_cast<TLabel&>(c).SetFocusControl(target);
     }},
    {"Image", TImageClass(),
     [](TComponent& c, TForm&) {
       TBitmap bitmap;
       bitmap.SetSize(5, 3);
       bitmap.Canvas()->Brush()->SetColor(clRed);
       bitmap.Canvas()->FillRect(Bounds(0, 0, 5, 3));
       // A 5 × 3 bitmap filled red becomes the picture's graphic.
       static_cast<TImage&>(c).Picture()->SetGraphic(&bitmap);
     }},
    {"FmLabel", TFmLabelClass(),
     [](TComponent& c, TForm&) { SetFont(static_cast<TFmLabel&>(c).Font(), "Tahoma", -13, clMaroon, fsBold); }},
    {"FmURLLabel", TFmURLLabelClass(),
     [](TComponent& c, TForm&) {
       // The colour is the link's: Visited picks it.
       auto& label = static_cast<TFmURLLabel&>(c);
       // The current font colour is passed back in, so only the name, height and style change.
       SetFont(label.Font(), "Tahoma", -11, label.Font()->Color(), fsUnderline);
     }},
    {"FmPanel", TFmPanelClass(), nullptr},
    {"FmGroupBox", TFmGroupBoxClass(),
     [](TComponent& c, TForm&) {
       // The caption font, not the control's own font, gets the values.
       SetFont(static_cast<TFmGroupBox&>(c).CaptionFont(), "Verdana", -12, clGreen, fsUnderline);
     }},
    {"FmEdit", TFmEditClass(),
     [](TComponent& c, TForm& form) {
       // The controller is made and attached only on the first seed.
       if (form.FindComponent("Frames")) return;
       auto* controller = new TFmFrameController(&form);
       controller->SetName("Frames");
       static_cast<TFmEdit&>(c).SetFrameController(controller);
     }},
    {"FmNumericEdit", TFmNumericEditClass(),
     [](TComponent& c, TForm&) {
       auto& edit = static_cast<TFmNumericEdit&>(c);
       // A number's text takes no edit mask: the blind one would refuse it.
       edit.SetEditMask("");
       edit.SetDisplayFormat("0.00");
       edit.SetMax(1000);
       // 12.5 lies under the maximum of 1000 set just above.
       edit.SetValue(12.5);
     }},
    {"FmProgressBar", TFmProgressBarClass(), nullptr},
    {"FmSeparator", TFmSeparatorClass(), nullptr},
    {"FmBalloonHints", TFmBalloonHintsClass(),
     [](TComponent& c, TForm&) {
       TBitmap corner;
       corner.SetSize(4, 4);
       // One corner bitmap is set, so a bitmap collection is written with a single member.
       static_cast<TFmBalloonHints&>(c).Bitmaps()->SetBitmap(hcUpperLeft, &corner);
     }},
    {"FmFrameController", TFmFrameControllerClass(), nullptr},
    {"FmRegIniFile", TFmRegIniFileClass(), nullptr},
    {"Container", TvxContainerClass(), FillContainer},
    {"LookAndFeelController", TvxLookAndFeelControllerClass(), nullptr},
    {"Button", TvxButtonClass(),
     [](TComponent& c, TForm& form) {
       // Font, glyph size, look-and-feel kind, colours and speed-button flags are set together,
       // each on a sub-object of its own.
       auto& button = static_cast<TvxButton&>(c);
       SetFont(button.Font(), "Tahoma", -12, clNavy, fsBold);
       button.Glyph()->SetSize(8, 8);
       button.LookAndFeel()->SetKind(lfOffice11);
       button.Colors()->SetHot(clYellow);
       button.Colors()->SetNormalText(RGBColor(1, 2, 3));
       button.SpeedButtonOptions()->SetFlat(true);
       button.SpeedButtonOptions()->SetTransparent(true);
       // FindComponent returns a plain component; it is cast to a popup menu only when one named
       // "Menu" exists.
       auto* menus = form.FindComponent("Menu") ? static_cast<TPopupMenu*>(form.FindComponent("Menu")) : nullptr;
       // "Menu" and "Context" are made together, so when "Menu" exists "Context" does too.
       if (!menus) {
         menus = new TPopupMenu(&form);
         menus->SetName("Menu");
         auto* context = new TPopupMenu(&form);
         context->SetName("Context");
       }
       button.SetDropDownMenu(menus);
       // The popup menu is set from the lookup, which finds "Context" on both seeds.
       button.SetPopupMenu(form.FindComponent("Context"));
     }},
    {"SmoothLabel", TLuxSmoothLabelClass(),
     [](TComponent& c, TForm&) {
       auto& label = static_cast<TLuxSmoothLabel&>(c);
       label.Caption()->SetText("Bienvenu dans l'assistant");
       SetFont(label.Caption()->Font(), "Tahoma", -27, clWhite, fsBold);
       SetFont(label.CaptionShadow()->Font(), "Tahoma", -27, clGray, 0);
       // The caption picture, the fill picture and the fill's background picture are each loaded
       // with a different pair of numbers, so a swap between them would show in the comparison.
       LoadBitmapFile(*label.Caption()->Picture(), 3, 2);
       LoadBitmapFile(*label.Fill()->Picture(), 5, 4);
       LoadBitmapFile(*label.Fill()->BackGroundPicture(), 2, 6);
     }},
    {"SkinController", TvdSkinControllerClass(), nullptr},
    {"PictureContainer", TGDIPPictureContainerClass(),
     [](TComponent& c, TForm&) {
       auto& container = static_cast<TGDIPPictureContainer&>(c);
       // Only the first seed adds items; the second keeps them.
       if (container.Items()->Count()) return;
       TPictureItem* item = container.Items()->Add();
       item->SetName("Bandeau");
       item->SetTag(7);
       LoadBitmapFile(*item->Picture(), 6, 4);
       // The second item has only a name, so an item without a picture is written too.
       container.Items()->Add()->SetName("Vide");
     }},
    {"SmoothSplashScreen", TLuxSmoothSplashScreenClass(),
     [](TComponent& c, TForm& form) {
       auto& splash = static_cast<TLuxSmoothSplashScreen&>(c);
       // AutoShow is a plain field, turned off before anything else, as every test in this
       // document does with a splash screen.
       splash.AutoShow = false;
       LoadBitmapFile(*splash.Fill()->Picture(), 8, 5);
       auto* pictures = static_cast<TGDIPPictureContainer*>(form.FindComponent("Pictures"));
       if (!pictures) {
         pictures = new TGDIPPictureContainer(&form);
         pictures->SetName("Pictures");
       }
       // The picture container reference is set on every seed, before the guard below returns.
       splash.SetPictureContainer(pictures);
       if (splash.Items()->Count()) return;
       TSplashItem* item = splash.Items()->Add();
       item->Text = "Version d'\xE9valuation";
       item->PosX = 12;
       SetFont(item->Font(), "Verdana", -10, clYellow, fsItalic);
       LoadBitmapFile(*item->Picture(), 2, 2);
       // One list item gets HTML text with a non-ASCII byte; the other only a tag.
       splash.ListItems()->Add()->SetHTMLText("<b>Fichiers</b> copi\xE9s");
       splash.ListItems()->Add()->Tag = 4;
       TLuxSplashTopLayerItem* panel = splash.TopLayerItems()->Add();
       panel->SetAlign(alBottom);
       panel->HTMLText()->SetText("<i>Patientez</i>");
       panel->HTMLText()->SetLocation(cpTopLeft);
       panel->Fill()->SetColor(clTeal);
       // The program-name picture sits in a public field of the basic program info, not behind a
       // setter.
       LoadBitmapFile(*splash.BasicProgramInfo()->ProgramName.Picture(), 3, 3);
     }},
};

// Each case is named by its row's name field.
INSTANTIATE_TEST_SUITE_P(Classes, FormStreams, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<StreamCase>& info) { return info.param.name; });

// A stored control as an earlier version wrote it: "TPF0", its class and
// name, then each property as its name and a value.
struct OldStream {
  std::vector<uint8_t> b{'T', 'P', 'F', '0'};
  // The header, then the class name and the component name as short strings.
  OldStream(std::string_view cls, std::string_view name) { Str(cls).Str(name); }
  // A short string is one length byte then its characters, so only strings under 256 bytes can be
  // written this way.
  OldStream& Str(std::string_view s) {
    b.push_back(uint8_t(s.size()));
    b.insert(b.end(), s.begin(), s.end());
    return *this;
  }
  OldStream& Ident(std::string_view name, std::string_view ident) {
    // A property is its name, then a value tag; an identifier's value is one more short string.
    Str(name).b.push_back(vaIdent);
    return Str(ident);
  }
  OldStream& Flag(std::string_view name, bool value) {
    // A boolean is only its tag, vaTrue or vaFalse, with no further bytes.
    Str(name).b.push_back(value ? vaTrue : vaFalse);
    return *this;
  }
  OldStream& Sides(std::string_view name) {
    Str(name).b.push_back(vaSet);
    // A set is a list of element names closed by an empty string; here it always holds sdLeft and
    // sdTop.
    return Str("sdLeft").Str("sdTop").Str("");
  }
  OldStream& Text(std::string_view name, std::string_view text) {
    Str(name).b.push_back(vaString);
    return Str(text);
  }
  std::vector<uint8_t> End() {
    // The two zero bytes close the property list and then the empty list of children.
    b.insert(b.end(), {0, 0});
    return b;
  }
};

// A separate name for the fixture, so these fixed tests share the suite setup of the class
// registrations.
class OldStoredControls : public FormStreams {};

TEST_F(OldStoredControls, AreReadWithTheirOldPropertiesMapped) {
  TFmEdit edit(nullptr);
  ReadTree(OldStream("TFmEdit", "Edit_Tel")
               .Text("Text", "0102")
               .Flag("FrameFlat", true)
               .Ident("FrameFocusStyle", "fsRaised")
               .Ident("FrameFlatStyle", "fsWhatever")
               .End(),
           edit);
  EXPECT_EQ(edit.Text(), "0102");
  // FrameFlat true comes back as hot tracking with the frame visible.
  EXPECT_TRUE(edit.FrameHotTrack());
  EXPECT_TRUE(edit.FrameVisible());
  // FrameFlatStyle's identifier is not a name the control uses, yet the read succeeds and
  // FrameStyle is fsStatus.
  EXPECT_EQ(edit.FrameStyle(), fsStatus);
  EXPECT_EQ(edit.FrameHotStyle(), fsRaised);
  const std::vector<uint8_t> written = FormStreamOf(edit);
  // The old name is read but never written back.
  EXPECT_EQ(String(written.begin(), written.end()).find("FrameFlat"), String::npos);

  TFmLabel label(nullptr);
  ReadTree(OldStream("TFmLabel", "FmLabel1").Sides("FrameSides").Text("Caption", "Soci\xE9t\xE9").End(), label);
  EXPECT_EQ(label.Caption(), "Soci\xE9t\xE9");
  // The old two-side set reads into BorderSides as all sides.
  EXPECT_EQ(label.BorderSides(), sdAllSides);

  TFmPanel panel(nullptr);
  ReadTree(OldStream("TFmPanel", "Panel_Work_Area")
               .Sides("FrameSides")
               .Flag("ThemeAware", false)
               .Flag("UseGradients", true)
               .End(),
           panel);
  // UseGradients true, with ThemeAware false, gives vsGradient; false alone, in the case below,
  // gives vsWinXP.
  EXPECT_EQ(panel.VisualStyle(), vsGradient);
  TFmPanel plain(nullptr);
  ReadTree(OldStream("TFmPanel", "Plain").Flag("UseGradients", false).End(), plain);
  EXPECT_EQ(plain.VisualStyle(), vsWinXP);

  TFmBalloonHints hints(nullptr);
  ReadTree(OldStream("TFmBalloonHints", "FmBalloonHints1")
               .Ident("BalloonStyle", "bsRounded")
               .Flag("Shadow", true)
               .Flag("ShowBalloon", false)
               .End(),
           hints);
  // Only ShowBalloon is checked among the three old properties read.
  EXPECT_FALSE(hints.ShowBalloon());

  // An old property with a value of another kind is refused.
  TFmEdit refused(nullptr);
  // A boolean property given an identifier is refused with a read error.
  EXPECT_THROW(ReadTree(OldStream("TFmEdit", "E").Ident("FrameFlat", "fsFlat").End(), refused), EReadError);
  // The same refusal holds for the panel's old gradient flag; the panel read above is reused as
  // the target.
  EXPECT_THROW(ReadTree(OldStream("TFmPanel", "P").Ident("UseGradients", "x").End(), plain), EReadError);
}

// A stored version, as earlier forms hold it, reads and changes nothing;
// none is written.
TEST_F(OldStoredControls, AStoredVersionIsReadAndIgnored) {
  TLuxSmoothLabel label(nullptr);
  ReadTree(OldStream("TLuxSmoothLabel", "Titre").Text("Version", "9.9").End(), label);
  // The stored "9.9" is dropped: the label keeps its own version.
  EXPECT_EQ(label.Version(), "1.6.0.1");
  TGDIPPictureContainer pictures(nullptr);
  ReadTree(OldStream("TGDIPPictureContainer", "Images").Text("Version", "9.9").End(), pictures);
  TLuxSmoothSplashScreen splash(nullptr);
  splash.AutoShow = false;
  ReadTree(OldStream("TLuxSmoothSplashScreen", "Splash").Flag("AutoShow", false).Text("Version", "9.9").End(), splash);
  EXPECT_EQ(splash.Version(), "1.4.0.1");
  const std::vector<uint8_t> written = FormStreamOf(label);
  // No version is written back.
  EXPECT_EQ(String(written.begin(), written.end()).find("Version"), String::npos);
}

// The identifier a form stream holds for the property named name (the
// first one of that name), or "" when the value is not an identifier.
String StoredIdent(const std::vector<uint8_t>& bytes, std::string_view name) {
  // The key is the property name as the stream writes it: a length byte and the name. For
  // "Caption.HatchStyle" (18 characters) it is byte 18 followed by the name.
  String key(1, char(name.size()));
  key += name;
  const String all(bytes.begin(), bytes.end());
  // Only the first match is used, so a name that also occurs earlier as part of another string
  // would be read at that place.
  const size_t at = all.find(key);
  // Room is needed for the tag and the length byte after the key, and the tag must be vaIdent;
  // otherwise "" is returned.
  if (at == String::npos || at + key.size() + 2 > all.size() || all[at + key.size()] != char(vaIdent)) return "";
  const size_t length = uint8_t(all[at + key.size() + 1]);
  // substr stops at the end of the stream if the length byte reaches past it.
  return all.substr(at + key.size() + 2, length);
}

// The hatch styles of a fill, its mirror half, a smooth label's caption
// and a splash heading are the GDI+ hatch-style enumeration: stored by
// name, each of them read back as it was written.
TEST_F(OldStoredControls, HatchStylesAreStoredByName) {
  TLuxSmoothLabel label(nullptr);
  ReadTree(OldStream("TLuxSmoothLabel", "Titre")
               .Ident("Fill.HatchStyle", "HatchStyleVertical")
               .Ident("Fill.HatchStyleMirror", "HatchStyleDivot")
               .Ident("Caption.HatchStyle", "HatchStyleSolidDiamond")
               .End(),
           label);
  // The identifiers read back as 1, 42 and 52.
  EXPECT_EQ(label.Fill()->HatchStyle(), 1);
  EXPECT_EQ(label.Fill()->HatchStyleMirror(), 42);
  EXPECT_EQ(label.Caption()->HatchStyle(), 52);
  TLuxSmoothSplashScreen splash(nullptr);
  splash.AutoShow = false;
  ReadTree(OldStream("TLuxSmoothSplashScreen", "Splash")
               .Flag("AutoShow", false)
               .Ident("BasicProgramInfo.ProgramName.HatchStyle", "HatchStyleDivot")
               .End(),
           splash);
  EXPECT_EQ(splash.BasicProgramInfo()->ProgramName.HatchStyle, 42);
  TLuxSmoothLabel unknown(nullptr);
  // HatchStyleNone is not one of the names accepted, so the read fails.
  EXPECT_THROW(ReadTree(OldStream("TLuxSmoothLabel", "T").Ident("Fill.HatchStyle", "HatchStyleNone").End(), unknown),
               EReadError);

  // Every value, HatchStyleHorizontal (0) to HatchStyleTotal (53), with
  // the mirror half one step on.
  for (int value = 0; value <= 53; ++value) {
    // The mirror is one step on from the style and wraps: style 53 pairs with mirror 0.
    const auto style = THatchStyle(value), mirror = THatchStyle((value + 1) % 54);
    TLuxSmoothLabel written(nullptr);
    written.Fill()->SetHatchStyle(style);
    written.Fill()->SetHatchStyleMirror(mirror);
    written.Caption()->SetHatchStyle(style);
    const std::vector<uint8_t> bytes = FormStreamOf(written);
    // HatchStyleHorizontal is the default, which is not written.
    if (mirror != HatchStyleHorizontal) {
      // rfind with position 0 tests only that the stored identifier begins with "HatchStyle".
      EXPECT_EQ(StoredIdent(bytes, "Fill.HatchStyleMirror").rfind("HatchStyle", 0), 0u) << value;
    }
    if (style != HatchStyleHorizontal) {
      EXPECT_EQ(StoredIdent(bytes, "Caption.HatchStyle").rfind("HatchStyle", 0), 0u) << value;
    }
    // Reading back must give the same numbers in all three places.
    TLuxSmoothLabel back(nullptr);
    ReadTree(bytes, back);
    EXPECT_EQ(back.Fill()->HatchStyle(), style);
    EXPECT_EQ(back.Fill()->HatchStyleMirror(), mirror);
    EXPECT_EQ(back.Caption()->HatchStyle(), style);

    TLuxSmoothSplashScreen heading(nullptr);
    heading.AutoShow = false;
    // The splash heading's style is a plain field, set directly and read back through the stream.
    heading.BasicProgramInfo()->ProgramVersion.HatchStyle = style;
    TLuxSmoothSplashScreen headingBack(nullptr);
    headingBack.AutoShow = false;
    ReadTree(FormStreamOf(heading), headingBack);
    EXPECT_EQ(headingBack.BasicProgramInfo()->ProgramVersion.HatchStyle, style);
  }
  TLuxSmoothLabel vertical(nullptr);
  vertical.Fill()->SetHatchStyleMirror(THatchStyle(1));
  // Value 1 is written as "HatchStyleVertical", the name the read of the fill's style above turned
  // into 1.
  EXPECT_EQ(StoredIdent(FormStreamOf(vertical), "Fill.HatchStyleMirror"), "HatchStyleVertical");
}

// The splash's image list is a reference that goes with the list.
TEST_F(OldStoredControls, TheSplashForgetsAnImageListThatGoes) {
  TForm form(nullptr);
  // The splash screen is owned by the form, which frees it at the end of the test.
  auto* splash = new TLuxSmoothSplashScreen(&form);
  splash->AutoShow = false;
  auto list = std::make_unique<TImageList>(&form);
  splash->SetImages(list.get());
  EXPECT_EQ(splash->Images(), list.get());
  // The list is deleted here while the splash still refers to it; the splash must then drop both
  // the reference and the handle.
  list.reset();
  EXPECT_EQ(splash->Images(), nullptr);
  EXPECT_EQ(splash->ImageListHandle(), nullptr);
}

// A container style stores its font; reading it marks the font as set.
TEST_F(OldStoredControls, AContainerStyleStoresItsFontAsSet) {
  TvxContainer container(nullptr);
  container.SetName("Box");
  // Setting the font is what marks it as assigned in the style.
  SetFont(container.Style()->GetFont(), "Tahoma", -16, clPurple, fsItalic);
  const std::vector<uint8_t> bytes = FormStreamOf(container);
  TvxContainer back(nullptr);
  ReadTree(bytes, back);
  // After reading, the font's assigned bit is set in the style.
  EXPECT_TRUE(back.Style()->GetAssignedValues() & vxStyleValueBit(svFont));
  EXPECT_EQ(back.Style()->GetFont()->Name(), "Tahoma");
  EXPECT_EQ(back.Style()->GetFont()->Height(), -16);
  EXPECT_EQ(back.Style()->GetFont()->Style(), fsItalic);
  TvxContainer plain(nullptr);
  plain.SetName("Plain");
  const std::vector<uint8_t> unset = FormStreamOf(plain);
  // A style whose font was never set writes no "Font" at all.
  EXPECT_EQ(String(unset.begin(), unset.end()).find("Font"), String::npos);
}

// A platform control takes the controller's settings by the names it
// publishes.
TEST_F(OldStoredControls, APlatformEditTakesTheControllerSettingsByName) {
  TFmFrameController controller(nullptr);
  controller.SetColor(RGBColor(9, 8, 7));
  TEdit edit(nullptr);
  // Attaching copies the controller's colour at once, and later changes reach the attached edit
  // too.
  controller.Attach(&edit);
  EXPECT_EQ(edit.Color(), RGBColor(9, 8, 7));
  controller.SetColor(RGBColor(1, 1, 1));
  EXPECT_EQ(edit.Color(), RGBColor(1, 1, 1));
  // The edit is detached before both go out of scope.
  controller.Detach(&edit);
}

}  // namespace
