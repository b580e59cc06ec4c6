// The database's published tables, so that a form can hold its tables, its
// databases, its sessions and index definitions, and the module start that
// registers them.
//
// What a form stores is applied as the stream's reading ends: a database's
// Connected and a data set's or a session's Active are kept while the
// component is read and take effect in its Loaded, once every component of
// the form is read.
#pragma once

#include "platform/ClassRegistry.h"

TClass TTMBDataSetClass();
TClass TTMEDataSetClass();
TClass TTomeTableClass();
TClass TTomeDatabaseClass();
TClass TTomeSessionClass();
// The index definitions of a table, as a form holds them: each item's Name
// and Options.
TClass TTomeNamedItemClass();
TClass TTomeIndexDefClass();
TClass TTomeIndexDefsClass();

// The program starts the module once (a TTomeDBModules in its entry) before
// it reads a form, and stops it when it ends.
void TomeDBModulesStart();
void TomeDBModulesStop();

using TTomeDBModules = TModulesHolder<TomeDBModulesStart, TomeDBModulesStop>;
