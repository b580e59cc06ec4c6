#include "app/Params.h"

#include <algorithm>

#include "app/Install.h"
#include "app/Shortcuts.h"
#include "archive/ZipArchiver.h"
#include "editors/vxEditUtils.h"
#include "platform/DateTime.h"
#include "platform/OsFiles.h"
#include "tabledb/TomeDBTable.h"

TForm_Params* Form_Params = nullptr;

namespace {

// Sizes of the configuration database's "Societe" text fields that the
// edits are stored in: an edit never takes more than its field keeps.
constexpr int kSocieteSize = 40;
constexpr int kActiviteSize = 100;
constexpr int kAdresseSize = 80;
constexpr int kTelSize = 30;
constexpr int kFaxSize = 30;
constexpr int kEmailSize = 60;
constexpr int kURLSize = 40;
constexpr int kCBankSize = 50;
constexpr int kRCSize = 20;
constexpr int kMFSize = 15;
constexpr int kAISize = 11;
constexpr int kNIFSize = 15;
constexpr int kNISSize = 15;

// Posted to the page once it shows, to put the focus in its first field:
// OnShow comes before the embedded page is visible, when no field of it can
// take the focus yet.
constexpr UINT WM_FOCUSFIRSTFIELD = WM_APP + 1;

// The page is painted in the skin's dark form colour, not the white its
// texts were first chosen for: the labels' grey (60,60,60) and the
// instructions' navy (26,66,132) read only 1.3:1 and 1.5:1 on it. Each
// takes the nearest colour that reads 2:1 there, its own hue and
// saturation a little lighter; the reds read on it as they are.
constexpr TColor kLabelColor = RGBColor(89, 89, 89);
constexpr TColor kInstructionColor = RGBColor(55, 86, 155);
constexpr TColor kPhoneRuleColor = RGBColor(234, 0, 0);
constexpr TColor kMandatoryMarkColor = RGBColor(185, 0, 0);
constexpr TColor kFrameColor = RGBColor(132, 193, 255);

// The folder box refuses a pasted text its code page lacks, as the fields
// do; its message is the editors' own, said here in the page's language.
const char kPasteRefusalText[] =
    "Attention, le texte du presse-papiers contient des caractères que ce champ ne peut pas recevoir (%s). Rien "
    "n'a été collé. Veuillez SVP choisir un chemin écrit en caractères latins.";

// The instructions, a line each, with an empty line after the first.
const char kInstructions[] =
    "Veuillez SVP faire suivre les étapes nécessaires pour une installation complète.\r"
    "\r"
    "1- Remplir les champs par les informations correctes. (  ) => Champ obligatoire\r"
    "2- Choisir le chemin d'installation (Exp : \"D:\").\r"
    "3- Cliquer sur [Installer] puis choisir [Oui] pour terminer l'installation.";

}  // namespace

TForm_Params::TForm_Params(TComponent* owner) : TPageForm(owner, "Paramètres", 632, 402) {
  FmGroupBox2 = Make<TFmGroupBox>(this, 3, -1, 626, 399);
  FmGroupBox2->SetName("FmGroupBox2");
  FmGroupBox2->SetTransparent(true);
  MakeLabels();

  FmSeparator1 = Make<TFmSeparator>(FmGroupBox2, 67, 144, 483, 2);
  FmSeparator2 = Make<TFmSeparator>(FmGroupBox2, 67, 348, 483, 2);
  for (TFmSeparator* separator : {FmSeparator1, FmSeparator2}) {
    separator->SetShowGradient(true);
    separator->SetColor(clBtnFace);
  }

  PBar = Make<TFmProgressBar>(FmGroupBox2, 65, 375, 489, 17);
  PBar->SetBarStyle(bsGradient);
  PBar->SetBorderOuter(fsFlatRounded);
  PBar->SetBorderWidth(0);
  PBar->SetInteriorOffset(0);
  PBar->SetPercent(0);
  PBar->SetPartsComplete(0);
  PBar->SetTotalParts(0);

  MakeFields();
  FitLabels();
  const std::pair<TComponent*, const char*> names[] = {
      {FmSeparator1, "FmSeparator1"}, {FmSeparator2, "FmSeparator2"}, {PBar, "PBar"},
      {Edit_Societe, "Edit_Societe"}, {Edit_Activite, "Edit_Activite"}, {Edit_Adresse, "Edit_Adresse"},
      {Edit_Tel, "Edit_Tel"},         {Edit_Fax, "Edit_Fax"},           {Edit_Email, "Edit_Email"},
      {Edit_URL, "Edit_URL"},         {Edit_CBank, "Edit_CBank"},       {Edit_RC, "Edit_RC"},
      {Edit_MF, "Edit_MF"},           {Edit_AI, "Edit_AI"},             {Edit_NIF, "Edit_NIF"},
      {Edit_NIS, "Edit_NIS"},         {Edit_CapitalS, "Edit_CapitalS"}, {Combo_Path, "Combo_Path"}};
  for (const auto& [component, name] : names) component->SetName(name);

  Btn_Install = Make<TvxButton>(FmGroupBox2, 568, 368, 49, 25);
  Btn_Install->SetName("Btn_Install");
  Btn_Install->SetCaption("Installer");
  Btn_Install->SetTabOrder(15);
  Btn_Install->SetVisible(false);
  Btn_Install->OnClick = [this](TObject* s) { Btn_InstallClick(s); };

  Archiver = new TZipArchiver(this);
  Archiver->SetName("Archiver");
  Archiver->SetExtractCorruptedFiles(false);
  Archiver->SetCompressionLevel(TZACompressionLevel::clFastest);
  Archiver->SetCompressionMode(1);
  Archiver->SetCurrentVersion("2.64 ");
  Archiver->SetSpanningMode(smNone);
  Archiver->SpanningOptions().SetAdvancedNaming(true);
  Archiver->SpanningOptions().SetVolumeSize(vsAutoDetect);
  Archiver->Options().SetFlushBuffers(true);
  Archiver->Options().SetOEMFileNames(true);
  Archiver->SetInMemory(false);
  Archiver->SetZip64Mode(zmDisabled);

  Config_tbl = new TTomeTable(this);
  Config_tbl->SetName("Config_tbl");
  Config_tbl->SetDatabaseName(install::kConfigDatabaseName);
  Config_tbl->SetSessionName("Default");
  Config_tbl->SetTableName("Config");
  Config_tbl->BeforeOpen = [this](TDataSet* d) { Config_tblBeforeOpen(d); };
  Societe_tbl = new TTomeTable(this);
  Societe_tbl->SetName("Societe_tbl");
  Societe_tbl->SetSessionName("Default");
  Societe_tbl->SetTableName("Societe");
  Societe_tbl->BeforeOpen = [this](TDataSet* d) { Societe_tblBeforeOpen(d); };

  OnShow = [this](TObject* s) { FormShow(s); };
}

void TForm_Params::MakeLabels() {
  auto label = [this](const char* name, int left, int top, int width, int height, const char* caption) {
    auto* l = Make<TFmLabel>(FmGroupBox2, left, top, width, height);
    l->SetName(name);
    l->SetAutoSize(false);
    l->SetTransparent(true);
    AssignFont(l->Font(), "MS Sans Serif", -12, fsBold, kLabelColor);
    l->SetCaption(caption);
    return l;
  };
  FmLabel1 = label("FmLabel1", 8, 8, 569, 112, kInstructions);
  FmLabel1->SetWordWrap(true);
  AssignFont(FmLabel1->Font(), "Tahoma", -12, fsBold, kInstructionColor);
  FmLabel7 = label("FmLabel7", 8, 124, 605, 14,
                   "Le numéro de téléphone doit contenir au minimum 9 chiffres, sinon l'installation sera "
                   "interrompue.");
  FmLabel7->SetWordWrap(true);
  AssignFont(FmLabel7->Font(), "Tahoma", -12, fsBold, kPhoneRuleColor);
  FmLabel7->SetBlinkColor(RGBColor(55, 155, 255));
  FmLabel7->SetBlinking(true);

  oneLineLabels_ = {label("FmLabel3", 66, 153, 44, 13, "Société"),
                    label("FmLabel4", 66, 177, 44, 13, "Activité"),
                    label("FmLabel5", 66, 201, 46, 13, "Adresse"),
                    label("FmLabel6", 66, 225, 23, 13, "Tél."),
                    label("FmLabel8", 66, 250, 21, 13, "Fax"),
                    label("FmLabel12", 66, 274, 36, 13, "E-Mail"),
                    label("FmLabel13", 66, 298, 53, 13, "Site Web"),
                    label("FmLabel21", 319, 181, 63, 13, "C.Bancaire"),
                    label("FmLabel22", 319, 205, 72, 13, "R.Commerce"),
                    label("FmLabel23", 319, 229, 63, 13, "Mat. Fiscal"),
                    label("FmLabel24", 319, 253, 74, 13, "Articel Impos"),
                    label("FmLabel25", 319, 277, 21, 13, "NIF"),
                    label("FmLabel26", 319, 301, 22, 13, "NIS"),
                    label("FmLabel27", 319, 326, 70, 13, "Capital Soc."),
                    label("FmLabel28", 66, 356, 129, 13, "Chemin d'installation : ")};
  auto mark = [&label](const char* name, int left, int top) {
    TFmLabel* m = label(name, left, top, 7, 16, "*");
    AssignFont(m->Font(), "MS Sans Serif", -15, fsBold, kMandatoryMarkColor);
    return m;
  };
  // The marks of the mandatory fields, then the instructions' own, inside
  // their brackets.
  const struct {
    const char* Name;
    int Left, Top;
  } marks[] = {{"FmLabel29", 114, 153}, {"FmLabel30", 115, 177}, {"FmLabel2", 115, 201},
               {"FmLabel33", 115, 225}, {"FmLabel32", 341, 38}};
  for (const auto& m : marks) mark(m.Name, m.Left, m.Top);
}

namespace {

SIZE TextExtent(TFont* font, const String& text) {
  const HDC dc = GetDC(nullptr);
  const HGDIOBJ saved = SelectObject(dc, font->Handle());
  SIZE size{};
  GetTextExtentPoint32A(dc, text.c_str(), int(text.size()), &size);
  SelectObject(dc, saved);
  ReleaseDC(nullptr, dc);
  return size;
}

}  // namespace

// The labels' widths suit the face the page was drawn with; the system may
// give another, wider one (with no font files, its default face), which
// would cut a label's text at its right edge. Only such a label's face is
// made smaller, until its text fits the label.
void TForm_Params::FitLabels() {
  for (TFmLabel* label : oneLineLabels_)
    while (TextExtent(label->Font(), label->Caption()).cx > label->Width() && label->Font()->Height() < -8)
      label->Font()->SetHeight(label->Font()->Height() + 1);
}

TFmEdit* TForm_Params::MakeEdit(TFmEdit* edit, int left, int top, int width, int maxLength, int tabOrder,
                                const char* hint) {
  // Settled before the edit has a parent, and so a window: a frame setting
  // on a window makes it again.
  AssignFont(edit->Font(), "Tahoma", -12, 0);
  edit->SetFrameColor(kFrameColor);
  edit->SetFrameHotColor(kFrameColor);
  edit->SetFrameHotTrack(true);
  edit->SetFrameHotStyle(fsFlat);
  edit->SetFrameVisible(true);
  edit->SetCtl3D(true);
  edit->SetTabOnEnter(true);
  edit->SetMaxLength(maxLength);
  edit->SetHint(hint);
  edit->SetShowHint(true);
  edit->SetBounds(left, top, width, 22);
  edit->SetParent(FmGroupBox2);
  edit->SetTabOrder(tabOrder);
  return edit;
}

void TForm_Params::MakeFields() {
  auto edit = [this](int left, int top, int width, int maxLength, int tabOrder, const char* hint) {
    return MakeEdit(new TFmEdit(this), left, top, width, maxLength, tabOrder, hint);
  };
  Edit_Societe = edit(126, 150, 430, kSocieteSize, 0, "Dénomination : Raison sociale ou Nom du propriétaire");
  Edit_Activite = edit(126, 174, 180, kActiviteSize, 1, "Activité : L'activité commerciale");
  Edit_Adresse = edit(126, 198, 180, kAdresseSize, 2, "Adresse : Adresse de l'activité");
  Edit_Tel = edit(126, 222, 180, kTelSize, 3, "Numéro de Téléphone");
  Edit_Fax = edit(126, 247, 180, kFaxSize, 4, "Numéro de Fax");
  Edit_Email = edit(126, 271, 180, kEmailSize, 5, "Votre E-Mail professionnel (Facultatif)");
  Edit_URL = edit(126, 296, 180, kURLSize, 6, "Adresse de votre Site Web (Facultatif)");
  Edit_CBank = edit(396, 178, 160, kCBankSize, 7, "Votre Compte Bancaire : Numéro & Banque (Facultatif)");
  Edit_RC = edit(396, 202, 160, kRCSize, 8, "Le numéro de votre Registre de Commerce");
  Edit_MF = edit(396, 226, 160, kMFSize, 9, "Le numéro de votre Matricule Fiscal");
  Edit_AI = edit(396, 250, 160, kAISize, 10, "Le numéro de votre Article d'Imposition");
  Edit_NIF = edit(396, 274, 160, kNIFSize, 11, "Le numéro de votre Identité Fiscale");
  Edit_NIS = edit(396, 298, 160, kNISSize, 12, "NIS");

  Edit_CapitalS = new TFmNumericEdit(this);
  MakeEdit(Edit_CapitalS, 396, 323, 160, 0, 13, "Votre Capital Social");
  // The capital's field is a pixel lower than its neighbours, as the page
  // was drawn: its height is set, not the one its font would give.
  Edit_CapitalS->SetAutoSize(false);
  Edit_CapitalS->SetHeight(21);
  Edit_CapitalS->SetDisplayFormat(",0;(,0)");
  Edit_CapitalS->SetFrameColor(clGradientActiveCaption);
  Edit_CapitalS->SetFrameHotColor(clActiveCaption);
  Edit_CapitalS->SetIntegersOnly(true);

  for (TFmEdit* mandatory : {Edit_Societe, Edit_Activite, Edit_Adresse, Edit_Tel}) mandatory->SetColor(kEmptyFieldColor);
  Edit_Societe->OnChange = [this](TObject* s) { Edit_SocieteChange(s); };
  Edit_Activite->OnChange = [this](TObject* s) { Edit_ActiviteChange(s); };
  Edit_Adresse->OnChange = [this](TObject* s) { Edit_AdresseChange(s); };
  Edit_Tel->OnChange = [this](TObject* s) { Edit_TelChange(s); };

  Combo_Path = Make<TvxShellComboBox>(FmGroupBox2, 199, 352, 356, 22);
  Combo_Path->Properties()->Root()->SetCustomPath(u"D:");
  Combo_Path->Properties()->SetShowFullPath(sfpNotFocused);
  Combo_Path->Properties()->SetDropDownWidth(356);
  AssignFont(Combo_Path->Style()->GetFont(), "Tahoma", -12, 0);
  Combo_Path->SetHint("Recommander de choisir la PARTITION dont vous voulez installer votre application");
  Combo_Path->SetShowHint(true);
  Combo_Path->SetTabOrder(14);
  Combo_Path->Properties()->OnChange = [this](TObject* s) { Combo_PathPropertiesChange(s); };
  svxPasteCharsOutsideAnsi.Text = kPasteRefusalText;
  svxCharOutsideAnsiNamed.Text = "%s";  // the kinds are English words
}

void TForm_Params::FormShow(TObject*) { PostMessageA(Handle(), WM_FOCUSFIRSTFIELD, 0, 0); }

void TForm_Params::Dispatch(TMessage& m) {
  static const TMessageEntry<TForm_Params> table[] = {
      {WM_FOCUSFIRSTFIELD, TBaseCall::Instead, &TForm_Params::WMFocusFirstField},
  };
  DispatchMessageTable<TPageForm>(this, table, m);
}

void TForm_Params::WMFocusFirstField(TMessage&) {
  if (Edit_Societe->CanFocus()) Edit_Societe->SetFocus();
}

bool FieldFilled(const String& text) { return !text.empty(); }

bool PhoneFilled(const String& text) { return text.size() >= size_t(kMinPhoneLength); }

// The folder box shows a folder before one is chosen (its root, the
// desktop, by its path or, focused, by its name; the value that names the
// root is the empty text): its text counts once a folder is picked, the
// box holding a value, or once it is not the root's, a path typed.
bool TForm_Params::PathChosen() {
  const String text = Combo_Path->Text();
  if (!FieldFilled(text)) return false;
  const Variant value = Combo_Path->GetEditValue();
  if (!VarIsNull(value) && !VarIsEmpty(value)) return true;
  for (const bool focused : {false, true}) {
    String shown;
    int icon = -1, overlay = 0;
    Combo_Path->Properties()->GetValueDisplayInfo(Variant(String()), focused, shown, icon, overlay);
    if (text == shown) return false;
  }
  return true;
}

bool TForm_Params::NextRuleHolds() {
  return FieldFilled(Edit_Societe->Text()) && FieldFilled(Edit_Activite->Text()) && PathChosen() &&
         FieldFilled(Edit_Tel->Text()) && FieldFilled(Edit_Adresse->Text()) && PhoneFilled(Edit_Tel->Text());
}

void TForm_Params::ApplyNextRule() {
  if (Host()) Host()->SetNextEnabled(NextRuleHolds());
}

void TForm_Params::ColourField(TFmEdit* edit, bool filled) {
  edit->SetColor(filled ? kFilledFieldColor : kEmptyFieldColor);
}

void TForm_Params::Edit_SocieteChange(TObject*) {
  ApplyNextRule();
  ColourField(Edit_Societe, FieldFilled(Edit_Societe->Text()));
}

void TForm_Params::Edit_ActiviteChange(TObject*) {
  ApplyNextRule();
  ColourField(Edit_Activite, FieldFilled(Edit_Activite->Text()));
}

void TForm_Params::Edit_AdresseChange(TObject*) {
  ApplyNextRule();
  ColourField(Edit_Adresse, FieldFilled(Edit_Adresse->Text()));
}

void TForm_Params::Edit_TelChange(TObject*) {
  ApplyNextRule();
  ColourField(Edit_Tel, PhoneFilled(Edit_Tel->Text()));
}

void TForm_Params::Combo_PathPropertiesChange(TObject*) { ApplyNextRule(); }

// --- Installation ----------------------------------------------------------------------

namespace {

const char kConfirmCaption[] = "Confirmation de l'installation";
const char kNoFolderText[] =
    "Attention, le chemin d'installation choisis n'existe pas. Veuillez SVP faire choisir un chemin existant ?";
const char kConfirmText[] = "Etes vous sur de vouloir installer l'application utilisant ces informations ?";
const char kOverwriteText[] =
    "Attention, Une installation de cette application a été détectée dans le chemin choisi. Voulez vous écraser "
    "cette installation et la remplacer par cette version ? (N.B: Vous risquez de perdre vos anciennes données.)";

String PackageFileName() { return os::GetCurrentDir() + "\\" + install::kPackageName; }

}  // namespace

void TForm_Params::Config_tblBeforeOpen(TDataSet*) {
  Config_tbl->SetDatabasePassword(install::kConfigDatabasePassword);
}

void TForm_Params::Societe_tblBeforeOpen(TDataSet*) {
  Societe_tbl->SetDatabasePassword(install::kConfigDatabasePassword);
}

void TForm_Params::ShowProgress(int percent) { PBar->SetPercent(uint16_t(percent)); }

// The checks and questions before anything is written; false when the run
// stops there and the page stays as it was.
bool TForm_Params::ConfirmInstallation(const install::ProductPaths& paths) {
  if (!os::DirectoryExists(Combo_Path->Text())) {
    Application->MessageBox(kNoFolderText, install::kInstallErrorCaption, MB_OK | MB_ICONERROR);
    return false;
  }
  if (Application->MessageBox(kConfirmText, kConfirmCaption, MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK)
    return false;
  if (install::InstallationExists(paths.Product) &&
      Application->MessageBox(kOverwriteText, kConfirmCaption, MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK)
    return false;
  if (!os::FileExists(install::kPackageName)) {
    Application->MessageBox(install::kNoPackageText, install::kInstallErrorCaption, MB_OK | MB_ICONERROR);
    return false;
  }
  return true;
}

void TForm_Params::Btn_InstallClick(TObject*) {
  const install::ProductPaths paths = install::PathsFor(Combo_Path->Text());
  if (!ConfirmInstallation(paths)) return;

  // No way back from here: only Quit remains. A failure from now on is
  // told by the application's handler, and what the run did stays.
  if (Host()) Host()->InstallationStarted();
  ShowProgress(10);
  os::ForceDirectories(paths.Product);
  // The user's data is copied aside before the package's empty file
  // replaces it.
  install::KeepUserData(paths.Product, Now());
  ShowProgress(20);
  ExtractPackage(Combo_Path->Text());
  install::MakeYearlyFile(paths.Product, CurrentYear());
  ShowProgress(40);
  install::CreateShortcuts(paths.Product);
  ShowProgress(60);
  WriteConfigurationRows(paths.Product, paths.Stored);
  install::WriteRegistryValues(paths.Stored);
  ShowProgress(90);
  ShowProgress(100);
  ShowEndPage();
}

// The archiver asks its own questions (a password that does not open an
// entry, an entry that cannot be extracted): an entry whose password box is
// cancelled is left out, and an aborted one stops the extraction with an
// exception.
void TForm_Params::ExtractPackage(const String& chosenFolder) {
  Archiver->SetFileName(PackageFileName());
  ShowProgress(23);
  Archiver->SetPassword(install::kPackagePassword);
  ShowProgress(26);
  Archiver->OpenArchiveFile();
  ShowProgress(29);
  Archiver->SetBaseDir(chosenFolder + "\\MERVALDO\\Quillor_Pro\\");
  ShowProgress(32);
  Archiver->ExtractFilesByMask("*.*", install::kPackageSearchAttr, "");
  ShowProgress(33);
  Archiver->CloseArchiveFile();
  ShowProgress(36);
}

void TForm_Params::WriteConfigurationRows(const String& productFolder, const String& storedPath) {
  const String database = productFolder + "\\" + install::kConfigDatabaseName;
  Config_tbl->SetDatabaseName(database);
  Societe_tbl->SetDatabaseName(database);
  Config_tbl->SetTableName("Config");
  Societe_tbl->SetTableName("Societe");
  Config_tbl->Open();
  Societe_tbl->Open();
  Config_tbl->Edit();
  Societe_tbl->Edit();

  const TDateTime now = Now();
  Config_tbl->FieldByName("DDMP")->SetAsString("120");
  Config_tbl->FieldByName("Exercice")->SetAsString(IntToStr(CurrentYear()));
  Config_tbl->FieldByName("App_Path")->SetAsString(storedPath);
  Config_tbl->FieldByName("Prn_PdfPath")->SetAsString(storedPath + "\\" + install::kExportFolder);
  Config_tbl->FieldByName("Save_Path")->SetAsString(storedPath + "\\" + install::kBackUpFolder);
  Config_tbl->FieldByName("Install_Date")->SetAsDateTime(Date());
  Config_tbl->FieldByName("Install_Time")->SetAsDateTime(now);
  ShowProgress(65);

  const std::pair<const char*, TFmEdit*> texts[] = {
      {"Societe", Edit_Societe}, {"Activite", Edit_Activite}, {"Adresse", Edit_Adresse}, {"Tel", Edit_Tel},
      {"Fax", Edit_Fax},         {"Email", Edit_Email},       {"URL", Edit_URL},         {"CBank", Edit_CBank},
      {"RC", Edit_RC},           {"MF", Edit_MF},             {"AI", Edit_AI},           {"NIF", Edit_NIF},
      {"NIS", Edit_NIS}};
  for (const auto& [field, edit] : texts) Societe_tbl->FieldByName(field)->SetAsString(edit->Text());
  // The capital as the field holds it: the number entered, which the text
  // shown, with its grouping and brackets, does not convert back to.
  TField* capital = Societe_tbl->FieldByName("CapitalS");
  double value = 0;
  if (Edit_CapitalS->ReadValue(value))
    capital->SetAsFloat(value);
  else
    capital->SetAsString(Edit_CapitalS->Text());
  ShowProgress(70);

  Config_tbl->Post();
  Societe_tbl->Post();
  Config_tbl->Close();
  Societe_tbl->Close();
  ShowProgress(80);
}

void TForm_Params::ShowEndPage() {
  if (Host()) Host()->InstallationFinished();
}
