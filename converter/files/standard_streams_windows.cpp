// The Windows side of prepare_standard_streams: binary streams and a UTF-8 console.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>

#include "files/standard_streams.h"

namespace tessel {

void prepare_standard_streams() {
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  ::SetConsoleOutputCP(CP_UTF8);
}

}  // namespace tessel
