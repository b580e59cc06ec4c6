/*
 * Keeps one process-wide format settings instance and one locale traits instance, each filled from
 * the locale on first call.
 */
#include "FormatSettings.h"

TFormatSettings& FormatSettings() {
  static TFormatSettings settings = LocaleFormatSettings();
  return settings;
}

// Assigns into the shared instance in place, so references already taken from FormatSettings() see
// the new values.
void GetFormatSettings() { FormatSettings() = LocaleFormatSettings(); }

TSysLocale& SysLocale() {
  static TSysLocale locale = LocaleSysLocale();
  return locale;
}
