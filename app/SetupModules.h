// The modules the program block starts before its forms, in this order: the
// control library, the archiver and the database, the framed and the smooth
// controls, the editors, the shell controls (OLE for the folder box, and
// the special folders' table), the extended editors (the agreement memo),
// the skins and the hook that skins every form, button and panel window
// from its creation on. Each start is marked on the start-up timeline; they
// stop in the reverse order. The start-up benchmark's floor starts them
// too, when it counts what their starts cost.
#pragma once

#include "app/StartTimeline.h"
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

class TSetupModules {
 public:
  TSetupModules() = default;
  TSetupModules(const TSetupModules&) = delete;
  TSetupModules& operator=(const TSetupModules&) = delete;

 private:
  struct TMark {
    explicit TMark(const char* what) { timeline::Mark(what); }
  };
  TvxFoundationModules foundation_;
  TMark foundationStarted_{"modules: foundation"};
  TZAModules archiver_;
  TTomeDBModules database_;
  TFmModules framed_;
  TLuxModules smooth_;
  TvxEditorsModules editors_;
  TMark editorsStarted_{"modules: editors"};
  TvxShellModules shell_;
  TMark shellStarted_{"modules: shell"};
  TvxEditorsExtModules editorsExt_;
  TMark editorsExtStarted_{"modules: extended editors"};
  TvdSkinModules skins_;
  TMark skinsStarted_{"modules: skins"};
  TvdSkinsFormModule skinnedForms_;
  TMark skinnedFormsStarted_{"modules: skinned forms"};
};
