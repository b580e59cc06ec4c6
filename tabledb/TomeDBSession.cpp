// Sessions and the process-wide session list.
#include "tabledb/TomeDBSession.h"

#include "tabledb/TomeDBData.h"
#include "tabledb/TomeDBDatabase.h"

namespace {

// Every session of the owner other than skip.
std::vector<TTomeSession*> OwnerSessions(const TComponent* owner, const TTomeSession* skip) {
  std::vector<TTomeSession*> sessions;
  // With no owner there are no sibling components to scan, so the result is empty.
  if (!owner) return sessions;
  for (int i = 0; i < owner->ComponentCount(); ++i)
    if (auto* session = dynamic_cast<TTomeSession*>(owner->Components(i)); session && session != skip)
      sessions.push_back(session);
  return sessions;
}

}  // namespace

// --- TTomeSession ------------------------------------------------------------------------------

TTomeSession::TTomeSession(TComponent* owner) : TComponent(owner) {
  // A session with AutoSessionName set must be the only session on its owner; SetAutoSessionName
  // checks the same rule from the other side.
  for (TTomeSession* other : OwnerSessions(owner, this))
    if (other->AutoSessionName()) {
      // The component is already on the owner: take it off before failing.
      owner->RemoveComponent(this);
      DatabaseErrorFmt(
          "Cannot add a session to the form or data-module while session '%s' has AutoSessionName enabled",
          {other->Name()});
    }
  // The default session exists before any other, so that none takes its name.
  Sessions().DefaultSession();
  // Registering the session puts it in the list that SetSessionName scans for duplicates and that
  // FindSession searches.
  Sessions().AddSession(this);
}

TTomeSession::~TTomeSession() {
  Destroying();
  // Deactivating closes the kept databases and deletes the temporary ones before the hand-over
  // loop below.
  SetActive(false);
  // Databases registered here that other owners keep go to the default
  // session, or to none when this is the default session going away.
  while (!databases_.empty()) {
    // Each pass takes the last entry and RemoveDatabase erases it, so the list shrinks every pass
    // and the loop ends.
    TTomeDatabase* database = databases_.back();
    database->Close();
    RemoveDatabase(database);
    database->session_ = nullptr;
    // DefaultSession returns this for the default session, or null while the list shuts down, so
    // the database is then left with no session.
    if (TTomeSession* fallback = Sessions().DefaultSession(); fallback && fallback != this) {
      database->session_ = fallback;
      database->sessionName_ = fallback->SessionName();
      fallback->AddDatabase(database);
    }
  }
  // A negative number means no automatic number is held; SetAutoSessionName resets it to -1
  // whenever it gives one back.
  if (autoSessionNumber_ >= 0) Sessions().ReleaseAutoNumber(autoSessionNumber_);
  // RemoveSession also clears the list's default pointer when this is the default session.
  Sessions().RemoveSession(this);
  DestroyComponents();
}

void TTomeSession::SetName(const String& name) {
  TComponent::SetName(name);
  // The automatic name is built from the component name, so a rename rebuilds it.
  if (autoSessionName_) MakeAutomaticName();
}

void TTomeSession::SetActive(bool value) {
  // While the component is streamed in, the value is only stored; Loaded applies it afterwards.
  if (IsReading()) {
    streamedActive_ = value;
    return;
  }
  if (value == active_) return;
  std::lock_guard<TCriticalSection> guard(Sessions().SessionLock());
  if (value) {
    // OnStartup runs before the name check, while active_ is still false, so a handler may still
    // set SessionName.
    if (OnStartup) OnStartup(this);
    if (sessionName_.empty()) DatabaseError("Session name missing");
    // Activating any session first activates the default one; the default session skips this step.
    if (TTomeSession* defaultSession = Sessions().DefaultSession(); defaultSession != this)
      defaultSession->SetActive(true);
  } else {
    // Walking backwards with a size check on each step guards against databases_ shrinking while
    // temporary databases are deleted.
    for (size_t i = databases_.size(); i-- > 0;) {
      if (i >= databases_.size()) continue;
      TTomeDatabase* database = databases_[i];
      if (database->Temporary())
        delete database;
      else
        database->Close();
    }
  }
  // active_ changes only after every step has succeeded, so a missing name leaves the session
  // inactive.
  active_ = value;
}

void TTomeSession::SetSessionName(const String& value) {
  // settingAutoName_ is set only by MakeAutomaticName, which is the one path allowed to rename
  // while AutoSessionName is on.
  if (autoSessionName_ && !settingAutoName_)
    DatabaseError("Cannot modify SessionName while AutoSessionName is enabled");
  if (active_) DatabaseError("Cannot perform this operation on an active session");
  // Names are compared ignoring case across every session in the process; an empty name skips the
  // check, so several sessions may be unnamed.
  if (!value.empty())
    for (TTomeSession* other : Sessions().List())
      if (other != this && AnsiSameText(other->SessionName(), value))
        DatabaseErrorFmt("Duplicate session name '%s'", {value});
  sessionName_ = value;
}

void TTomeSession::SetAutoSessionName(bool value) {
  if (value == autoSessionName_) return;
  if (value) {
    if (active_) DatabaseError("Cannot perform this operation on an active session");
    if (!OwnerSessions(Owner(), this).empty())
      DatabaseError("Cannot enable AutoSessionName property with more than one session on a form or data-module");
    autoSessionNumber_ = Sessions().TakeAutoNumber();
    autoSessionName_ = true;
    // If naming fails, for example on a duplicate name, the number and the flag are rolled back so
    // the session stays as it was.
    try {
      MakeAutomaticName();
    } catch (...) {
      Sessions().ReleaseAutoNumber(autoSessionNumber_);
      autoSessionNumber_ = -1;
      autoSessionName_ = false;
      throw;
    }
    return;
  }
  // Turning the property off gives the number back but keeps the current SessionName.
  Sessions().ReleaseAutoNumber(autoSessionNumber_);
  autoSessionNumber_ = -1;
  autoSessionName_ = false;
}

void TTomeSession::MakeAutomaticName() {
  settingAutoName_ = true;
  try {
    // Numbers start at 0 in the bitset but at 1 in names: number 2 on a component named "S" gives
    // "S_3".
    SetSessionName(Format("%s_%d", {Name(), autoSessionNumber_ + 1}));
  } catch (...) {
    settingAutoName_ = false;
    throw;
  }
  settingAutoName_ = false;
  // Data sets and databases on the same owner are moved to the new name, each only when its name
  // differs ignoring case.
  UpdateOwnerSessionNames();
}

void TTomeSession::UpdateOwnerSessionNames() {
  if (!Owner()) return;
  for (int i = 0; i < Owner()->ComponentCount(); ++i) {
    TComponent* component = Owner()->Components(i);
    if (auto* dataSet = dynamic_cast<TTMBDataSet*>(component)) {
      if (!AnsiSameText(dataSet->SessionName(), sessionName_)) dataSet->SetSessionName(sessionName_);
    } else if (auto* database = dynamic_cast<TTomeDatabase*>(component)) {
      if (!AnsiSameText(database->SessionName(), sessionName_)) database->SetSessionName(sessionName_);
    }
  }
}

void TTomeSession::Loaded() {
  TComponent::Loaded();
  // Components streamed in with the session take its automatic name once the whole owner is
  // loaded.
  if (autoSessionName_) UpdateOwnerSessionNames();
  if (streamedActive_) SetActive(true);
}

void TTomeSession::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  // Only components newly inserted on this session's own owner follow the automatic name.
  if (!autoSessionName_ || operation != opInsert || !component || component->Owner() != Owner()) return;
  if (auto* dataSet = dynamic_cast<TTMBDataSet*>(component)) {
    dataSet->SetSessionName(sessionName_);
  } else if (auto* database = dynamic_cast<TTomeDatabase*>(component)) {
    // The database's name field is set directly and then validated, rather than going through its
    // SetSessionName.
    database->sessionName_ = sessionName_;
    database->ValidateSession(false);
  }
}

TTomeDatabase* TTomeSession::FindDatabase(std::string_view name) const {
  for (TTomeDatabase* database : databases_) {
    // A database with no name can match only when it is temporary.
    if (database->DatabaseName().empty() && !database->Temporary()) continue;
    if (AnsiSameText(database->DatabaseName(), name)) return database;
  }
  return nullptr;
}

TTomeDatabase* TTomeSession::OpenDatabase(const String& name, TComponent*, bool addReference, TTMEDataSet* dataSet) {
  // LockSession also activates the session when it is inactive.
  LockSession();
  try {
    TTomeDatabase* database = FindDatabase(name);
    if (!database) {
      // A name not yet registered gets a new temporary database on this session, with the data
      // set's medium type and this session's KeepConnection; the unique_ptr frees it if Open
      // throws.
      auto created = std::make_unique<TTomeDatabase>(this);
      if (dataSet) created->SetMediumType(dataSet->MediumType());
      created->SetDatabaseName(name);
      created->SetKeepConnection(keepConnections_);
      created->SetTemporary(true);
      created->Open();
      database = created.release();
    } else {
      database->Open();
    }
    // Each reference added here is released by CloseDatabase.
    if (addReference) database->AddReference();
    UnlockSession();
    return database;
  } catch (...) {
    UnlockSession();
    throw;
  }
}

void TTomeSession::CloseDatabase(TTomeDatabase* database) {
  // Nothing happens until the last reference is released, and a database that keeps its connection
  // stays open.
  if (database->ReleaseReference() != 0 || database->KeepConnection()) return;
  if (!database->Temporary())
    database->Close();
  else if (!database->IsDestroying() && !database->disconnecting_)
    database->FreeTemporary();
}

void TTomeSession::AddDatabase(TTomeDatabase* database) {
  // A second add of the same database is ignored, so each database is registered once.
  for (TTomeDatabase* d : databases_)
    if (d == database) return;
  databases_.push_back(database);
}

void TTomeSession::RemoveDatabase(TTomeDatabase* database) {
  std::erase(databases_, database);
}

void TTomeSession::LockSession() {
  // lockCount_ counts nested locks on this session; only the first call enters the shared lock and
  // only the matching last UnlockSession leaves it.
  if (lockCount_ == 0) {
    Sessions().SessionLock().Enter();
    lockCount_ = 1;
    try {
      if (!active_) SetActive(true);
    } catch (...) {
      // If activation fails, the count and the lock are undone so the session is not left locked.
      lockCount_ = 0;
      Sessions().SessionLock().Leave();
      throw;
    }
    return;
  }
  ++lockCount_;
}

void TTomeSession::UnlockSession() {
  // An unlock with the count already at zero is ignored.
  if (lockCount_ == 0) return;
  if (--lockCount_ == 0) Sessions().SessionLock().Leave();
}

// --- TTomeSessionList ------------------------------------------------------------------------------

TTomeSessionList::TTomeSessionList() = default;

TTomeSessionList::~TTomeSessionList() {
  // shuttingDown_ stops DefaultSession from building a replacement while sessions are deleted, and
  // the cleared pointer leaves their databases with no fallback.
  shuttingDown_ = true;
  defaultSession_ = nullptr;
  // The snapshot is taken again after each delete, because each session's destructor removes
  // itself from the list.
  for (std::vector<TTomeSession*> sessions = List(); !sessions.empty(); sessions = List()) delete sessions.back();
}

void TTomeSessionList::AddSession(TTomeSession* session) { sessions_.Add(session); }

void TTomeSessionList::RemoveSession(TTomeSession* session) {
  sessions_.Remove(session);
  if (session == defaultSession_) defaultSession_ = nullptr;
}

TTomeSession* TTomeSessionList::DefaultSession() {
  std::lock_guard<TCriticalSection> guard(sessionLock_);
  // makingDefault_ ends the recursion: the new session's constructor calls DefaultSession, which
  // then returns null instead of building another.
  if (defaultSession_ || makingDefault_ || shuttingDown_) return defaultSession_;
  makingDefault_ = true;
  try {
    auto session = std::make_unique<TTomeSession>(nullptr);
    session->SetSessionName("Default");
    // The pointer is stored only after naming succeeds; on failure the unique_ptr deletes the
    // half-made session.
    defaultSession_ = session.release();
  } catch (...) {
    makingDefault_ = false;
    throw;
  }
  makingDefault_ = false;
  return defaultSession_;
}

std::vector<TTomeSession*> TTomeSessionList::List() {
  std::vector<TTomeSession*> list;
  // A copy is taken under the list's lock, so callers can iterate while sessions are added or
  // removed.
  TList* sessions = sessions_.LockList();
  for (int i = 0; i < sessions->Count(); ++i) list.push_back(static_cast<TTomeSession*>(sessions->Items(i)));
  sessions_.UnlockList();
  return list;
}

TTomeSession* TTomeSessionList::FindSession(std::string_view name) {
  // An empty name means the default session, which is created on demand.
  if (name.empty()) return DefaultSession();
  for (TTomeSession* session : List())
    if (AnsiSameText(session->SessionName(), name)) return session;
  return nullptr;
}

TTomeSession* TTomeSessionList::SessionByName(std::string_view name) {
  TTomeSession* session = FindSession(name);
  if (!session) DatabaseErrorFmt("Invalid session name %s", {String(name)});
  return session;
}

int TTomeSessionList::TakeAutoNumber() {
  std::lock_guard<TCriticalSection> guard(sessionLock_);
  // The bitset's open bit is marked taken, so numbers that were given back are reused.
  const int number = autoNumbers_.OpenBit();
  autoNumbers_.SetBits(number, true);
  return number;
}

void TTomeSessionList::ReleaseAutoNumber(int number) {
  std::lock_guard<TCriticalSection> guard(sessionLock_);
  // A value out of range, such as -1, is ignored.
  if (number >= 0 && number < autoNumbers_.Size()) autoNumbers_.SetBits(number, false);
}

TTomeSessionList& Sessions() {
  static TTomeSessionList list;
  return list;
}

TTomeSession* Session() { return Sessions().DefaultSession(); }
