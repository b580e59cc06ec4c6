// The published surface of the libraries' classes, one row a class: the
// properties a form may set and the events a program may bind. The form
// stream test walks it (test_form_streams.cpp): every property is in the
// class's stream table and comes back from a form stream as it went in;
// every event is assigned once, so that a missing one fails the build.
#pragma once

#include <vector>

#include "platform/ClassRegistry.h"

struct TPublishedEvent {
  const char* Name;
  // Assigns the event of an instance of the row's class (to nothing).
  void (*Assign)(TPersistent& instance);
};

struct TPublishedClass {
  TClass Class;
  // A class that no form holds alone is reached through a component that
  // holds one: that component's class and the property that holds it.
  TClass Host = nullptr;
  const char* Path = nullptr;
  std::vector<const char*> Properties;
  std::vector<TPublishedEvent> Events;
};

const std::vector<TPublishedClass>& PublishedCatalogue();

// Properties the catalogue lists that no form can hold yet, with the
// reason; the test leaves them out and says so.
struct TPublishedGap {
  const char* ClassName;
  const char* Property;
  const char* Reason;
};

const std::vector<TPublishedGap>& PublishedGaps();
