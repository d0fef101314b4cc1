// What is typed at a console reaches the command line's standard input as
// UTF-8, whatever the console's code page, and Ctrl+Z at the start of a line
// ends it, as Windows' own programs have it.
#include "platform/Console.h"

#include "support/RunProgram.h"
#include "support/Skip.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace tarvel {
namespace {

using test::ProgramRun;
using test::RunProgram;

TEST(Console, TypedTextIsReadAsUtf8UntilCtrlZ) {
    TARVEL_SKIP_UNLESS_WINDOWS("a terminal gives the bytes typed as they are: nothing to turn "
                               "into UTF-8");
#ifdef TARVEL_CONSOLE_TYPIST
    struct Case {
        const char* Name;
        std::string Keys; // LF is Enter, \x1A is Ctrl+Z
        std::string Read;
    };
    // A read of the console takes 4096 units at most: a pair of surrogates
    // can be cut between two reads.
    const std::string longLine(4095, 'a');
    const Case cases[] = {
        {"every script, beyond the Basic Multilingual Plane too",
         "\xC3\x9C"
         "bersicht \xD0\x9A\xD0\xB0\xD1\x84\xD0\xB5 \xE4\xB8\xAD\xE6\x96\x87 \xF0\x9F\x98\x80\n"
         "\x1A\n",
         "\xC3\x9C"
         "bersicht \xD0\x9A\xD0\xB0\xD1\x84\xD0\xB5 \xE4\xB8\xAD\xE6\x96\x87 \xF0\x9F\x98\x80\r\n"},
        {"several lines", "one\ntwo\n\x1A\n", "one\r\ntwo\r\n"},
        {"Ctrl+Z inside a line is a character",
         "a\x1A"
         "b\n\x1A\n",
         "a\x1A"
         "b\r\n"},
        {"a pair cut between two reads", longLine + "\xF0\x9F\x98\x80\n\x1A\n",
         longLine + "\xF0\x9F\x98\x80\r\n"},
        {"nothing typed", "\x1A\n", ""},
    };
    test::TempDir work;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string output = work.file("read.txt");
        const ProgramRun run = RunProgram(TARVEL_CONSOLE_TYPIST, {output, c.Keys});
        ASSERT_FALSE(run.TimedOut) << "the input did not end";
        ASSERT_EQ(run.Status, 0) << run.Err;
        EXPECT_EQ(test::ReadBytes(output), c.Read);
    }
#endif
}

} // namespace
} // namespace tarvel
