// Program entry of the setup program.
#include "app/Contrat.h"
#include "app/Finish.h"
#include "app/Install.h"
#include "app/Params.h"
#include "app/SetupModules.h"
#include "app/StartTimeline.h"
#include "app/Unit_Main.h"
#include "app/Welcome.h"

namespace {

// The program block: the five forms in this order, the first being the
// main form; the program ends when it closes. The page forms made here are
// never shown: each navigation step makes a new page.
void RunInstaller() {
  TSetupModules modules;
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
