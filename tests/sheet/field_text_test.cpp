// SPDX-License-Identifier: GPL-3.0-or-later
// A field text is taken only as the window's field could hold it, the same
// in the command's arguments and in a batch line: anything else is refused
// with the field's name, the text and the reason, never read as some other
// number.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "tests/sheet/sheet_run.h"

namespace {

using tohlu::test::Sheet;
using tohlu::test::SheetRun;

const std::array<std::string, 13> kExample1 = {"350", "41.7", "3", "29.8", "N",  "18", "25.3",
                                               "8",   "15",   "N", "62",   "30", "W"};

std::string ShellWord(const std::string& text)
{
    std::string word = "'";
    for (const char c : text) word += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return word + "'";
}

std::string CsvCell(const std::string& text)
{
    std::string cell = "\"";
    for (const char c : text) cell += c == '"' ? std::string("\"\"") : std::string(1, c);
    return cell + "\"";
}

struct TextCase {
    std::size_t field;
    std::string text;
    std::string message;  // the refusal, or the warning of a sight reduced
    bool reduced;
};

TEST(FieldText, RefusedOrReducedTheSameInBothForms)
{
    const TextCase cases[] = {
        {1, "4l.7", "GHA minutes \"4l.7\": the field takes digits and one point", false},
        {1, "abc", "GHA minutes \"abc\": the field takes digits and one point", false},
        {1, "inf", "GHA minutes \"inf\": the field takes digits and one point", false},
        {1, "0x41", "GHA minutes \"0x41\": the field takes digits and one point", false},
        {1, "1e2", "GHA minutes \"1e2\": the field takes digits and one point", false},
        {1, "41\u00b0", "GHA minutes \"41\u00b0\": the field takes digits and one point", false},
        {1, "4 1", "GHA minutes \"4 1\": the field takes digits and one point", false},
        {1, "\u00a041", "GHA minutes \"\\u{00A0}41\": the field takes digits and one point", false},
        {1, "\u0661\u0662", "GHA minutes \"\u0661\u0662\": the field takes digits and one point",
         false},
        {1, "\uff11\uff12", "GHA minutes \"\uff11\uff12\": the field takes digits and one point",
         false},
        {1, "41,7", "GHA minutes \"41,7\": the decimal point is \".\"", false},
        {1, "4.1.", "GHA minutes \"4.1.\": the field takes digits and one point", false},
        {0, "999", "GHA degrees 999 is beyond 719", false},
        {0, "35.", "GHA degrees \"35.\": the field takes digits only", false},
        {6, "25.3'", "", true},  // an apostrophe goes with the Ho minutes
        {6, "-25",
         "Ho degrees 18 with negative Ho minutes -25: the window empties Ho degrees "
         "while the minutes are negative",
         false},
        // Reduced with the field's warning, and the sight's own: Ho 89
        // against Hc 18 is some 4000 miles away.
        {5, "89",
         "warning: Ho degrees 89 is out of range (the window paints it red); reduced as the "
         "window reduces it\n"
         "warning: intercept over 60 miles: usually a slip in the LHA, a name or Ho, not a line "
         "of position; check them",
         true},
        {4, "S", "", true},
        // A name in either case, as Body and Limb.
        {4, "s", "", true},
        {4, "SN", "DecName must be N or S", false},
        {4, "x", "DecName must be N or S", false},
    };
    for (const TextCase& c : cases) {
        std::array<std::string, 13> texts = kExample1;
        texts[c.field] = c.text;
        std::string args, line;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            args += (i ? " " : "") + ShellWord(texts[i]);
            line += (i ? "," : "") + CsvCell(texts[i]);
        }
        const SheetRun one = Sheet("-- " + args);
        const SheetRun batch = Sheet("--batch -", line + "\n");
        // Each line of the message, as the tool and the batch say it.
        std::string tagged, numbered;
        for (std::size_t from = 0; from < c.message.size();) {
            const std::size_t end = std::min(c.message.find('\n', from), c.message.size());
            const std::string said = c.message.substr(from, end - from) + "\n";
            tagged += "tohlu-sheet: " + said;
            numbered += "line 1: " + said;
            from = end + 1;
        }
        EXPECT_EQ(one.err, tagged) << c.text;
        EXPECT_EQ(batch.err, numbered) << c.text;
        EXPECT_EQ(one.status, c.reduced ? 0 : 1) << c.text;
        EXPECT_EQ(batch.status, c.reduced ? 0 : 1) << c.text;
        if (c.reduced) {
            EXPECT_NE(one.out.find("INTERCEPT and AZIMUTH"), std::string::npos) << c.text;
            EXPECT_EQ(batch.out, "sight 1\n" + one.out + "\n") << c.text;
        } else {
            EXPECT_EQ(one.out, "") << c.text;
            EXPECT_EQ(batch.out, "") << c.text;
        }
    }
}

// Blanks around an unquoted batch field are the file's layout; a blank in
// an argument, or inside quotes, is in the text, which no field holds.
TEST(FieldText, BlanksAroundAnUnquotedBatchFieldOnly)
{
    const SheetRun trimmed =
        Sheet("--batch - --summary", "350, 41.7 ,3,29.8,N,18,25.3,8,15,N,62,30,W\n");
    EXPECT_EQ(trimmed.status, 0);
    EXPECT_EQ(trimmed.err, "");
    const SheetRun quoted = Sheet("--batch -", "350,\" 41.7\",3,29.8,N,18,25.3,8,15,N,62,30,W\n");
    EXPECT_EQ(quoted.err, "line 1: GHA minutes \" 41.7\": the field takes digits and one point\n");
    const SheetRun argument = Sheet("350 ' 41.7' 3 29.8 N 18 25.3 8 15 N 62 30 W");
    EXPECT_EQ(argument.err,
              "tohlu-sheet: GHA minutes \" 41.7\": the field takes digits and one point\n");
    EXPECT_EQ(argument.status, 1);
}

// No text of UTF-8 holds a zero byte: one in a field is taken for the wide
// text it almost always is, and no sight of the file is read.
TEST(FieldText, AZeroByteInABatchFieldRefusesTheFile)
{
    const SheetRun r =
        Sheet("--batch -", std::string("350,4\0,3,29.8,N,18,25.3,8,15,N,62,30,W\n", 39) + "\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "line 1: the file is UTF-16 text: save it as CSV, UTF-8, comma-separated; no sight "
              "reduced\n");
    EXPECT_EQ(r.out, "");
}

}  // namespace
