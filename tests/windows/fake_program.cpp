// A stand-in for a program the app starts on Windows (Live, Explorer): it appends the command line
// it was started with, in UTF-8, to the file the environment variable TESSEL_FAKE_PROGRAM_LOG
// names, and carries the version it was built with in its version resource (fake_program.rc).
#include <windows.h>

#include <string>

int main() {
  wchar_t log[MAX_PATH];
  const DWORD length = GetEnvironmentVariableW(L"TESSEL_FAKE_PROGRAM_LOG", log, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return 0;
  const wchar_t* line = GetCommandLineW();
  const int size = WideCharToMultiByte(CP_UTF8, 0, line, -1, nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(size > 0 ? size - 1 : 0), '\0');
  WideCharToMultiByte(CP_UTF8, 0, line, -1, text.data(), size, nullptr, nullptr);
  text += '\n';
  const HANDLE file = CreateFileW(log, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 1;
  DWORD written = 0;
  const bool ok = WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  CloseHandle(file);
  return ok ? 0 : 1;
}
