// A program may hold the libraries' modules in objects of static storage:
// they start before main and stop after it returns, once the program's
// other objects of static storage are gone. The program ends without a
// fault (CTest sees its exit code).
#include <gtest/gtest.h>

#include "archive/ZipArchiverClasses.h"
#include "editors/vxEditorsModules.h"
#include "editors/vxTextEdit.h"
#include "editors_ext/vxEditorsExtModules.h"
#include "editors_ext/vxMemo.h"
#include "foundation/vxModules.h"
#include "framed/FmClasses.h"
#include "framed/FmEdit.h"
#include "platform/ui/Forms.h"
#include "shell/vxShellCommon.h"
#include "skins/vdSkinsDefaultPainters.h"
#include "skins/vdSkinsForm.h"
#include "smooth/LuxClasses.h"
#include "tabledb/TomeDBClasses.h"

namespace {

// In the setup program's order.
TvxFoundationModules foundation;
TZAModules archiver;
TTomeDBModules database;
TFmModules framed;
TLuxModules smooth;
TvxEditorsModules editors;
TvxShellModules shell;
TvxEditorsExtModules editorsExt;
TvdSkinModules skins;
TvdSkinsFormModule skinnedForms;

// The libraries at work once, so that what they make on first use exists
// when the modules stop.
TEST(StaticModules, TheLibrariesWorkAndTheProgramEndsCleanly) {
  Application->Initialize();
  TForm form(nullptr);
  form.SetBounds(100, 100, 300, 200);
  auto* edit = new TvxTextEdit(&form);
  edit->SetParent(&form);
  edit->SetBounds(10, 10, 120, 21);
  auto* memo = new TvxMemo(&form);
  memo->SetParent(&form);
  memo->SetBounds(10, 40, 120, 60);
  auto* framedEdit = new TFmEdit(&form);
  framedEdit->SetParent(&form);
  framedEdit->SetBounds(140, 10, 120, 21);
  form.Show();
  edit->SetFocus();
  form.Repaint();
  EXPECT_TRUE(edit->HandleAllocated());
}

}  // namespace
