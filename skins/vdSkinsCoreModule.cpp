// The skin object model's module: the objects every skin shares, and the
// classes a skin stream names, registered with the platform's class
// registry from the module's start-up to its shutdown.
#include <algorithm>
#include <memory>
#include <vector>

#include "platform/Assert.h"
#include "skins/vdSkinsCore.h"

namespace {

struct TCoreModule {
  std::unique_ptr<TvdSkinEmptyElement> emptyElement;
  std::unique_ptr<TvdSkinPartStream> partStream;
  // The property classes a stream may name, in the order they were
  // registered.
  std::vector<const TvdSkinPropertyClassInfo*> propertyClasses;
  int initializations = 0;
};

TCoreModule& CoreModule() {
  static TCoreModule module;
  return module;
}

// The classes a skin stream names: those of groups, elements and images,
// and the property classes in the order they are registered.
std::vector<TClass> ObjectClasses() { return {TvdSkinControlGroupClass(), TvdSkinElementClass(), TvdSkinImageClass()}; }

std::vector<const TvdSkinPropertyClassInfo*> PropertyClasses() {
  return {TvdSkinIntegerPropertyClass(), TvdSkinColorClass(),         TvdSkinRectPropertyClass(),
          TvdSkinSizePropertyClass(),    TvdSkinBooleanPropertyClass(), TvdSkinStringPropertyClass(),
          TvdSkinWideStringPropertyClass()};
}

}  // namespace

void vdSkinsCoreStart() {
  TCoreModule& m = CoreModule();
  m.emptyElement = std::make_unique<TvdSkinEmptyElement>(nullptr, String());
  m.partStream = std::make_unique<TvdSkinPartStream>();
  for (TClass cls : ObjectClasses()) RegisterPersistentClass(cls);
  for (const TvdSkinPropertyClassInfo* cls : PropertyClasses()) {
    RegisterPersistentClass(cls);
    m.propertyClasses.push_back(cls);
  }
}

void vdSkinsCoreStop() {
  TCoreModule& m = CoreModule();
  m.propertyClasses.clear();
  for (TClass cls : ObjectClasses()) UnregisterPersistentClass(cls);
  for (TClass cls : PropertyClasses()) UnregisterPersistentClass(cls);
  m.partStream.reset();
  m.emptyElement.reset();
}

void vdSkinsCoreInitialize() {
  if (CoreModule().initializations++ == 0) vdSkinsCoreRegisterUnit();
}

void vdSkinsCoreFinalize() {
  TCoreModule& m = CoreModule();
  if (m.initializations > 0 && --m.initializations == 0) vdSkinsCoreUnregisterUnit();
}

TvdSkinElement* vdSkinElementOrEmpty(TvdSkinElement* element) {
  QE_ASSERT(CoreModule().emptyElement);
  return element ? element : CoreModule().emptyElement.get();
}

TvdSkinPartStream& vdSkinSharedPartStream() {
  QE_ASSERT(CoreModule().partStream);
  return *CoreModule().partStream;
}

const TvdSkinPropertyClassInfo& vdSkinGetPropertyClass(const String& className) {
  const TClass cls = GetClass(className);
  const auto& known = CoreModule().propertyClasses;
  const auto it = std::find(known.begin(), known.end(), cls);
  if (it == known.end()) throw EConvertError("Invalid class typecast");
  return **it;
}
