// Every published value of the archiver is written, whatever it holds: the
// component declares no defaults besides the values it starts with.
#include "archive/ZipArchiverClasses.h"

#include "archive/ZipArchiver.h"

namespace {

// An enumeration written whatever its value.
template <class C, class G, class S>
TPropInfo AlwaysEnum(String name, G get, S set, std::vector<String> names) {
  // Passing std::nullopt as the default leaves the writer nothing to compare against, so the value
  // is stored every time; names are the identifiers the value is written as, in the order listed
  // here.
  return OrdinalProp<C>(std::move(name), TPropKind::Enum, get, set, std::nullopt, std::move(names));
}

// Counts ZAModulesStart calls not yet matched by ZAModulesStop, so that only the outermost pair
// registers and unregisters the classes.
int modulesStarted = 0;

}  // namespace

TClass TZAOptionsClass() {
  using C = TZAOptions;
  // A function-local static is built once, on the first call, so every call returns the same table
  // and the pointer stays valid until the program ends.
  static const TClassInfo info(
      "TZAOptions", TPersistentClass(),
      {AlwaysEnum<C>("StorePath", &C::StorePath, &C::SetStorePath,
                   {"spNoPath", "spRelativePath", "spFullPath", "spFullPathWithDrive"}),
       BooleanProp<C>("Recurse", &C::Recurse, &C::SetRecurse),
       AlwaysEnum<C>("ShareMode", &C::ShareMode, &C::SetShareMode,
                   {"smShareCompat", "smShareExclusive", "smShareDenyWrite", "smShareDenyRead", "smShareDenyNone"}),
       AlwaysEnum<C>("OverwriteMode", &C::OverwriteMode, &C::SetOverwriteMode,
                   {"omPrompt", "omAlways", "omNever", "omIfNewer", "omIfOlder"}),
       BooleanProp<C>("CreateDirs", &C::CreateDirs, &C::SetCreateDirs),
       BooleanProp<C>("ReplaceReadOnly", &C::ReplaceReadOnly, &C::SetReplaceReadOnly),
       BooleanProp<C>("SetAttributes", &C::SetAttributes, &C::SetSetAttributes),
       IntegerProp<C>("SearchAttr", &C::SearchAttr, &C::SetSearchAttr),
       BooleanProp<C>("FlushBuffers", &C::FlushBuffers, &C::SetFlushBuffers),
       BooleanProp<C>("OEMFileNames", &C::OEMFileNames, &C::SetOEMFileNames)});
  return &info;
}

TClass TZASpanningOptionsClass() {
  using C = TZASpanningOptions;
  // Both volume sizes use the Int64 kind, so sizes past the 32-bit range keep their full value.
  static const TClassInfo info(
      "TZASpanningOptions", TPersistentClass(),
      {BooleanProp<C>("AdvancedNaming", &C::AdvancedNaming, &C::SetAdvancedNaming),
       OrdinalProp<C>("FirstVolumeSize", TPropKind::Int64, &C::FirstVolumeSize, &C::SetFirstVolumeSize),
       AlwaysEnum<C>("VolumeSize", &C::VolumeSize, &C::SetVolumeSize,
                   {"vsAutoDetect", "vsCustom", "vs1_44MB", "vs100MB", "vs200MB", "vs250MB", "vs600MB", "vs650MB",
                    "vs700MB", "vs4700MB"}),
       OrdinalProp<C>("CustomVolumeSize", TPropKind::Int64, &C::CustomVolumeSize, &C::SetCustomVolumeSize)});
  return &info;
}

TClass TZABaseArchiverClass() {
  using C = TZABaseArchiver;
  // CompressionLevel before CompressionMode: each sets the other, and the
  // mode is the finer of the two.
  static const TClassInfo info(
      "TZABaseArchiver", TComponentClass(),
      {StringProp<C>("FileName", &C::FileName, &C::SetFileName),
       StringProp<C>("Password", &C::Password, &C::SetPassword),
       StringProp<C>("BaseDir", &C::BaseDir, &C::SetBaseDir), StringProp<C>("TempDir", &C::TempDir, &C::SetTempDir),
       AlwaysEnum<C>("CompressionLevel", &C::CompressionLevel, &C::SetCompressionLevel,
                   {"clNone", "clFastest", "clNormal", "clMax"}),
       IntegerProp<C>("CompressionMode", &C::CompressionMode, &C::SetCompressionMode),
       StringProp<C>("CurrentVersion", &C::CurrentVersion, &C::SetCurrentVersion),
       BooleanProp<C>("ExtractCorruptedFiles", &C::ExtractCorruptedFiles, &C::SetExtractCorruptedFiles),
       AlwaysEnum<C>("SpanningMode", &C::SpanningMode, &C::SetSpanningMode,
                   {"smNone", "smSpanning", "smSplitting"}),
       ObjectProp<C>("SpanningOptions", [](C& c) { return &c.SpanningOptions(); }),
       StringProp<C>("SFXStub", &C::SFXStub, &C::SetSFXStub),
       ObjectProp<C>("Options", [](C& c) { return &c.Options(); }),
       ObjectProp<C>("FileMasks", [](C& c) { return &c.FileMasks(); }),
       ObjectProp<C>("ExclusionMasks", [](C& c) { return &c.ExclusionMasks(); }),
       ObjectProp<C>("NoCompressionMasks", [](C& c) { return &c.NoCompressionMasks(); }),
       BooleanProp<C>("InMemory", &C::InMemory, &C::SetInMemory)});
  // Hands out the address of the one static table, which the registry and TZipArchiverClass share.
  return &info;
}

TClass TZipArchiverClass() {
  using C = TZipArchiver;
  // Only Zip64Mode is listed here; the parent table from TZABaseArchiverClass supplies the rest.
  // The lambda is the factory that makes a new TZipArchiver under the given owner.
  static const TClassInfo info(
      "TZipArchiver", TZABaseArchiverClass(),
      {AlwaysEnum<C>("Zip64Mode", &C::Zip64Mode, &C::SetZip64Mode, {"zmDisabled", "zmAuto", "zmAlways"})},
      [](TComponent* owner) -> TComponent* { return new TZipArchiver(owner); });
  return &info;
}

void ZAModulesStart() {
  // The count is tested before it is raised: the first call sees 0 and registers, while a second
  // sees 1, returns and leaves the count at 2.
  if (modulesStarted++ > 0) return;
  // The mask lists are string lists; other libraries register them too.
  RegisterPersistentClass(TStringListClass());
  // TZABaseArchiver comes before TZipArchiver, so the parent is registered before the class that
  // names it as its parent.
  RegisterPersistentClasses({TZAOptionsClass(), TZASpanningOptionsClass(), TZABaseArchiverClass(), TZipArchiverClass()});
}

void ZAModulesStop() {
  // The count is lowered before it is tested: with a count of 2, the first stop leaves 1 and
  // returns, and the second reaches 0 and unregisters.
  if (--modulesStarted > 0) return;
  // Classes go in the reverse order of registration, child before parent. The string list class
  // stays registered, since other libraries use it too.
  for (TClass cls : {TZipArchiverClass(), TZABaseArchiverClass(), TZASpanningOptionsClass(), TZAOptionsClass()})
    UnregisterPersistentClass(cls);
}
