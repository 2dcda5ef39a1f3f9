// The scratch directory the fuzz targets run the game in.
#include "fuzz_support.h"

#include <unistd.h>

#include <cstdlib>

namespace quillmark::fuzz {

void enterScratchDirectory() {
    static bool entered = false;
    if (entered) return;
    char pattern[] = "/tmp/quillmark-fuzz-XXXXXX";
    if (mkdtemp(pattern) == nullptr || chdir(pattern) != 0) fail("cannot make a scratch directory");
    entered = true;
}

}  // namespace quillmark::fuzz
