// Whether a test runs under Wine, for the few cases Wine cannot play (it delivers no console
// Ctrl+Break to a program started without a console window, for one).
#pragma once

#include <QtGlobal>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

// Returns true when this Windows program runs under Wine (whose ntdll exports wine_get_version).
inline bool underWine() {
#ifdef Q_OS_WIN
  const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
#else
  return false;
#endif
}
