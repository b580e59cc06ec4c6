// The Windows side of the table database: the "Database Login" dialog that
// asks for a database password, the timer that drives a database's
// auto-flush, the wait cursor of a running filter and the application's
// exception handler. Windows-only: a program that links this side has
// every hook of TomeDBDatabase.h set to it at its start (see
// TomeDBDatabase_win32.cpp), without calling anything.
#pragma once

#include "platform/ui/Forms.h"
#include "tabledb/TomeDBDatabase.h"

// A form made without a form resource, in the system's message font.
class TTomeDBLoginForm : public TForm {
 public:
  explicit TTomeDBLoginForm(TComponent* owner);
  const char* ClassName() const override { return "TTomeDBLoginForm"; }
};

// The dialog for the named database, owned by the application.
TTomeDBLoginForm* CreateLoginDialog(const String& databaseName);
// Shows the dialog modally: true with the password entered on OK, false on
// Cancel. The dialog is freed in every case.
bool ShowTomeDBLoginDialog(const String& databaseName, String& password);
// Flush timers backed by the platform's timer.
TTomeTimerFactory TomeDBWindowsTimerFactory();
// The screen's SQL-wait cursor while waiting, else its default one.
void ShowTomeDBWaitCursor(bool waiting);
// Inside a catch block: the application object's handler.
void HandleTomeDBException(TObject* sender);
