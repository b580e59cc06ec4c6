// Program entry of the setup program.
#include "app/Contrat.h"
#include "app/Finish.h"
#include "app/Install.h"
#include "app/Params.h"
#include "app/StartTimeline.h"
#include "app/Unit_Main.h"
#include "app/Welcome.h"
#include "archive/ZipArchiverClasses.h"
#include "editors/vxEditorsModules.h"
#include "editors_ext/vxEditorsExtModules.h"
#include "foundation/vxModules.h"
#include "framed/FmClasses.h"
#include "shell/vxShellCommon.h"
#include "skins/vdSkinsDefaultPainters.h"
#include "skins/vdSkinsForm.h"
#include "smooth/LuxClasses.h"
#include "tabledb/TomeDBClasses.h"

namespace {

// The program block: the five forms in this order, the first being the
// main form; the program ends when it closes. The page forms made here are
// never shown: each navigation step makes a new page.
void RunInstaller() {
  // The control library, the archiver and the database, the framed and
  // the smooth controls, the editors, the shell controls (OLE for the
  // folder box), the extended editors (the agreement memo), the skins and
  // the hook that skins every form, button and panel window from its
  // creation on.
  TvxFoundationModules foundation;
  timeline::Mark("modules: foundation");
  TZAModules archiver;
  TTomeDBModules database;
  TFmModules framed;
  TLuxModules smooth;
  TvxEditorsModules editors;
  timeline::Mark("modules: editors");
  TvxShellModules shell;
  timeline::Mark("modules: shell");
  TvxEditorsExtModules editorsExt;
  timeline::Mark("modules: extended editors");
  TvdSkinModules skins;
  timeline::Mark("modules: skins");
  TvdSkinsFormModule skinnedForms;
  timeline::Mark("modules: skinned forms");
  Application->Initialize();
  Application->SetTitle("Software MERVALDO Installer");
  timeline::Mark("modules started");
  Application->CreateForm(Form_Main);
  timeline::Mark("Form_Main created");
  Application->CreateForm(Form_Welcome);
  timeline::Mark("Form_Welcome created");
  Application->CreateForm(Form_Contrat);
  timeline::Mark("Form_Contrat created");
  Application->CreateForm(Form_Params);
  timeline::Mark("Form_Params created");
  Application->CreateForm(Form_Finish);
  timeline::Mark("Form_Finish created");
  // The queue empty with the welcome page showing: no window of the
  // program waits for a paint.
  if (timeline::On())
    Application->OnIdle = [marked = false](TObject*, bool&) mutable {
      if (marked || !Form_Welcome || !Form_Welcome->Showing()) return;
      marked = true;
      timeline::Mark("idle: welcome page painted");
    };
  Application->Run();
  // The forms go while the modules they draw with are still there.
  Application->DestroyComponents();
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  timeline::Mark("entry");
  install::RestrictDllSearchToSystemFolder();
  RunInstaller();
  return 0;
}
