#include "app/Unit_Main.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "app/Contrat.h"
#include "app/Finish.h"
#include "app/Fonts.h"
#include "app/Install.h"
#include "app/Params.h"
#include "app/Pictures.h"
#include "app/SplashSchedule.h"
#include "app/StartTimeline.h"
#include "app/Welcome.h"
#include "platform/OsFiles.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ModalLoop.h"
#include "smooth/LuxSmoothSplashProbe.h"

TForm_Main* Form_Main = nullptr;

namespace {

const char kCaption[] = "Software MERVALDO Installer v  3.7";
const char kNotAcceptedText[] =
    "Attention, vous n'avez pas accepté le contrat d'utilisation de cet application. Installation impossible.";
const char kQuitQuestion[] = "Etes vous sur de vouloir quitter l'assistant d'installation ?";

template <typename T>
T* Make(TForm_Main* form, TWinControl* parent, int left, int top, int width, int height) {
  T* control = new T(form);
  control->SetBounds(left, top, width, height);
  control->SetParent(parent);
  return control;
}

TvxButton* MakeWizardButton(TForm_Main* form, int left, const char* caption, const char* hint, const char* glyph,
                            int tabOrder) {
  TvxButton* button = Make<TvxButton>(form, form, left, 410, 97, 28);
  button->SetCaption(caption);
  button->SetHint(hint);
  button->SetShowHint(true);
  AssignFont(button->Font(), "Tahoma", -13, fsBold);
  pictures::LoadGlyph(button->Glyph(), glyph);
  button->SetTabOrder(tabOrder);
  return button;
}

// The test switch of the splash: the environment variable
// QE_SETUP_SPLASH_WAITS, a percentage from 0 to 100, shortens every wait of
// the splash sequence to that share; lines, pictures and progress stay as
// they are. Unset (or not a number) the waits are whole. The end-to-end
// tests pay the whole sequence once per run and start short otherwise.
uint32_t SplashWaitPercent() {
  char text[8] = {};
  const DWORD n = GetEnvironmentVariableA("QE_SETUP_SPLASH_WAITS", text, sizeof text);
  int32_t value = 100;
  if (n == 0 || n >= sizeof text || !TryStrToInt(text, value) || value < 0 || value > 100) return 100u;
  return uint32_t(value);
}

// The test switch of the skin: QE_SETUP_SKIN=0 leaves the skin controller
// inactive for the forms, which keep the system's frame and background,
// as if the program had none; the controls keep the skin's look. The
// start-up benchmark repaints the pages both ways.
bool SkinnedForms() {
  char text[4] = {};
  const DWORD n = GetEnvironmentVariableA("QE_SETUP_SKIN", text, sizeof text);
  return !(n == 1 && text[0] == '0');
}

// Halves go to the even neighbour, as the platform's Round does.
int RoundHalfEven(double value) { return int(std::nearbyint(value)); }

}  // namespace

TForm_Main::TForm_Main(TComponent* owner) : TForm(owner) {
  timeline::Mark("main form: constructor");
  SetBorderStyle(bsDialog);
  SetCaption(kCaption);
  SetColor(clBtnFace);
  AssignFont(Font(), "MS Sans Serif", -11, 0);
  SetClientSize(784, 442);
  OnCreate = [this](TObject* s) { FormCreate(s); };
  OnShow = [this](TObject* s) { FormShow(s); };
  OnCloseQuery = [this](TObject* s, bool& canClose) { FormCloseQuery(s, canClose); };

  // The splash shows as it is loaded, and hooks OnShow, set above. Its
  // pictures go into the container before the first line that shows them.
  GDIPPictureContainer1 = new TGDIPPictureContainer(this);
  GDIPPictureContainer1->SetName("GDIPPictureContainer1");
  CreateSplash();
  timeline::Mark("splash: created");
  Splash->Loaded();
  timeline::Mark("splash: shown, faded in");

  Image1 = Make<TImage>(this, this, 0, 0, 153, 401);
  pictures::Load(Image1->Picture()->Bitmap(), pictures::kSideBand);
  Img1 = Make<TImage>(this, this, 8, 408, 16, 16);
  Img1->SetVisible(false);
  pictures::LoadGlyph(Img1->Picture()->Bitmap(), pictures::kGlyphNext);
  Img2 = Make<TImage>(this, this, 32, 408, 16, 16);
  Img2->SetVisible(false);
  pictures::LoadGlyph(Img2->Picture()->Bitmap(), pictures::kGlyphInstall);

  Panel_Work_Area = Make<TFmPanel>(this, this, 152, 0, 633, 401);
  Panel_Work_Area->SetBorderSides(0);

  Btn_Next = MakeWizardButton(this, 544, "&Suivant", "Etape suivante", pictures::kGlyphNext, 0);
  Btn_Next->SetLayout(blGlyphRight);
  Btn_Previous = MakeWizardButton(this, 440, "&Précédent", "Etape précédente", pictures::kGlyphPrevious, 1);
  Btn_Previous->SetEnabled(false);
  Btn_Quit = MakeWizardButton(this, 678, "&Quitter", "Quitter l'assistant d'installation", pictures::kGlyphQuit, 2);
  Panel_Work_Area->SetTabOrder(3);

  CB_Accept = Make<TvxCheckBox>(this, this, 192, 416, 225, 17);
  CB_Accept->SetCaption("J'aacept le contrat d'utilisation");
  AssignFont(CB_Accept->Style()->GetFont(), "Tahoma", -13, fsBold);
  CB_Accept->SetTransparent(true);
  CB_Accept->SetTabOrder(4);

  const std::pair<TComponent*, const char*> names[] = {
      {Image1, "Image1"},   {Img1, "Img1"},         {Img2, "Img2"},          {Panel_Work_Area, "Panel_Work_Area"},
      {Btn_Next, "Btn_Next"}, {Btn_Previous, "Btn_Previous"}, {Btn_Quit, "Btn_Quit"}, {CB_Accept, "CB_Accept"}};
  for (const auto& [component, name] : names) component->SetName(name);

  timeline::Mark("main form: controls made");
  vdSkinController1 = new TvdSkinController(this);
  vdSkinController1->SetName("vdSkinController1");
  if (!SkinnedForms())
    vdSkinController1->OnSkinForm = [](TObject*, TCustomForm*, String&, bool& useSkin) { useSkin = false; };
  vdSkinController1->SetSkinName("Black");

  timeline::Mark("main form: skin controller");
  for (const char* name : pictures::kStatusNames) {
    TPictureItem* item = GDIPPictureContainer1->Items()->Add();
    item->SetName(name);
    pictures::Load(item->Picture(), "STATUS_" + UpperCase(name));
  }

  FmBalloonHints1 = new TFmBalloonHints(this);
  FmBalloonHints1->SetName("FmBalloonHints1");
  FmBalloonHints1->Bitmaps()->SetTransparentColor(clOlive);
  FmBalloonHints1->SetCenterThreshold(0);
  FmBalloonHints1->SetFrameColor(cl3DDkShadow);
  AssignFont(FmBalloonHints1->Font(), "Tahoma", -11, 0, clInfoText);

  Btn_Next->OnClick = [this](TObject* s) { Btn_NextClick(s); };
  Btn_Previous->OnClick = [this](TObject* s) { Btn_PreviousClick(s); };
  Btn_Quit->OnClick = [this](TObject* s) { Btn_QuitClick(s); };
  timeline::Mark("main form: pictures, hints");
}

// The splash's look: its texts, background, progress bar and status list.
void TForm_Main::DressSplash(TLuxSmoothSplashScreen* splash) {
  TSplashHeadingText& name = splash->BasicProgramInfo()->ProgramName;
  name.SetText("Software MERVALDO Installer 3.7");
  AssignFont(name.Font(), "Tahoma", -24, fsBold);
  name.Location = ilCustom;
  name.PosX = 20;
  name.PosY = 10;
  name.ColorStart = RGBColor(133, 201, 241);
  name.ColorEnd = RGBColor(251, 254, 255);
  name.HatchStyle = HatchStyleDivot;
  TSplashHeadingText& version = splash->BasicProgramInfo()->ProgramVersion;
  version.SetText("Quillor Pro 5.8 B1");
  AssignFont(version.Font(), "Tahoma", -16, fsBold);
  version.Location = ilCustom;
  version.PosX = 418;
  version.PosY = 80;
  version.ColorStart = clYellow;
  version.ColorEnd = RGBColor(232, 244, 244);
  version.HatchStyle = HatchStyleDivot;
  // The texts above are the form's own: the version resource is not read.
  splash->BasicProgramInfo()->AutoLoad = false;

  TGDIPFill* fill = splash->Fill();
  pictures::Load(fill->Picture(), pictures::kSplash);
  fill->SetColor(clNone);
  fill->SetBorderColor(clNone);
  fill->SetOpacity(249);

  TGDIPSplashProgress* bar = splash->ProgressBar();
  bar->SetVisible(true);
  bar->SetLeft(140);
  bar->SetTop(300);
  bar->SetHeight(20);
  bar->BackGroundFill()->SetBorderColor(clGray);
  bar->ProgressFill()->SetColor(RGBColor(0, 213, 128));
  bar->ProgressFill()->SetColorTo(RGBColor(1, 124, 150));
  bar->ProgressFill()->SetAngle(1);
  AssignFont(bar->Font(), "Tahoma", -13, 0);
  AssignFont(bar->ProgressFont(), "Tahoma", -11, 0);

  TListItemsRect& list = splash->ListItemsSettings()->Rect;
  list.Left = 75;
  list.Top = 125;
  list.Width = 500;
  list.Height = 250;
  AssignFont(splash->ListItemsSettings()->HTMLFont(), "Tahoma", -11, 0);
  splash->SetTextRendering(TLuxSmoothSplashScreenTextRenderingHint::tAntiAlias);
}

void TForm_Main::CreateSplash() {
  Splash = new TLuxSmoothSplashScreen(this);
  Splash->SetName("Splash");
  DressSplash(Splash);
  Splash->SetPictureContainer(GDIPPictureContainer1);
  Splash->OnClose = [](TObject*) { timeline::Mark("splash: faded out, closed"); };
  // The start-up timeline marks the first push: the splash on the screen.
  if (timeline::On())
    TLuxSplashProbe::SetOnPush(*Splash, [pushed = false](TGPBitmap&, uint8_t) mutable {
      if (pushed) return;
      pushed = true;
      timeline::Mark("splash: first push, on the screen");
    });
  KeepSplashPushes();
}

// The test switch QE_SETUP_SPLASH_PUSHES names a folder: every buffer that
// the layered splash pushes is saved there as "push-NNN.png", and a line of
// "pushes.txt" gives its number, its alpha, the count of status lines and
// the progress.
void TForm_Main::KeepSplashPushes() {
  char dir[MAX_PATH] = {};
  const DWORD n = GetEnvironmentVariableA("QE_SETUP_SPLASH_PUSHES", dir, sizeof dir);
  if (n == 0 || n >= sizeof dir) return;
  const String folder(dir);
  TLuxSplashProbe::SetOnPush(*Splash, [this, folder, count = 0, marked = TLuxSplashProbe::OnPush(*Splash)](
                                           TGPBitmap& buffer, uint8_t alpha) mutable {
    if (marked) marked(buffer, alpha);
    char name[32];
    std::snprintf(name, sizeof name, "push-%03d.png", ++count);
    buffer.SaveToPngFile(folder + "\\" + name);
    char line[96];
    std::snprintf(line, sizeof line, "%d %d %d %.0f\r\n", count, alpha, Splash->ListItems()->Count(),
                  Splash->ProgressBar()->Position());
    if (FILE* log = std::fopen((folder + "\\pushes.txt").c_str(), "ab")) {
      std::fputs(line, log);
      std::fclose(log);
    }
  });
}

void TForm_Main::SetSplashProgress(int percent) { Splash->ProgressBar()->SetPosition(double(percent)); }

void TForm_Main::RunSplashSteps(TLuxSmoothSplashScreen* splash, TSplashSchedule& schedule,
                                const std::function<void(int)>& progress) {
  splash->BeginUpdate();
  TSplashHeadingText& version = splash->BasicProgramInfo()->ProgramVersion;
  version.SetText("Application: " + version.Text());
  version.Location = ilCustom;
  version.PosX = 290;
  splash->EndUpdate();
  timeline::Mark("splash: version text");

  TListItemsRect& list = splash->ListItemsSettings()->Rect;
  list.Left = 150;
  list.Top = 260;
  list.Height = 50;
  schedule.Wait(1000);

  auto addLine = [splash](const char* html) {
    TSplashListItem* item = splash->ListItems()->Add();
    item->BeginUpdate();
    item->SetHTMLText(html);
    item->EndUpdate();
    timeline::Mark("splash: line added");
  };
  for (const TSplashLine& step : kSplashLines) {
    addLine(step.Html);
    schedule.Wait(step.SleepMs);
    progress(step.Progress);
    timeline::Mark("splash: progress");
  }
  splash->ListItems()->Clear();
  addLine(kSplashStartingHtml);

  // Every whole value from 50 on, a millisecond apart, until the bar is
  // full.
  for (int percent = 50; splash->ProgressBar()->Position() < 100; ++percent) {
    schedule.Wait(1);
    progress(percent);
  }
  timeline::Mark("splash: 100%");
}

void TForm_Main::FormCreate(TObject*) {
  timeline::Mark("main form: create");
  TSplashSchedule schedule(SplashWaitPercent(), os::SleepMs);
  Splash->Show();
  RunSplashSteps(Splash, schedule, [this](int percent) { SetSplashProgress(percent); });
  Splash->ActivateFormLater(Form_Main);
}

void TForm_Main::FormShow(TObject*) {
  timeline::Mark("main form: show");
  SetLeft(RoundHalfEven(Screen->Width() / 2.0) - 400);
  SetTop(RoundHalfEven(Screen->Height() / 2.0) - 240);
  ShowPage(Form_Welcome);
  timeline::Mark("main form: welcome page made");
}

void TForm_Main::Btn_NextClick(TObject*) {
  if (Form_Welcome->Showing()) {
    Form_Welcome->Close();
    ShowPage(Form_Contrat);
    Btn_Previous->SetEnabled(true);
  } else if (Form_Contrat->Showing()) {
    if (!CB_Accept->GetChecked()) {
      Application->MessageBox(kNotAcceptedText, install::kInstallErrorCaption, MB_OK | MB_ICONEXCLAMATION);
      return;
    }
    Form_Contrat->Close();
    ShowPage(Form_Params);
    Btn_Next->SetCaption("&Installer");
    Btn_Next->SetGlyph(Img2->Picture()->Bitmap());
    Btn_Next->SetEnabled(false);
  } else if (Form_Params->Showing()) {
    Form_Params->Btn_InstallClick(nullptr);
  }
}

void TForm_Main::Btn_PreviousClick(TObject*) {
  if (Form_Contrat->Showing()) {
    Form_Contrat->Close();
    ShowPage(Form_Welcome);
    Btn_Previous->SetEnabled(false);
  }
  if (Form_Params->Showing()) {
    Form_Params->Close();
    ShowPage(Form_Contrat);
    Btn_Next->SetCaption("&Suivant");
    Btn_Next->SetGlyph(Img1->Picture()->Bitmap());
    Btn_Next->SetEnabled(true);
  }
}

void TForm_Main::Btn_QuitClick(TObject*) { Close(); }

void TForm_Main::SetNextEnabled(bool enabled) { Btn_Next->SetEnabled(enabled); }

void TForm_Main::InstallationStarted() {
  Btn_Next->SetEnabled(false);
  Btn_Previous->SetEnabled(false);
  Btn_Quit->SetCaption("&Terminer");
  // The run holds the message loop until it ends: the buttons are painted
  // in their new looks now. Painting dispatches no input, so no click
  // reaches the wizard while it installs.
  for (TvxButton* button : {Btn_Next, Btn_Previous, Btn_Quit}) button->Update();
}

void TForm_Main::InstallationFinished() {
  Btn_Next->SetVisible(false);
  Btn_Previous->SetVisible(false);
  Form_Params->Close();
  ShowPage(Form_Finish);
  CB_Accept->SetVisible(false);
}

void TForm_Main::FormCloseQuery(TObject*, bool& canClose) {
  canClose = MessageDlg(kQuitQuestion, mtConfirmation, mbYesNo) == mrYes;
}
