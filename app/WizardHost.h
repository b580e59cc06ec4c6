// What a wizard page may ask of the window that shows it: the main window
// hands itself to each page it shows, and a page knows its host only
// through this, never through the main window's globals.
#pragma once

#include "platform/Text.h"

class IWizardHost {
 public:
  // Next enabled or not: the parameters page's rule decides it.
  virtual void SetNextEnabled(bool enabled) = 0;
  // The installation runs past its point of no return: Next and Previous
  // disabled and painted so at once, Quit reads "&Terminer".
  virtual void InstallationStarted() = 0;
  // The installation is done: the end page replaces the page that asks.
  virtual void InstallationFinished() = 0;

 protected:
  ~IWizardHost() = default;
};
