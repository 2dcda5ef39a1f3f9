// What both fuzz targets share: a private working directory and the failure report.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

namespace quillmark::fuzz {

// Makes a fresh directory under /tmp the current one, once per process.
void enterScratchDirectory();

// A broken promise of the program: print it and abort, so libFuzzer keeps the input.
[[noreturn]] inline void fail(const std::string& what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what.c_str());
    std::abort();
}

}  // namespace quillmark::fuzz
