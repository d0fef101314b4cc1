// The command line's standard output and error as a pipeline and a person
// at a console both expect them: the bytes written pass through unchanged
// (on Windows no CR is put before each LF), and UTF-8 text written to a
// Windows console shows as the characters it means rather than as the
// console's code page reads its bytes.
#pragma once

namespace tarvel {

// Called once, before anything is written to std::cout or std::cerr.
void PrepareStandardStreams();

} // namespace tarvel
