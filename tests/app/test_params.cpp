// The parameters page in process: the Next rule, the field colours and the
// edits' limits, with the page embedded in a main window as the wizard
// shows it (the splash sequence is not run: OnCreate is not fired).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include <shlobj.h>

#include "editors/vxEditorsModules.h"
#include "support/RealInput.h"
#include "support/TestSupport.h"
#include "foundation/vxModules.h"
#include "platform/OsFiles.h"
#include "shell/vxShellComboBox.h"
#include "tabledb/TomeDBFileSchema.h"
#include "tabledb/TomeDBTable.h"
#include "app/Finish.h"
#include "tools/fixtures/WizardForms.h"
#include "tools/mkpackage/ConfigSchema.h"

namespace {

// The declared size of a field of the configuration database, as the
// package's own schema gives it; -1 when the table has no such field.
int DatabaseFieldSize(const char* table, const char* field) {
  static const TTomeSchema schema = ParseTomeSchema(kConfigSchema);
  for (const TTomeTableHeader& header : schema.Tables) {
    if (header.Name() != table) continue;
    for (int i = 0; i < header.FieldCount(); ++i)
      if (header.Field(i).Name == field) return header.Field(i).Size;
  }
  return -1;
}

// The modules the setup program starts, in its order, for the whole
// program: the forms run as they do in it.
class TSetupModules : public testing::Environment {
 public:
  void SetUp() override {
    foundation_ = std::make_unique<TvxFoundationModules>();
    editors_ = std::make_unique<TvxEditorsModules>();
    shell_ = std::make_unique<TvxShellModules>();
  }
  void TearDown() override {
    shell_.reset();
    editors_.reset();
    foundation_.reset();
  }

 private:
  std::unique_ptr<TvxFoundationModules> foundation_;
  std::unique_ptr<TvxEditorsModules> editors_;
  std::unique_ptr<TvxShellModules> shell_;
};
const testing::Environment* const setupModules = testing::AddGlobalTestEnvironment(new TSetupModules);

class ParamsPage : public testing::Test {
 protected:
  void SetUp() override {
    // Through the wizard's own steps: welcome, agreement accepted, parameters.
    Form_Main = new TForm_Main(Application);
    Form_Main->Show();
    Form_Main->Btn_NextClick(nullptr);
    Form_Main->CB_Accept->SetChecked(true);
    Form_Main->Btn_NextClick(nullptr);
  }
  void TearDown() override { FreeWizardForms(); }
};

struct RuleCase {
  const char* Societe;
  const char* Activite;
  const char* Adresse;
  const char* Tel;
  const char* Path;
  bool NextEnabled;
};

// The page starts with no folder chosen: its edits filled, Next stays
// disabled until a folder is.
TEST_F(ParamsPage, NextWaitsForAFolderToBeChosen) {
  TForm_Params* page = Form_Params;
  EXPECT_FALSE(Form_Main->Btn_Next->Enabled());
  page->Edit_Societe->SetText("ACME");
  page->Edit_Activite->SetText("Vente");
  page->Edit_Adresse->SetText("1 rue");
  page->Edit_Tel->SetText("123456789");
  EXPECT_FALSE(Form_Main->Btn_Next->Enabled());
  page->Combo_Path->SetEditValue(Variant(String("C:\\")));
  EXPECT_TRUE(Form_Main->Btn_Next->Enabled());
}

// Shown, the page has the focus in the company name.
TEST_F(ParamsPage, ThePageOpensWithTheFocusInTheCompanyName) {
  real_input::Pump();
  EXPECT_EQ(GetFocus(), Form_Params->Edit_Societe->Handle());
}

TEST_F(ParamsPage, NextIsEnabledExactlyWhenTheMandatoryFieldsHold) {
  const RuleCase cases[] = {
      {"", "", "", "", "", false},
      {"ACME", "Vente", "1 rue", "12345678", "C:\\", false},   // phone one short
      {"ACME", "Vente", "1 rue", "123456789", "C:\\", true},
      {"", "Vente", "1 rue", "123456789", "C:\\", false},
      {"ACME", "", "1 rue", "123456789", "C:\\", false},
      {"ACME", "Vente", "", "123456789", "C:\\", false},
      {"ACME", "Vente", "1 rue", "", "C:\\", false},
      // Any text fills a field, blanks too, and a phone number counts its
      // characters, whatever they are.
      {"   ", " ", " ", "         ", "C:\\", true},
      {"ACME", "Vente", "1 rue", "abcdefghi", "C:\\", true},
      {"ACME", "Vente", "1 rue", "05 12 34 5", "C:\\", true},
      {"ACME", "Vente", "1 rue", " 1234567", "C:\\", false},
  };
  for (const RuleCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Societe << "|" << c.Activite << "|" << c.Adresse << "|" << c.Tel << "|"
                                    << c.Path);
    Form_Params->Edit_Societe->SetText(c.Societe);
    Form_Params->Edit_Activite->SetText(c.Activite);
    Form_Params->Edit_Adresse->SetText(c.Adresse);
    Form_Params->Edit_Tel->SetText(c.Tel);
    Form_Params->Combo_Path->SetText(c.Path);
    EXPECT_EQ(Form_Main->Btn_Next->Enabled(), c.NextEnabled);
  }
}

TEST_F(ParamsPage, EachMandatoryFieldIsColouredByItsOwnText) {
  TForm_Params* page = Form_Params;
  for (TFmEdit* edit : {page->Edit_Societe, page->Edit_Activite, page->Edit_Adresse, page->Edit_Tel})
    EXPECT_EQ(edit->Color(), kEmptyFieldColor);
  EXPECT_EQ(page->Edit_Fax->Color(), clWindow);

  page->Edit_Societe->SetText("ACME");
  EXPECT_EQ(page->Edit_Societe->Color(), kFilledFieldColor);
  EXPECT_EQ(page->Edit_Activite->Color(), kEmptyFieldColor);
  page->Edit_Tel->SetText("12345678");
  EXPECT_EQ(page->Edit_Tel->Color(), kEmptyFieldColor);
  page->Edit_Tel->SetText("123456789");
  EXPECT_EQ(page->Edit_Tel->Color(), kFilledFieldColor);
  page->Edit_Tel->SetText("         ");
  EXPECT_EQ(page->Edit_Tel->Color(), kFilledFieldColor);
  page->Edit_Tel->SetText("123456789");
  page->Edit_Societe->SetText("   ");
  EXPECT_EQ(page->Edit_Societe->Color(), kFilledFieldColor);
  page->Edit_Societe->SetText("ACME");
  // Clearing the name turns it back and takes Next away again.
  page->Edit_Activite->SetText("Vente");
  page->Edit_Adresse->SetText("1 rue");
  page->Combo_Path->SetText("C:\\");
  EXPECT_TRUE(Form_Main->Btn_Next->Enabled());
  page->Edit_Societe->SetText("");
  EXPECT_EQ(page->Edit_Societe->Color(), kEmptyFieldColor);
  EXPECT_FALSE(Form_Main->Btn_Next->Enabled());
  // Optional fields change nothing.
  page->Edit_Societe->SetText("ACME");
  page->Edit_Fax->SetText("");
  page->Edit_Email->SetText("x@y.z");
  EXPECT_TRUE(Form_Main->Btn_Next->Enabled());
}

// The page's labels, components and tables are found by their names, the tables with
// the database, session and table they were given.
TEST_F(ParamsPage, LabelsAndTablesCarryTheirNames) {
  TForm_Params* page = Form_Params;
  const struct {
    const char* Name;
    int Left, Top, Width;
    const char* Caption;
  } labels[] = {
      {"FmLabel3", 66, 153, 44, "Société"},        {"FmLabel4", 66, 177, 44, "Activité"},
      {"FmLabel5", 66, 201, 46, "Adresse"},        {"FmLabel6", 66, 225, 23, "Tél."},
      {"FmLabel8", 66, 250, 21, "Fax"},            {"FmLabel12", 66, 274, 36, "E-Mail"},
      {"FmLabel13", 66, 298, 53, "Site Web"},      {"FmLabel21", 319, 181, 63, "C.Bancaire"},
      {"FmLabel22", 319, 205, 72, "R.Commerce"},   {"FmLabel23", 319, 229, 63, "Mat. Fiscal"},
      {"FmLabel24", 319, 253, 74, "Articel Impos"}, {"FmLabel25", 319, 277, 21, "NIF"},
      {"FmLabel26", 319, 301, 22, "NIS"},          {"FmLabel27", 319, 326, 70, "Capital Soc."},
      {"FmLabel28", 66, 356, 129, "Chemin d'installation : "},
      {"FmLabel29", 114, 153, 7, "*"},             {"FmLabel30", 115, 177, 7, "*"},
      {"FmLabel2", 115, 201, 7, "*"},              {"FmLabel33", 115, 225, 7, "*"},
      {"FmLabel32", 341, 38, 7, "*"},
  };
  for (const auto& l : labels) {
    auto* label = dynamic_cast<TFmLabel*>(page->FindComponent(l.Name));
    ASSERT_NE(label, nullptr) << l.Name;
    EXPECT_EQ(label->Caption(), l.Caption) << l.Name;
    EXPECT_EQ((std::vector<int>{label->Left(), label->Top(), label->Width()}), (std::vector<int>{l.Left, l.Top, l.Width}))
        << l.Name;
  }
  // The instructions, a line each, the mark's brackets with their two
  // blanks.
  EXPECT_EQ(page->FmLabel1->Caption(),
            "Veuillez SVP faire suivre les étapes nécessaires pour une installation complète.\r\r"
            "1- Remplir les champs par les informations correctes. (  ) => Champ obligatoire\r"
            "2- Choisir le chemin d'installation (Exp : \"D:\").\r"
            "3- Cliquer sur [Installer] puis choisir [Oui] pour terminer l'installation.");
  EXPECT_EQ(page->FindComponent("FmLabel1"), page->FmLabel1);
  EXPECT_EQ(page->FindComponent("FmLabel7"), page->FmLabel7);

  auto* config = dynamic_cast<TTomeTable*>(page->FindComponent("Config_tbl"));
  auto* societe = dynamic_cast<TTomeTable*>(page->FindComponent("Societe_tbl"));
  ASSERT_TRUE(config && societe);
  EXPECT_EQ(config->DatabaseName(), "scg.qec");
  EXPECT_EQ(config->SessionName(), "Default");
  EXPECT_EQ(config->TableName(), "Config");
  EXPECT_EQ(societe->DatabaseName(), "");
  EXPECT_EQ(societe->SessionName(), "Default");
  EXPECT_EQ(societe->TableName(), "Societe");

  // Every component of the page and of the main window is found by its
  // name.
  const struct {
    TComponent* Owner;
    const char* Name;
    TComponent* Component;
  } named[] = {
      {page, "FmGroupBox2", page->FmGroupBox2},       {page, "FmSeparator1", page->FmSeparator1},
      {page, "FmSeparator2", page->FmSeparator2},     {page, "PBar", page->PBar},
      {page, "Edit_Societe", page->Edit_Societe},     {page, "Edit_Activite", page->Edit_Activite},
      {page, "Edit_Adresse", page->Edit_Adresse},     {page, "Edit_Tel", page->Edit_Tel},
      {page, "Edit_Fax", page->Edit_Fax},             {page, "Edit_Email", page->Edit_Email},
      {page, "Edit_URL", page->Edit_URL},             {page, "Edit_CBank", page->Edit_CBank},
      {page, "Edit_RC", page->Edit_RC},               {page, "Edit_MF", page->Edit_MF},
      {page, "Edit_AI", page->Edit_AI},               {page, "Edit_NIF", page->Edit_NIF},
      {page, "Edit_NIS", page->Edit_NIS},             {page, "Edit_CapitalS", page->Edit_CapitalS},
      {page, "Combo_Path", page->Combo_Path},         {page, "Btn_Install", page->Btn_Install},
      {Form_Main, "Image1", Form_Main->Image1},       {Form_Main, "Img1", Form_Main->Img1},
      {Form_Main, "Img2", Form_Main->Img2},           {Form_Main, "Panel_Work_Area", Form_Main->Panel_Work_Area},
      {Form_Main, "Btn_Next", Form_Main->Btn_Next},   {Form_Main, "Btn_Previous", Form_Main->Btn_Previous},
      {Form_Main, "Btn_Quit", Form_Main->Btn_Quit},   {Form_Main, "CB_Accept", Form_Main->CB_Accept},
      {Form_Main, "Splash", Form_Main->Splash},       {Form_Main, "vdSkinController1", Form_Main->vdSkinController1},
      {Form_Main, "GDIPPictureContainer1", Form_Main->GDIPPictureContainer1},
      {Form_Main, "FmBalloonHints1", Form_Main->FmBalloonHints1},
  };
  for (const auto& n : named) EXPECT_EQ(n.Owner->FindComponent(n.Name), n.Component) << n.Name;
  std::unique_ptr<TForm_Welcome> welcome(new TForm_Welcome(Application));
  for (const char* name : {"LuxSmoothLabel1", "LuxSmoothLabel2", "LuxSmoothLabel3"})
    EXPECT_NE(welcome->FindComponent(name), nullptr) << name;
  std::unique_ptr<TForm_Finish> finish(new TForm_Finish(Application));
  for (const char* name : {"Image1", "Image2", "FmLabel1", "FmLabel2", "FmGroupBox1", "Image3"})
    EXPECT_NE(finish->FindComponent(name), nullptr) << name;
  // The end page's pictures are stretched, none of them transparent.
  for (TImage* image : {finish->Image1, finish->Image2, finish->Image3}) {
    EXPECT_TRUE(image->Stretch()) << image->Name();
    EXPECT_FALSE(image->Transparent()) << image->Name();
  }

  // The page's settings as it gives them: the phone rule and the marks in
  // their reds, the capital in whole numbers, the bar in its own colours.
  EXPECT_EQ(page->FmLabel7->Font()->Color(), RGBColor(234, 0, 0));
  const struct {
    TControl* Label;
    int Left, Top, Width, Height;
  } bounds[] = {{page->FmLabel1, 8, 8, 569, 112}, {page->FmLabel7, 8, 124, 605, 14}};
  for (const auto& b : bounds) {
    EXPECT_EQ(b.Label->Left(), b.Left) << b.Label->Name();
    EXPECT_EQ(b.Label->Top(), b.Top) << b.Label->Name();
    EXPECT_EQ(b.Label->Width(), b.Width) << b.Label->Name();
    EXPECT_EQ(b.Label->Height(), b.Height) << b.Label->Name();
  }
  // The grey of the labels and the navy of the instructions read under 2:1
  // on the skin's dark page (43,43,43): each is the nearest colour that
  // reads 2:1 there; so is the end of the welcome labels' gradient.
  EXPECT_EQ(page->FmLabel1->Font()->Color(), RGBColor(55, 86, 155));
  for (const char* label : {"FmLabel3", "FmLabel13", "FmLabel27", "FmLabel28"})
    EXPECT_EQ(dynamic_cast<TFmLabel*>(page->FindComponent(label))->Font()->Color(), RGBColor(89, 89, 89)) << label;
  for (TLuxSmoothLabel* label : {welcome->LuxSmoothLabel1, welcome->LuxSmoothLabel2, welcome->LuxSmoothLabel3})
    EXPECT_EQ(label->Caption()->ColorEnd(), RGBColor(31, 94, 133)) << label->Name();
  EXPECT_EQ(welcome->LuxSmoothLabel3->Caption()->ColorStart(), RGBColor(162, 189, 253));
  for (const char* mark : {"FmLabel29", "FmLabel30", "FmLabel2", "FmLabel33", "FmLabel32"})
    EXPECT_EQ(dynamic_cast<TFmLabel*>(page->FindComponent(mark))->Font()->Color(), RGBColor(185, 0, 0)) << mark;
  EXPECT_TRUE(page->Edit_CapitalS->IntegersOnly());
  TFmProgressBar bar(nullptr);
  EXPECT_EQ(page->PBar->BarColor(), bar.BarColor());
  EXPECT_EQ(page->PBar->BarColorStop(), bar.BarColorStop());
}

// The labels hold their whole texts: wrapped at their widths in their
// fonts, the instructions and the phone rule need no more height than they
// have, and the phone rule stays clear of the line under it.
TEST_F(ParamsPage, LabelsAreTallEnoughForTheirTexts) {
  const HDC dc = GetDC(nullptr);
  for (TFmLabel* label : {Form_Params->FmLabel1, Form_Params->FmLabel7}) {
    const HGDIOBJ saved = SelectObject(dc, label->Font()->Handle());
    RECT needed{0, 0, label->Width(), 0};
    DrawTextA(dc, label->Caption().c_str(), -1, &needed, DT_CALCRECT | DT_WORDBREAK);
    SelectObject(dc, saved);
    EXPECT_LE(needed.bottom, label->Height()) << label->Caption();
  }
  ReleaseDC(nullptr, dc);
  EXPECT_LE(Form_Params->FmLabel7->Top() + Form_Params->FmLabel7->Height(), Form_Params->FmSeparator1->Top());
  EXPECT_LE(Form_Params->FmLabel1->Top() + Form_Params->FmLabel1->Height(), Form_Params->FmLabel7->Top());
}

// The one-line labels keep their whole texts in the face the system gives
// them, which without font files is not the one asked for (app_no_fonts
// runs this case in such a prefix): each text fits its label, and no label
// reaches the mark or the field on its right.
TEST_F(ParamsPage, OneLineLabelsHoldTheirTextsBesideTheirFields) {
  const TWinControl* box = Form_Params->FmGroupBox2;
  auto rowsMeet = [](const TControl* a, const TControl* b) {
    return a->Top() < b->Top() + b->Height() && b->Top() < a->Top() + a->Height();
  };
  const HDC dc = GetDC(nullptr);
  int labels = 0;
  for (int i = 0; i < box->ControlCount(); ++i) {
    auto* label = dynamic_cast<TFmLabel*>(box->Controls(i));
    if (!label || label->WordWrap()) continue;
    ++labels;
    const HGDIOBJ saved = SelectObject(dc, label->Font()->Handle());
    SIZE text{};
    GetTextExtentPoint32A(dc, label->Caption().c_str(), int(label->Caption().size()), &text);
    SelectObject(dc, saved);
    EXPECT_LE(text.cx, label->Width()) << label->Caption();
    const TControl* right = nullptr;
    for (int j = 0; j < box->ControlCount(); ++j) {
      const TControl* other = box->Controls(j);
      if (other->Left() > label->Left() && rowsMeet(label, other) && (!right || other->Left() < right->Left()))
        right = other;
    }
    if (right) {
      EXPECT_LE(label->Left() + label->Width(), right->Left()) << label->Caption();
    }
  }
  ReleaseDC(nullptr, dc);
  EXPECT_EQ(labels, 20);
}

// Every edit keeps at most what the configuration database's field keeps,
// so nothing typed is cut off when it is stored.
TEST_F(ParamsPage, NoEditTakesMoreThanItsDatabaseField) {
  TForm_Params* page = Form_Params;
  const std::pair<TFmEdit*, const char*> fields[] = {
      {page->Edit_Societe, "Societe"}, {page->Edit_Activite, "Activite"}, {page->Edit_Adresse, "Adresse"},
      {page->Edit_Tel, "Tel"},         {page->Edit_Fax, "Fax"},           {page->Edit_Email, "Email"},
      {page->Edit_URL, "URL"},         {page->Edit_CBank, "CBank"},       {page->Edit_RC, "RC"},
      {page->Edit_MF, "MF"},           {page->Edit_AI, "AI"},             {page->Edit_NIF, "NIF"},
      {page->Edit_NIS, "NIS"},
  };
  for (const auto& [edit, field] : fields) {
    const int size = DatabaseFieldSize("Societe", field);
    ASSERT_GT(size, 0) << field;
    EXPECT_EQ(edit->MaxLength(), size) << field;
    // The window enforces it on typing.
    EXPECT_EQ(int(SendMessageA(edit->Handle(), EM_GETLIMITTEXT, 0, 0)), size);
  }
}

// The fields follow their font (AutoSize): in Tahoma -12, or the face a
// prefix without font files gives for it (app_params_no_fonts runs this
// case in such a prefix), each is 22 high beside its label, and its window
// too, with the font's line inside.
// The capital's field keeps its set height, a pixel under the others'.
TEST_F(ParamsPage, FieldsBesideTheirLabelsAre22High) {
  TForm_Params* page = Form_Params;
  TBitmap measure;
  for (TFmEdit* edit : {page->Edit_Societe, page->Edit_Activite, page->Edit_Adresse, page->Edit_Tel, page->Edit_Fax,
                        page->Edit_Email, page->Edit_URL, page->Edit_CBank, page->Edit_RC, page->Edit_MF, page->Edit_AI,
                        page->Edit_NIF, page->Edit_NIS, static_cast<TFmEdit*>(page->Edit_CapitalS)}) {
    const bool capital = edit == page->Edit_CapitalS;
    const int height = capital ? 21 : 22;
    EXPECT_EQ(edit->AutoSize(), !capital) << edit->Hint();
    EXPECT_EQ(edit->Height(), height) << edit->Hint();
    RECT window{}, client{};
    GetWindowRect(edit->Handle(), &window);
    GetClientRect(edit->Handle(), &client);
    EXPECT_EQ(window.bottom - window.top, height) << edit->Hint();
    measure.Canvas()->Font()->Assign(edit->Font());
    EXPECT_LE(measure.Canvas()->TextHeight("Hg"), client.bottom) << edit->Hint();
  }
}

// The folder box with real input on the page: the full path while it has
// no focus, the desktop's tree in its drop-down, a folder chosen by keys
// and by a click on its name, Escape, a typed path that exists and one
// that does not. Each change of the text re-evaluates the Next rule.
namespace folder_box {

String SpecialPath(int csidl) {
  char path[MAX_PATH] = {};
  SHGetFolderPathA(nullptr, csidl, nullptr, 0, path);
  return path;
}

// <temp>\qe_folder_box\ with Alpha\ and Beta\.
String MakeFolders() {
  char temp[MAX_PATH] = {};
  GetTempPathA(MAX_PATH, temp);
  const String root = String(temp) + "qe_folder_box";
  for (const char* name : {"", "\\Alpha", "\\Beta"}) os::ForceDirectories(root + name);
  return root;
}

// The screen point in the middle of a node's label.
TPoint LabelCentre(TvxCustomShellComboBox* combo, TTreeNode* node) {
  const TRect r = node->DisplayRect(true);
  return combo->PopupTree()->InnerTreeView()->ClientToScreen(TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
}

// Types text key by key, Shift held for the characters that need it.
void TypeKeys(const String& text) {
  for (char c : text) {
    const SHORT scan = VkKeyScanA(c);
    const auto vk = uint16_t(scan & 0xFF);
    if (scan & 0x100)
      real_input::Keys({{VK_SHIFT, false}, {vk, false}, {vk, true}, {VK_SHIFT, true}});
    else
      real_input::Key(vk);
  }
  real_input::Pump();
}

TTreeNode* ChildNamed(TTreeNode* parent, const String& name) {
  for (TTreeNode* n = parent ? parent->GetFirstChild() : nullptr; n; n = n->GetNextSibling())
    if (n->Text() == name) return n;
  return nullptr;
}

}  // namespace folder_box

TEST_F(ParamsPage, TheFolderBoxChoosesInItsShellTree) {
  using namespace folder_box;
  using real_input::Key;
  using real_input::Pump;
  using real_input::PumpUntil;
  TForm_Params* page = Form_Params;
  TvxShellComboBox* combo = page->Combo_Path;
  int changes = 0;
  const TNotifyEvent rule = combo->Properties()->OnChange;
  combo->Properties()->OnChange = [&](TObject* sender) {
    ++changes;
    rule(sender);
  };
  const String root = MakeFolders();
  SetForegroundWindow(Form_Main->Handle());
  Pump();

  // Nothing chosen: the desktop, as a full path while unfocused, by its
  // name while focused; it is shown, not chosen, and Next stays off.
  page->Edit_Societe->SetText("ACME");
  page->Edit_Activite->SetText("Vente");
  page->Edit_Adresse->SetText("1 rue");
  page->Edit_Tel->SetText("123456789");
  EXPECT_EQ(combo->Text(), SpecialPath(CSIDL_DESKTOPDIRECTORY));
  EXPECT_NE(combo->ShellIconIndex(), -1);
  EXPECT_FALSE(Form_Main->Btn_Next->Enabled());
  combo->SetFocus();
  Pump();
  EXPECT_EQ(combo->Text().find('\\'), String::npos) << combo->Text();
  EXPECT_FALSE(Form_Main->Btn_Next->Enabled());
  // Emptied as the user does it, the text leaves Next off.
  real_input::SelectLine();
  Key(VK_DELETE);
  Pump();
  EXPECT_EQ(combo->Text(), "");
  EXPECT_FALSE(Form_Main->Btn_Next->Enabled());

  // A typed folder that exists is taken on Enter: its name while focused,
  // its path once the focus has left.
  TypeKeys(LowerCase(root));
  Key(VK_RETURN);
  Pump();
  EXPECT_EQ(combo->Text(), "qe_folder_box");
  EXPECT_EQ(VarToStr(combo->GetEditValue()), root);
  EXPECT_TRUE(Form_Main->Btn_Next->Enabled());

  // The drop-down: the tree from the desktop, at the chosen folder; Right
  // opens it, Down goes to Alpha, whose name shows; Enter takes it.
  Key(VK_F4);
  ASSERT_TRUE(PumpUntil([&] { return combo->PopupVisible(); }));
  TvxInnerShellTreeView* tree = combo->PopupTree()->InnerTreeView();
  EXPECT_EQ(vxPidlItemCount(combo->PopupTree()->Root()->Pidl()), 0) << "the tree starts at the desktop";
  ASSERT_TRUE(PumpUntil([&] { return tree->Selected() && tree->Selected()->Text() == "qe_folder_box"; }));
  changes = 0;
  Key(VK_RIGHT);
  Key(VK_DOWN);
  Pump();
  ASSERT_TRUE(PumpUntil([&] { return combo->Text() == "Alpha"; })) << combo->Text();
  Key(VK_RETURN);
  ASSERT_TRUE(PumpUntil([&] { return !combo->PopupVisible(); }));
  EXPECT_EQ(VarToStr(combo->GetEditValue()), root + "\\Alpha");
  EXPECT_GT(changes, 0);
  page->Edit_Societe->SetFocus();
  Pump();
  EXPECT_EQ(combo->Text(), root + "\\Alpha");

  // A click on Beta's name takes Beta.
  combo->SetFocus();
  Pump();
  Key(VK_F4);
  ASSERT_TRUE(PumpUntil([&] { return combo->PopupVisible() && tree->Selected() && tree->Selected()->Text() == "Alpha"; }));
  TTreeNode* beta = ChildNamed(tree->Selected()->Parent(), "Beta");
  ASSERT_NE(beta, nullptr);
  SendMessageA(tree->Handle(), TVM_ENSUREVISIBLE, 0, LPARAM(beta->ItemId()));
  Pump();
  real_input::MouseTo(LabelCentre(combo, beta), true);
  ASSERT_TRUE(PumpUntil([&] { return !combo->PopupVisible(); }));
  EXPECT_EQ(VarToStr(combo->GetEditValue()), root + "\\Beta");
  EXPECT_EQ(combo->Text(), "Beta");

  // Escape after browsing closes the drop-down: the folder browsed to
  // stays in the text, not taken; the value stays.
  Key(VK_F4);
  ASSERT_TRUE(PumpUntil([&] { return combo->PopupVisible() && tree->Selected() && tree->Selected()->Text() == "Beta"; }));
  Key(VK_UP);
  ASSERT_TRUE(PumpUntil([&] { return combo->Text() == "Alpha"; })) << combo->Text();
  Key(VK_ESCAPE);
  ASSERT_TRUE(PumpUntil([&] { return !combo->PopupVisible(); }));
  EXPECT_EQ(combo->Text(), "Alpha");
  EXPECT_EQ(VarToStr(combo->GetEditValue()), root + "\\Beta");

  // A typed folder that does not exist stays as typed, without icon.
  const String missing = root + "\\Gamma";
  real_input::SelectLine();
  TypeKeys(LowerCase(missing));
  page->Edit_Societe->SetFocus();
  Pump();
  EXPECT_EQ(combo->Text(), LowerCase(missing));
  EXPECT_EQ(VarToStr(combo->GetEditValue()), LowerCase(missing));
  EXPECT_EQ(combo->ShellIconIndex(), -1);
}

// A folder typed and taken with Return, then another path typed and given
// up with Escape: the folder the box held when the focus came in comes
// back, in the text and the value, and Installer stays enabled.
TEST_F(ParamsPage, EscapeInTheFolderBoxBringsBackTheFolderOnEntry) {
  using namespace folder_box;
  TForm_Params* page = Form_Params;
  TvxShellComboBox* combo = page->Combo_Path;
  const String root = MakeFolders();
  page->Edit_Societe->SetText("ACME");
  page->Edit_Activite->SetText("Vente");
  page->Edit_Adresse->SetText("1 rue");
  page->Edit_Tel->SetText("123456789");
  combo->SetText(root + "\\Beta");
  ASSERT_EQ(VarToStr(combo->GetEditValue()), root + "\\Beta");
  SetForegroundWindow(Form_Main->Handle());
  real_input::Pump();
  combo->SetFocus();
  real_input::Pump();
  real_input::SelectLine();
  TypeKeys(LowerCase(root + "\\Alpha"));
  real_input::Key(VK_RETURN);
  real_input::Pump();
  ASSERT_EQ(VarToStr(combo->GetEditValue()), root + "\\Alpha");
  ASSERT_TRUE(Form_Main->Btn_Next->Enabled());
  real_input::SelectLine();
  TypeKeys(LowerCase(root + "\\Zzz\\typed"));
  ASSERT_EQ(combo->Text(), LowerCase(root + "\\Zzz\\typed"));
  real_input::Key(VK_ESCAPE);
  real_input::Pump();
  EXPECT_EQ(VarToStr(combo->GetEditValue()), root + "\\Beta");
  EXPECT_EQ(combo->Text(), "Beta");
  EXPECT_TRUE(Form_Main->Btn_Next->Enabled());
}

// A typed path that names no folder, be it missing or a file, is kept and
// shown as typed, without icon, and no tip or other window tells of it.
TEST_F(ParamsPage, TheFolderBoxKeepsAPathThatNamesNoFolderAsTyped) {
  using namespace folder_box;
  TvxShellComboBox* combo = Form_Params->Combo_Path;
  const String root = MakeFolders();
  const String file = root + "\\notes.txt";
  if (FILE* f = std::fopen(file.c_str(), "wb")) std::fclose(f);
  SetForegroundWindow(Form_Main->Handle());
  real_input::Pump();
  combo->SetFocus();
  ASSERT_TRUE(real_input::PumpUntil([&] { return combo->Text().find('\\') == String::npos; })) << combo->Text();
  for (const String& path : {root + "\\Gamma", file}) {
    SCOPED_TRACE(path.c_str());
    real_input::SelectLine();
    TypeKeys(LowerCase(path));
    ASSERT_EQ(combo->Text(), LowerCase(path));
    real_input::Key(VK_RETURN);
    real_input::Pump();
    EXPECT_EQ(VarToStr(combo->GetEditValue()), LowerCase(path));
    EXPECT_EQ(combo->Text(), LowerCase(path));
    EXPECT_EQ(combo->ShellIconIndex(), -1);
    HWND tip = FindWindowA("THintWindow", nullptr);
    EXPECT_FALSE(tip && IsWindowVisible(tip)) << "a tip tells of the path";
  }
  DeleteFileA(file.c_str());
}

// The blocking splash sequence, run as the program runs it (about 9 s).
TEST(Splash, SequenceEndsAtOneHundredWithTheStartingLine) {
  // The sequence counts from the splash's fade-in, which the form's
  // making starts.
  const uint32_t start = GetTickCount();
  Form_Main = new TForm_Main(Application);
  TLuxSmoothSplashScreen* splash = Form_Main->Splash;
  EXPECT_TRUE(splash->Showing());
  // As the form sets them: divot hatching on both headings, the fill's
  // angle, the bar's two fonts, texts smoothed in greys (Wine's GDI+ draws
  // every smoothing in greys, so no picture tells them apart here).
  EXPECT_EQ(splash->TextRendering(), TLuxSmoothSplashScreenTextRenderingHint::tAntiAlias);
  EXPECT_EQ(splash->BasicProgramInfo()->ProgramName.HatchStyle, HatchStyleDivot);
  EXPECT_EQ(splash->BasicProgramInfo()->ProgramVersion.HatchStyle, HatchStyleDivot);
  EXPECT_EQ(splash->ProgressBar()->ProgressFill()->Angle(), 1);
  EXPECT_EQ(splash->ProgressBar()->Font()->Height(), -13);
  EXPECT_EQ(splash->ProgressBar()->ProgressFont()->Height(), -11);
  EXPECT_EQ(splash->ProgressBar()->ProgressFill()->Color(), RGBColor(0, 213, 128));
  EXPECT_EQ(splash->ProgressBar()->ProgressFill()->ColorTo(), RGBColor(1, 124, 150));
  // The bar's width, track and value text are its own defaults: the form
  // sets only the track's border.
  EXPECT_EQ(splash->ProgressBar()->Width(), 300);
  EXPECT_EQ(splash->ProgressBar()->BackGroundFill()->BorderColor(), clGray);
  EXPECT_FALSE(splash->ProgressBar()->ValueVisible());
  EXPECT_EQ(splash->ProgressBar()->Font()->Color(), clWindowText);
  std::vector<double> positions;
  splash->OnProgressPositionChanged = [&](TObject*, double position) { positions.push_back(position); };
  Form_Main->FormCreate(nullptr);
  EXPECT_GE(GetTickCount() - start, 9000u);
  EXPECT_EQ(splash->ProgressBar()->Position(), 100.0);
  // The status lines' steps, then every whole value from 51 to 100, each
  // heard twice: the window's bar takes the position, then the whole
  // appearance, which sets the position again.
  std::vector<double> expected;
  for (int step : {10, 20, 30, 40, 50}) expected.insert(expected.end(), {double(step), double(step)});
  for (int step = 51; step <= 100; ++step) expected.insert(expected.end(), {double(step), double(step)});
  EXPECT_EQ(positions, expected);
  EXPECT_EQ(splash->BasicProgramInfo()->ProgramVersion.Text(), "Application: Quillor Pro 5.8 B1");
  EXPECT_EQ(splash->BasicProgramInfo()->ProgramVersion.PosX, 290);
  const TListItemsRect& list = splash->ListItemsSettings()->Rect;
  EXPECT_EQ((std::vector<int>{list.Left, list.Top, list.Width, list.Height}), (std::vector<int>{150, 260, 500, 50}));
  ASSERT_EQ(splash->ListItems()->Count(), 1);
  EXPECT_EQ(splash->ListItems()->Items(0)->HTMLText(),
            "<FONT size=\"16\" color=\"#A45302\">D\xE9marrage de l'assistant...</FONT>");
  // Showing the main window closes the splash.
  Form_Main->Show();
  EXPECT_FALSE(splash->Showing());
  delete Form_Welcome;
  delete Form_Main;
  Form_Welcome = nullptr;
  Form_Main = nullptr;
}

TEST(Agreement, HoldsTheWholeLicenceText) {
  TForm_Contrat page(nullptr);
  EXPECT_EQ(page.Memo->Lines()->Count(), 207);
  EXPECT_EQ(page.Memo->Lines()->Get(0), "CONTRAT DE LICENCE D'UTILISATION DU LOGICIEL QUILLOR PRO");
  EXPECT_TRUE(page.Memo->Properties()->GetReadOnly());
  EXPECT_EQ(page.Memo->Properties()->ScrollBars(), ssVertical);
  EXPECT_EQ(page.Memo->Style()->GetFont()->Name(), "Tahoma");
  EXPECT_EQ(page.Memo->Style()->GetFont()->Height(), -13);
  EXPECT_EQ(page.Memo->Width(), 631);
  EXPECT_EQ(page.Memo->Height(), 402);
}

// The licence reads as a document: its lines are as wide as the memo lets
// them be, broken between words. Every line fits the memo's text
// rectangle, so the memo shows the 207 lines as they are; where the next
// line's first word would have fitted too with room to spare (the lines
// were laid for a text rectangle 12 pixels narrower than the memo's own),
// the line ends its paragraph (a full stop) or is a heading (short, or in
// capitals); and most lines nearly fill the width.
TEST(Agreement, EachLineFillsTheMemosWidth) {
  Form_Main = new TForm_Main(Application);
  Form_Main->Show();
  Form_Main->Btn_NextClick(nullptr);
  Application->ProcessMessages();
  TvxMemo* memo = Form_Contrat->Memo;
  HWND inner = memo->InnerControl()->Handle();
  RECT text{};
  SendMessageA(inner, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&text));
  const int width = text.right - text.left;
  EXPECT_EQ(SendMessageA(inner, EM_GETLINECOUNT, 0, 0), 207) << "the memo wraps lines " << width << " px wide";
  const HDC dc = GetDC(inner);
  const HGDIOBJ saved = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(inner, WM_GETFONT, 0, 0)));
  auto extent = [&](const String& s) {
    SIZE size{};
    GetTextExtentPoint32A(dc, s.c_str(), int(s.size()), &size);
    return int(size.cx);
  };
  int full = 0;
  const int count = memo->Lines()->Count();
  for (int i = 0; i < count; ++i) {
    const String line = memo->Lines()->Get(i);
    EXPECT_LE(extent(line), width) << "line " << i << " runs past the memo: " << line;
    full += extent(line) > width * 9 / 10;
    const String next = i + 1 < count ? memo->Lines()->Get(i + 1) : String();
    if (line.empty() || next.empty()) continue;
    const String word = next.substr(0, next.find(' '));
    if (extent(line + " " + word) > width - 20) continue;
    const bool heading = extent(line) < width * 2 / 3 ||
                         std::none_of(line.begin(), line.end(), [](char c) { return c >= 'a' && c <= 'z'; });
    EXPECT_TRUE(line.back() == '.' || heading) << "line " << i << " is broken short of the memo's width: " << line;
  }
  EXPECT_GT(full, count / 2) << "of " << count << " lines, " << full << " fill the memo's width (" << width << " px)";
  SelectObject(dc, saved);
  ReleaseDC(inner, dc);
  FreeWizardForms();
}

// On the wizard's page the text is the memo's value, the container's own
// scroll bar stands over the native one and follows it.
TEST(Agreement, ShowsTheTextWithTheMemosScrollBar) {
  Form_Main = new TForm_Main(Application);
  Form_Main->Show();
  Form_Main->Btn_NextClick(nullptr);
  TvxMemo* memo = Form_Contrat->Memo;
  Application->ProcessMessages();
  EXPECT_EQ(VarToStr(memo->GetEditValue()), memo->Lines()->Text());
  ASSERT_TRUE(memo->VScrollBar());
  EXPECT_TRUE(memo->VScrollBar()->IsShown());
  HWND inner = memo->InnerControl()->Handle();
  SendMessageA(inner, WM_VSCROLL, SB_PAGEDOWN, 0);
  Application->ProcessMessages();
  EXPECT_GT(SendMessageA(inner, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
  EXPECT_EQ(memo->VScrollBar()->Position(), GetScrollPos(inner, SB_VERT));
  FreeWizardForms();
}

}  // namespace

