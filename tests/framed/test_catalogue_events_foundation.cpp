// The events of the catalogue's rows for the control foundation and the
// platform's classes that the person's input of test_catalogue_events.cpp
// does not raise, fired by input or work of their own; and those that cannot
// fire on this machine, with the reason.
#include <gtest/gtest.h>

#include "CatalogueEvents.h"
