// The command line's standard streams as a pipeline and a person at a
// console both expect them: the bytes written and read pass through
// unchanged (on Windows no CR is put before each LF or taken away, and a
// Ctrl+Z byte ends nothing), UTF-8 text written to a Windows console shows
// as the characters it means rather than as the console's code page reads
// its bytes, and what is typed at a Windows console is read as UTF-8.
#pragma once

namespace tarvel {

// Called once, before anything is read from std::cin or written to
// std::cout or std::cerr.
void PrepareStandardStreams();

} // namespace tarvel
