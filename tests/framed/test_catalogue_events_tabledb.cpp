// The events of the catalogue's rows for the table database that the
// person's input of test_catalogue_events.cpp does not raise, fired by input
// or work of their own; and those that cannot fire on this machine, with the
// reason.
#include <gtest/gtest.h>

#include "CatalogueEvents.h"

namespace {

const bool kTableDatabaseUnfired = RegisterUnfiredEvents({
    // The framework hands OnEditError only the errors of the data set's
    // own edit step; a table's edit takes no record lock and reads nothing
    // (the record is read under the lock when the post writes it), so that
    // step has nothing that can fail.
    {"TTomeTable", "OnEditError", "a table's edit step does nothing that can fail: it takes no record lock"},
    {"TTomeDatabase", "OnOperationProgress",
     "the database keeps the handler and never calls it: no operation reports its progress through it"},
});

}  // namespace
