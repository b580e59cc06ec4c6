// The database component: connection, password check, table storage
// objects, the data sets that use it, and the auto-flush timer.
#include "tabledb/TomeDBDatabase.h"

#include <algorithm>

#include "tabledb/TomeDBData.h"
#include "tabledb/TomeDBSession.h"

namespace {

// Empty until a host installs them: under Windows the library's Windows
// side (tabledb/ui) does so at its module start.
TTomeTimerFactory& TimerFactory() {
  static TTomeTimerFactory factory;
  return factory;
}

TTomeLoginHook& LoginHook() {
  static TTomeLoginHook hook;
  return hook;
}

TTomeWaitCursorHook& WaitCursorHook() {
  static TTomeWaitCursorHook hook;
  return hook;
}

TTomeExceptionHook& ExceptionHook() {
  static TTomeExceptionHook hook;
  return hook;
}

}  // namespace

TTomeExceptionHook SetTomeExceptionHook(TTomeExceptionHook hook) {
  // std::exchange stores the new hook and hands back the old one, so a caller such as a test can
  // put the previous hook back when it is done.
  return std::exchange(ExceptionHook(), std::move(hook));
}

void HandleTomeException(TObject* sender) {
  // Must run inside a catch handler: without a hook, the bare throw re-raises the exception being
  // handled, and outside a handler it would end the program.
  if (!ExceptionHook()) throw;
  ExceptionHook()(sender);
}

TTomeWaitCursorHook SetTomeWaitCursorHook(TTomeWaitCursorHook hook) {
  return std::exchange(WaitCursorHook(), std::move(hook));
}

void ShowTomeWaitCursor(bool waiting) {
  if (WaitCursorHook()) WaitCursorHook()(waiting);
}

// --- hooks -------------------------------------------------------------------------------------

void TTomeTimer::SetEnabled(bool value) {
  // Changed() runs only on a real change, so setting the current value does not disturb the host's
  // timer.
  if (value == enabled_) return;
  enabled_ = value;
  Changed();
}

void TTomeTimer::SetInterval(unsigned value) {
  if (value == interval_) return;
  interval_ = value;
  Changed();
}

void TTomeTimer::Tick() {
  // A tick while disabled, or with no handler, does nothing; the handler always gets a null
  // sender.
  if (enabled_ && OnTimer) OnTimer(nullptr);
}

TTomeTimerFactory SetTomeTimerFactory(TTomeTimerFactory factory) {
  return std::exchange(TimerFactory(), std::move(factory));
}

TTomeLoginHook SetTomeLoginHook(TTomeLoginHook hook) { return std::exchange(LoginHook(), std::move(hook)); }

bool TTomeDatabase::ShowLoginDialog(const String& databaseName, String& password) {
  // With no hook this is false. CheckSessionAccess never asks in that case and goes straight to
  // "Access denied" when access is still missing.
  return LoginHook() && LoginHook()(databaseName, password);
}

// --- life -------------------------------------------------------------------------------------------

// Its owner's components hear of it as a database however it is made (see
// TTMBDataSet).
TTomeDatabase::TTomeDatabase(TComponent* owner) : TComponent(owner, TAnnounceWhenBuilt()), tableDefs_(this) {
  // A session that owns the database becomes its session; any other owner leaves it in the global
  // default session.
  auto* ownerSession = dynamic_cast<TTomeSession*>(owner);
  session_ = ownerSession ? ownerSession : ::Session();
  sessionName_ = session_->SessionName();
  session_->AddDatabase(this);
  // Without a factory the plain TTomeTimer only keeps its settings. The timer starts disabled with
  // the default interval of 60000, until SetAutoFlush(true).
  flushTimer_ = TimerFactory() ? TimerFactory()() : std::make_unique<TTomeTimer>();
  flushTimer_->SetInterval(unsigned(autoFlushInterval_));
  // The timer belongs to the database, so the captured this outlives every tick. A tick flushes
  // only while a file is open and holds unflushed data.
  flushTimer_->OnTimer = [this](TObject*) {
    if (fileIO_ && !fileIO_->IsFlushed()) FlushCache();
  };
  Constructed();
}

TTomeDatabase::~TTomeDatabase() {
  // The database leaves its session's list before SetConnected(false) closes its data sets and
  // file.
  Destroying();
  if (session_) session_->RemoveDatabase(this);
  SetConnected(false);
}

void TTomeDatabase::FreeTemporary() { delete this; }

// --- connection -------------------------------------------------------------------------------------

void TTomeDatabase::SetConnected(bool value) {
  // While properties stream in, a true Connected is only recorded and Loaded() opens the database
  // once everything is read; a false is ignored.
  if (IsReading()) {
    if (value) streamedConnected_ = true;
    return;
  }
  // Asking for the current state does nothing, so the connect and disconnect events never fire
  // twice.
  if (value == Connected()) return;
  if (value) {
    if (BeforeConnect) BeforeConnect(this);
    DoConnect();
    // Iterates over a copy, because a data set reacting to the event may add or remove itself from
    // dataSets_. The value 1 announces a connect, 0 a disconnect.
    for (TTMBDataSet* dataSet : std::vector<TTMBDataSet*>(dataSets_)) dataSet->DataEvent(deConnectChange, 1);
    if (AfterConnect) AfterConnect(this);
    return;
  }
  if (BeforeDisconnect) BeforeDisconnect(this);
  // Data sets hear of the disconnect while the file is still open.
  for (TTMBDataSet* dataSet : std::vector<TTMBDataSet*>(dataSets_)) dataSet->DataEvent(deConnectChange, 0);
  DoDisconnect();
  if (AfterDisconnect) AfterDisconnect(this);
}

void TTomeDatabase::DoConnect() {
  // Only a temporary database may connect without a name.
  if (databaseName_.empty() && !temporary_) DatabaseError("Database name missing");
  ValidateSession(true);
  // The progress handlers are copied into the file object at each connect, so changing them later
  // reaches the file only at the next connect.
  if (!fileIO_) fileIO_ = std::make_unique<TTomeDBFileIO>(this);
  fileIO_->OnCompressProgress = OnCompressProgress;
  fileIO_->OnUncompressProgress = OnUncompressProgress;
  fileIO_->OnEncryptProgress = OnEncryptProgress;
  fileIO_->OnDecryptProgress = OnDecryptProgress;
  // The lock policy is asked for each time it is needed, so later changes to the session's retry
  // count and wait time apply to an open file. Without a session the default policy is used.
  fileIO_->GetLockPolicy = [this] {
    TTomeLockPolicy policy;
    if (session_) policy = {session_->LockRetryCount(), session_->LockWaitTime()};
    return policy;
  };
  try {
    fileIO_->Open(EffectiveFileName(), mediumType_, 0, readOnly_, exclusive_);
    // An unencrypted file grants access at once. An encrypted one grants it only through a
    // password set before connecting; otherwise CheckSessionAccess asks later.
    canAccess_ = !fileIO_->ExtensionHeader().EncryptFlag();
    if (!canAccess_ && passwordGiven_) canAccess_ = fileIO_->CheckPassword(password_);
    TStringList names;
    fileIO_->GetTableNames(names);
    // tableDefs_ and tableIOs_ run in step with the file's name list. For names "A","B", def A
    // gets TableIdx 0 and def B gets 1, and one storage object is made per name in the same order.
    for (int i = 0; i < names.Count(); ++i) {
      TTomeTableDef* def = tableDefs_.Add();
      def->SetName(names.Strings(i));
      def->TableIdx = i;
      tableIOs_.push_back(std::make_unique<TTomeTableIO>(*fileIO_, names.Strings(i)));
    }
  } catch (...) {
    // Any failure undoes the partial connect, so Connected() is false and the next Open starts
    // from nothing; the exception then goes on.
    tableIOs_.clear();
    tableDefs_.Clear();
    canAccess_ = false;
    fileIO_.reset();
    throw;
  }
}

void TTomeDatabase::DoDisconnect() {
  // Without a file there is nothing to release; only access is withdrawn.
  if (fileIO_) {
    // Data sets close first, while the file is still there: what they do
    // as they close (a handler that posts its record) goes through their
    // tables to the file, which must not be gone by then. The database
    // reads as disconnected meanwhile.
    disconnecting_ = true;
    try {
      CloseDataSets();
    } catch (...) {
      // If a data set throws while closing, the flag is cleared again and the file stays open, so
      // the database reads as connected once more.
      disconnecting_ = false;
      throw;
    }
    disconnecting_ = false;
    // The table storage objects were built on *fileIO_, so they go before it.
    tableIOs_.clear();
    fileIO_.reset();
    refCount_ = 0;
    // The password is forgotten, so each connect needs it given again.
    password_.clear();
    passwordGiven_ = false;
    tableDefs_.Clear();
  }
  canAccess_ = false;
}

void TTomeDatabase::CloseDataSets() {
  // Closes the last data set first. Disconnect normally takes the data set out of the list; each
  // pass must shrink it, or the loop would not end. With [A, B], B closes and leaves, then A.
  while (!dataSets_.empty()) {
    const size_t before = dataSets_.size();
    TTMBDataSet* dataSet = dataSets_.back();
    dataSet->Disconnect();
    // A data set that did not leave the list by closing is dropped from it.
    if (dataSets_.size() == before && dataSets_.back() == dataSet) dataSets_.pop_back();
  }
}

void TTomeDatabase::SetPassword(const String& password) {
  password_ = password;
  passwordGiven_ = true;
  // While connected, the check's result replaces canAccess_ whatever it was. While disconnected
  // the password is only stored for DoConnect.
  if (Connected()) canAccess_ = fileIO_->CheckPassword(password);
}

int TTomeDatabase::ReleaseReference() {
  // Releasing the last reference does not close the database.
  if (refCount_ > 0) --refCount_;
  return refCount_;
}

void TTomeDatabase::CheckSessionAccess() {
  if (canAccess_) return;
  if (passwordGiven_) {
    // A stored password is checked again, now against the open file.
    SetPassword(password_);
  } else if (LoginHook()) {
    String password;
    // Cancel raises the silent Abort, so no error message follows.
    if (!ShowLoginDialog(EffectiveFileName(), password)) Abort();
    SetPassword(password);
  }
  // With no password and no login hook, this is where access is refused.
  if (!canAccess_) DatabaseError("Access denied");
}

void TTomeDatabase::CheckCanModify() {
  // Either the component's own ReadOnly or a file that opened read-only blocks changes.
  if (readOnly_ || (fileIO_ && fileIO_->IsReadOnly())) DatabaseError("Cannot modify a read-only database");
}

void TTomeDatabase::AddDataSet(TComponent* dataSet) {
  auto* tmb = dynamic_cast<TTMBDataSet*>(dataSet);
  // Components that are not TTMBDataSet are ignored, and a data set already listed is not added
  // twice.
  if (tmb && std::find(dataSets_.begin(), dataSets_.end(), tmb) == dataSets_.end()) dataSets_.push_back(tmb);
}

void TTomeDatabase::RemoveDataSet(TComponent* dataSet) {
  if (auto* tmb = dynamic_cast<TTMBDataSet*>(dataSet)) std::erase(dataSets_, tmb);
}

void TTomeDatabase::FlushCache() {
  if (fileIO_) fileIO_->Flush();
}

void TTomeDatabase::GetTableNames(TStrings& names) const {
  names.Clear();
  // Reads the names from the file, not from TableDefs.
  if (Connected()) fileIO_->GetTableNames(names);
}

TTomeTableIO* TTomeDatabase::FindTableIO(std::string_view tableName) const {
  // Returns the first case-insensitive match.
  for (const auto& table : tableIOs_)
    if (AnsiSameText(table->TableName(), tableName)) return table.get();
  return nullptr;
}

bool TTomeDatabase::IsEncrypted() const {
  // Connected() is false during a disconnect too, so these raise then as well.
  if (!Connected()) DatabaseError("Cannot perform this operation on a closed database");
  return fileIO_->ExtensionHeader().EncryptFlag();
}

bool TTomeDatabase::IsCompressed() const {
  if (!Connected()) DatabaseError("Cannot perform this operation on a closed database");
  return fileIO_->ExtensionHeader().CompressFlag();
}

bool TTomeDatabase::IsWriteVerify() const {
  if (!Connected()) DatabaseError("Cannot perform this operation on a closed database");
  return fileIO_->ExtensionHeader().WriteVerify();
}

// --- session -------------------------------------------------------------------------------------

void TTomeDatabase::ValidateSession(bool activate) {
  TTomeSession* session = activate ? Sessions().SessionByName(sessionName_) : Sessions().FindSession(sessionName_);
  // Without activation, an unknown name leaves the current session in place.
  if (!session) return;
  if (session != session_) {
    if (session_) {
      session_->RemoveDatabase(this);
      RemoveFreeNotification(session_);
    }
    session_ = session;
    session_->FreeNotification(this);
    session_->AddDatabase(this);
    try {
      // On a name clash in the new session the database stays there with an empty name, and the
      // error goes on.
      CheckDuplicateName(databaseName_);
    } catch (...) {
      databaseName_.clear();
      throw;
    }
  }
  // Activation happens even when the session did not change.
  if (activate) session_->SetActive(true);
}

void TTomeDatabase::CheckDuplicateName(const String& name) {
  // An empty name never clashes, so several unnamed databases may share a session.
  if (name.empty() || !session_) return;
  for (int i = 0; i < session_->DatabaseCount(); ++i) {
    TTomeDatabase* other = session_->Databases(i);
    if (other == this || !AnsiSameText(other->DatabaseName(), name)) continue;
    // For a name "Sales" held by a temporary database with RefCount 0, that database is deleted;
    // with RefCount 1 this raises.
    if (!other->Temporary() || other->RefCount() > 0) DatabaseErrorFmt("Duplicate database name '%s'", {name});
    // An unused temporary database gives way.
    delete other;
    return;
  }
}

void TTomeDatabase::CheckInactive() {
  if (!Connected()) return;
  // At design time an open database is closed rather than refused.
  if (IsDesigning())
    Close();
  else
    DatabaseError("Cannot perform this operation on an open database");
}

// --- properties -----------------------------------------------------------------------------------

void TTomeDatabase::SetDatabaseName(const String& value) {
  // Setting the same name skips all checks, even while connected.
  if (value == databaseName_) return;
  CheckInactive();
  // The clash check comes before the assignment, so a failure keeps the old name.
  CheckDuplicateName(value);
  databaseName_ = value;
}

void TTomeDatabase::SetFileName(const String& value) {
  if (value == fileName_) return;
  CheckInactive();
  fileName_ = value;
}

void TTomeDatabase::SetSessionName(const String& value) {
  if (IsReading()) {
    sessionName_ = value;
    return;
  }
  CheckInactive();
  // CheckInactive comes first, so at run time even the unchanged name raises on an open database.
  if (value == sessionName_) return;
  sessionName_ = value;
  ValidateSession(false);
}

void TTomeDatabase::SetMediumType(TTomeDBMediumType value) {
  if (value == mediumType_) return;
  CheckInactive();
  mediumType_ = value;
  // Each data set that is a TTMEDataSet takes the new medium type.
  for (TTMBDataSet* dataSet : dataSets_)
    if (auto* tme = dynamic_cast<TTMEDataSet*>(dataSet)) tme->SetMediumType(value);
}

void TTomeDatabase::SetExclusive(bool value) {
  CheckInactive();
  exclusive_ = value;
}

void TTomeDatabase::SetReadOnly(bool value) {
  CheckInactive();
  readOnly_ = value;
}

void TTomeDatabase::SetKeepConnection(bool value) {
  if (value == keepConnection_) return;
  keepConnection_ = value;
  // Turning KeepConnection off closes the database at once when it holds no references.
  if (!value && refCount_ == 0) Close();
}

void TTomeDatabase::SetAutoFlush(bool value) {
  if (value == autoFlush_) return;
  autoFlush_ = value;
  // The interval is pushed before enabling, because SetAutoFlushInterval reaches the timer only
  // while it is enabled.
  if (value) flushTimer_->SetInterval(unsigned(autoFlushInterval_));
  flushTimer_->SetEnabled(value);
}

void TTomeDatabase::SetAutoFlushInterval(int value) {
  if (value == autoFlushInterval_) return;
  autoFlushInterval_ = value;
  // While disabled the value is only stored; SetAutoFlush applies it later.
  if (flushTimer_->Enabled()) flushTimer_->SetInterval(unsigned(value));
}

// --- streaming ---------------------------------------------------------------------------------------

void TTomeDatabase::Loaded() {
  TComponent::Loaded();
  if (streamedConnected_)
    SetConnected(true);
  else
    ValidateSession(false);
}

void TTomeDatabase::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  // Only the removal of its own session matters, and never that of the default session.
  if (operation != opRemove || component != session_ || session_ == Sessions().DefaultSession()) return;
  Close();
  session_->RemoveDatabase(this);
  session_ = nullptr;
  SetSessionName(String());
}
