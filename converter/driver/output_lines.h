// Writing the converter's output: every text flushed as soon as it is written, so that a reader on
// a pipe sees each line when it is complete, and the one report of output that could not be written.
#pragma once

#include <cstdio>
#include <string_view>

namespace tessel {

// Writes `text` and flushes. Returns false when the text could not be written (a full disk, a
// closed pipe).
bool emit(std::FILE* stream, std::string_view text);

// Writes `text` line by line, each flushed as soon as it is complete; false as emit.
bool emit_lines(std::FILE* stream, std::string_view text);

// Reports on `err` that standard output could not be written; returns the exit status for it.
int output_failed(std::FILE* err);

}  // namespace tessel
