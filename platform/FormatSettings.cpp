#include "FormatSettings.h"

TFormatSettings& FormatSettings() {
  static TFormatSettings settings = LocaleFormatSettings();
  return settings;
}

TSysLocale& SysLocale() {
  static TSysLocale locale = LocaleSysLocale();
  return locale;
}
