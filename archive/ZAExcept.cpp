/*
 * Builds EZAException messages from the archiver's message table. The message gets the archiver
 * component's name in front when it has one and the zero-padded native code at the end. The
 * helpers attach the system's error code of a failed write.
 */
#include "archive/ZAExcept.h"

#include "archive/ZAConst.h"
#include "platform/Components.h"
#include "platform/OsFiles.h"

namespace {

// Example: an archiver named Zip1 with code 46 gives "Zip1: Write to stream error - Native error:
// 00046"; an archiver that is null or unnamed gets no prefix.
String DecorateMessage(String text, int nativeError, const TComponent* archiver) {
  if (archiver && !archiver->Name().empty()) text = Format("%s: %s", {archiver->Name(), text});
  // "%5d" padded with zeros: codes of six digits or more stay whole.
  String code = Format("%5d", {nativeError});
  for (char& c : code)
    if (c == ' ') c = '0';
  return text + " - Native error: " + code;
}

}  // namespace

EZAException::EZAException(int nativeError, const TComponent* archiver)
    : Exception(DecorateMessage(ZAMessages[ZAMessageIndexFor(nativeError)], nativeError, archiver)),
      errorCode_(ZAMessageIndexFor(nativeError)),
      nativeError_(nativeError) {}

EZAException::EZAException(int nativeError, const TComponent* archiver,
                           std::initializer_list<FormatArg> args)
    : Exception(DecorateMessage(Format(ZAMessages[ZAMessageIndexFor(nativeError)], args),
                                nativeError, archiver)),
      errorCode_(ZAMessageIndexFor(nativeError)),
      nativeError_(nativeError) {}

EZAException EZAException::CreateFmt(int nativeError, const TComponent* archiver,
                                     std::initializer_list<FormatArg> args) {
  return EZAException(nativeError, archiver, args);
}

// systemError_ is set after construction through friendship, so the message is the same as the one
// the plain constructor builds.
EZAException ZAWithSystemError(int nativeError, const TComponent* archiver, uint32_t systemError) {
  EZAException e(nativeError, archiver);
  e.systemError_ = systemError;
  return e;
}

EZAException ZAWriteFailure(const TComponent* archiver) {
  return ZAWithSystemError(zeWriteFailed, archiver, os::LastError());
}
