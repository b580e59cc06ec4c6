/*
 * Reports the user's default Windows locale identifier as an int.
 */
#include <windows.h>

#include "archive/ZAStrFunc.h"

// The whole LCID is returned, sublanguage bits included.
int ZAUserLocaleId() { return int(GetUserDefaultLCID()); }
