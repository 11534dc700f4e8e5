// SPDX-License-Identifier: GPL-3.0-or-later
// tohlu-sheet --batch: CSV as spreadsheets save it, one sight a line, each
// printed as the single-sight command prints it.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/sheet/sheet_run.h"

namespace {

using tohlu::test::Sheet;
using tohlu::test::SheetRun;

constexpr const char* kExample1 = "350,41.7,3,29.8,N,18,25.3,8,15,N,62,30,W";
constexpr const char* kExample2 = "75,19.4,5,11.7,N,50,44.2,13,11,S,40,18,W";
constexpr const char* kExample1Args = "350 41.7 3 29.8 N 18 25.3 8 15 N 62 30 W";
constexpr const char* kExample2Args = "75 19.4 5 11.7 N 50 44.2 13 11 S 40 18 W";
constexpr const char* kHeader =
    "GHADeg,GHAMin,DecDeg,DecMin,DecName,HoDeg,HoMin,LDeg,LMin,LName,LoDeg,LoMin,LoName";
constexpr const char* kSummaryHeader = "line,Hc,Zn,intercept,direction,message,warning\n";

std::string Row1(int line)
{
    return std::to_string(line) + ",18\u00b030',089.1,5,A,,\n";
}
std::string Row2(int line)
{
    return std::to_string(line) + ",50\u00b040',295.6,4,T,,\n";
}

struct BatchCase {
    const char* name;
    std::string input;
    std::string rows;  // the summary after its header
    std::string err;
    int status;
};

void PrintTo(const BatchCase& c, std::ostream* os)
{
    *os << c.name;
}

class SummaryOfFile : public testing::TestWithParam<BatchCase> {};

TEST_P(SummaryOfFile, GivesRowsErrorsAndStatus)
{
    const BatchCase& c = GetParam();
    const SheetRun run = Sheet("--batch - --summary", c.input);
    EXPECT_EQ(run.out, kSummaryHeader + c.rows);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.status, c.status);
}

const std::string e1 = kExample1, e2 = kExample2, header = kHeader;
const std::string kNotUtf8 = "warning: the file is not UTF-8 text (the byte ";
const std::string kSaveAsUtf8 =
    "): save it as CSV, UTF-8, comma-separated (in Excel \"CSV UTF-8 (Comma delimited)\")";
const std::string kAsExcelSaves =
    " in Windows-1252, as Excel's \"CSV (Comma delimited)\" saves it" + kSaveAsUtf8;

INSTANTIATE_TEST_SUITE_P(
    Files, SummaryOfFile,
    testing::Values(
        BatchCase{"NoHeader", e1 + "\n" + e2 + "\n", Row1(1) + Row2(2), "", 0},
        BatchCase{"HeaderCrlfAndNoLastLineEnd", header + "\r\n" + e1 + "\r\n" + e2,
                  Row1(2) + Row2(3), "", 0},
        // Excel's "CSV UTF-8" starts with a byte order mark; names in any case.
        BatchCase{"ByteOrderMarkAndLowerCaseHeader",
                  "\xEF\xBB\xBFghadeg,ghamin,decdeg,decmin,decname,hodeg,homin,ldeg,lmin,lname,"
                  "lodeg,lomin,loname\n" +
                      e1 + "\n",
                  Row1(2), "", 0},
        BatchCase{"HeaderInAnotherOrder",
                  "LoName,LoMin,LoDeg,LName,LMin,LDeg,HoMin,HoDeg,DecName,DecMin,DecDeg,GHAMin,"
                  "GHADeg\nW,30,62,N,15,8,25.3,18,N,29.8,3,41.7,350\n",
                  Row1(2), "", 0},
        BatchCase{
            "QuotedFieldsAndBlanks",
            "\"350\", \"41.7\" ,3,29.8,\"N\",18,25.3,8,15,N,62,30,W\n"
            "75,\"19.4,\",5,11.7,N,50,44.2,13,11,S,40,18,W\n",
            Row1(1) + "2,,,,,\"GHA minutes \"\"19.4,\"\": the decimal point is \"\".\"\"\",\n",
            "line 2: GHA minutes \"19.4,\": the decimal point is \".\"\n", 1},
        BatchCase{
            "CommentsBlankLinesAndEmptyRows",
            "# class of 2026\n\n   \n" + e1 + "\n,,,,,,,,,,,,\n  # second watch\n" + e2 + "\n",
            Row1(4) + Row2(7), "", 0},
        BatchCase{"EachBadLineKindAndTheRestGoOn",
                  "1,2,3\n" + e1 + ",1\n350,41.7,3,29.8,N,18,25.3,8,15,N,62,30,X\n" + e1 +
                      "\n350,\"41.7,3\n350,41.7,3,29.8,N,18,25.3,8,15,x,62,30,W\n"
                      "3500,41.7,3,29.8,N,18,25.3,8,15,N,62,30,W\n"
                      "350,4\xff,3,29.8,N,18,25.3,8,15,N,62,30,W\n"
                      "350,41.7,3,29.8,N,18,25.3,8,15,N,62,30,\"W\"x\n" +
                      e2 + "\n",
                  // A refused line keeps its row, with the reason.
                  "1,,,,,\"expected 13 fields, found 3\",\n"
                  "2,,,,,\"expected 13 fields, found 14\",\n"
                  "3,,,,,LoName must be W or E,\n" +
                      Row1(4) +
                      "5,,,,,a quoted field is not closed,\n"
                      "6,,,,,LName must be N or S,\n"
                      "7,,,,,\"GHA degrees \"\"3500\"\": the field holds at most 3 characters\",\n"
                      "8,,,,,\"GHA minutes \"\"4\\xFF\"\": the text is not valid UTF-8\",\n"
                      "9,,,,,text after the closing quote of a field,\n" +
                      Row2(10),
                  "line 1: expected 13 fields, found 3\n"
                  "line 2: expected 13 fields, found 14\n"
                  "line 3: LoName must be W or E\n"
                  "line 5: a quoted field is not closed\n"
                  "line 6: LName must be N or S\n"
                  "line 7: GHA degrees \"3500\": the field holds at most 3 characters\n"
                  "line 8: " +
                      kNotUtf8 + "FF, \u00ff" + kAsExcelSaves + "\n" +
                      "line 8: GHA minutes \"4\\xFF\": the text is not valid UTF-8\n"
                      "line 9: text after the closing quote of a field\n",
                  1},
        // A header that cannot be read orders no row: the run ends on it.
        BatchCase{"HeaderThatMissesAField", "GHADeg,GHAMin,DecDeg\n" + e1 + "\n", "",
                  "line 1: the header does not name DecMin, DecName, HoDeg, HoMin, LDeg, LMin, "
                  "LName, LoDeg, LoMin, LoName; no sight reduced\n",
                  1},
        BatchCase{"HeaderWithOneNameMisspeltAfterReorderedOnes",
                  "LoMin,GHAMin,DecDeg,DecMin,DecName,HoDeg,HoMin,LDeg,LMin,LName,LoDeg,GHADeg,"
                  "LoNmae\n30,41.7,3,29.8,N,18,25.3,8,15,N,62,350,W\n",
                  "", "line 1: the header does not name LoName; no sight reduced\n", 1},
        BatchCase{"HeaderThatNamesAFieldTwice",
                  "GHADeg,GHADeg,DecDeg,DecMin,DecName,HoDeg,HoMin,LDeg,LMin,LName,LoDeg,LoMin,"
                  "LoName\n" +
                      e1 + "\n",
                  "", "line 1: the header names GHADeg twice; no sight reduced\n", 1},
        BatchCase{"HeaderWithFurtherAndEmptyTrailingColumns",
                  "Watch," + header + ",Note,,\nfirst," + e1 + ",clear,,\nsecond," + e2 + ",,\n",
                  Row1(2) + Row2(3), "", 0},
        BatchCase{"ByteOrderMarksOfJoinedFiles",
                  "\xEF\xBB\xBF" + header + "\n" + e1 + "\n\xEF\xBB\xBF" + e2 + "\n",
                  Row1(2) + Row2(3), "", 0},
        BatchCase{"LinesEndedByCrAlone", header + "\r" + e1 + "\r" + e2 + "\r", Row1(2) + Row2(3),
                  "", 0},
        // Excel's "CSV (Comma delimited)" saves in the Windows code page:
        // said once, and each line read as it stands.
        BatchCase{"Windows1252",
                  header + ",Note\n" + e1 + ",Zo\xEB\n" + e2 + ",3\xB0\n" +
                      "350,41.7,3,29.8,N,18,25\x85,8,15,N,62,30,W,\n",
                  Row1(2) + Row2(3) +
                      "4,,,,,\"Ho minutes \"\"25\\x85\"\": the text is not valid UTF-8\",\n",
                  "line 2: " + kNotUtf8 + "EB, \u00eb" + kAsExcelSaves +
                      "\nline 4: Ho minutes \"25\\x85\": the text is not valid UTF-8\n",
                  1},
        // A byte Windows-1252 leaves undefined is named alone.
        BatchCase{"NotUtf8NorWindows1252", "# \x81\n" + e1 + "\n", Row1(2),
                  "line 1: " + kNotUtf8 + "81" + kSaveAsUtf8 + "\n", 0},
        BatchCase{"Utf16", std::string("\xFF\xFEG\0H\0A\0D\0e\0g\0\n\0", 16), "",
                  "line 1: the file is UTF-16 text: save it as CSV, UTF-8, comma-separated; no "
                  "sight reduced\n",
                  1},
        BatchCase{"Utf16WithoutItsMark", std::string("3\0005\0000\0,\0", 8), "",
                  "line 1: the file is UTF-16 text: save it as CSV, UTF-8, comma-separated; no "
                  "sight reduced\n",
                  1},
        BatchCase{"Semicolons",
                  "GHADeg;GHAMin;DecDeg;DecMin;DecName;HoDeg;HoMin;LDeg;LMin;LName;LoDeg;LoMin;"
                  "LoName\n350;41,7;3;29,8;N;18;25,3;8;15;N;62;30;W\n",
                  "",
                  "line 1: the fields are separated by \";\", not commas: save it as CSV, UTF-8, "
                  "comma-separated; no sight reduced\n",
                  1},
        BatchCase{"Tabs", "350\t41.7\t3\t29.8\tN\t18\t25.3\t8\t15\tN\t62\t30\tW\n", "",
                  "line 1: the fields are separated by tabs, not commas: save it as CSV, UTF-8, "
                  "comma-separated; no sight reduced\n",
                  1},
        BatchCase{"ASemicolonLineAmongCommaLines",
                  e1 + "\n350;41.7;3;29.8;N;18;25.3;8;15;N;62;30;W\n",
                  Row1(1) + "2,,,,,\"the fields are separated by \"\";\"\", not commas: save it as "
                            "CSV, UTF-8, comma-separated\",\n",
                  "line 2: the fields are separated by \";\", not commas: save it as CSV, UTF-8, "
                  "comma-separated\n",
                  1},
        // A European spreadsheet writes a decimal comma and quotes the field.
        BatchCase{"DecimalCommas", "350,\"41,7\",3,\"29,8\",N,18,\"25,3\",8,15,N,62,30,W\n",
                  "1,,,,,\"GHA minutes \"\"41,7\"\": the decimal point is \"\".\"\"\",\n",
                  "line 1: GHA minutes \"41,7\": the decimal point is \".\"\n", 1},
        // Counted as the window counts: the degree sign is one character.
        BatchCase{"ByteOrderMarkInsideALine",
                  "350,\xEF\xBB\xBF"
                  "41.7,3,29.8,N,18,25.3,8,15,N,62,30,W\n",
                  "1,,,,,\"GHA minutes \"\"\\u{FEFF}41.7\"\": the field takes digits and one "
                  "point\",\n",
                  "line 1: GHA minutes \"\\u{FEFF}41.7\": the field takes digits and one point\n",
                  1},
        BatchCase{"StoppedReductionsGiveTheirMessage",
                  "62,30,20,,N,30,,40,,N,62,30,W\n350,41.7,3,29.8,N,,99999,8,15,N,62,30,W\n",
                  "1,,,,,Meridian angle t must be at least 1'.,\n"
                  "2,,,,,Ho minutes 99999 is beyond 59.9,\n",
                  "line 2: Ho minutes 99999 is beyond 59.9\n", 1},
        BatchCase{"EmptyFile", "", "", "", 0}, BatchCase{"OnlyAHeader", header + "\n", "", "", 0},
        // Two files joined with cat, each with its own order: each header
        // orders the rows after it.
        BatchCase{"JoinedFilesWithTheirOwnHeaders",
                  "LoName,LoMin,LoDeg,LName,LMin,LDeg,HoMin,HoDeg,DecName,DecMin,DecDeg,GHAMin,"
                  "GHADeg\nW,30,62,N,15,8,25.3,18,N,29.8,3,41.7,350\n" +
                      header + "\n" + e2 + "\n",
                  Row1(2) + Row2(4), "", 0},
        BatchCase{"AHeaderAfterHeaderlessRows", e1 + "\nNote," + header + "\nwatch 2," + e2 + "\n",
                  Row1(1) + Row2(3), "", 0},
        // A later header that misses a field cannot order the rows after it.
        BatchCase{"ALaterHeaderThatMissesAField", e1 + "\nGHADeg,GHAMin,DecDeg\n" + e2 + "\n",
                  Row1(1),
                  "line 2: the header does not name DecMin, DecName, HoDeg, HoMin, LDeg, LMin, "
                  "LName, LoDeg, LoMin, LoName; the rest of the file is not read\n",
                  1},
        // A first line of words that is neither a sight nor the header: the
        // rows after it would be read in an order they may not have.
        BatchCase{"ATitleBeforeTheHeader", "Week 3,,,,,,\n" + header + "\n" + e1 + "\n", "",
                  "line 1: neither a sight nor a header naming the fields (expected 13 fields, "
                  "found 7); a title line can be kept as a comment, after #; no sight reduced\n",
                  1},
        BatchCase{"AHeaderOfOtherNames",
                  "GHA deg,GHA min,Dec deg,Dec min,Dec name,Ho deg,Ho min,Lat deg,Lat min,Lat "
                  "name,Lon deg,Lon min,Lon name\n" +
                      e1 + "\n",
                  "",
                  "line 1: neither a sight nor a header naming the fields (GHA degrees \"GHA "
                  "deg\": the field takes digits only); a title line can be kept as a comment, "
                  "after #; no sight reduced\n",
                  1},
        // A zero byte anywhere is wide text, even after a blank first line.
        BatchCase{"Utf16AfterABlankLine", std::string("\n\0003\0005\0000\0,\0", 10), "",
                  "line 2: the file is UTF-16 text: save it as CSV, UTF-8, comma-separated; no "
                  "sight reduced\n",
                  1},
        BatchCase{"Utf32",
                  std::string("\xFF\xFE\0\0"
                              "3\0\0\0"
                              "5\0\0\0\n\0\0\0",
                              16),
                  "",
                  "line 1: the file is UTF-32 text: save it as CSV, UTF-8, comma-separated; no "
                  "sight reduced\n",
                  1},
        BatchCase{"AZeroByteAfterSights",
                  e1 + "\n" + std::string("350,41.7\0,3", 12) + "\n" + e2 + "\n", Row1(1),
                  "line 2: the file is UTF-16 text: save it as CSV, UTF-8, comma-separated; the "
                  "rest of the file is not read\n",
                  1},
        // The sight's own warnings, in its row and on err; exit 0.
        BatchCase{
            "SightsTheMethodWarnsOf",
            "247,56.4,5,29.8,N,5,47.7,89,59,N,52,39,E\n"
            "98,46.0,10,0,N,0,12,40,0,N,0,0,W\n",
            "1,5\u00b031',178.5,17,T,,\"latitude over 70\u00b0: so near the pole the method's "
            "Zn is less accurate (within 21.3\u00b0 of direct computation in 99% of sights, "
            "against 0.3\u00b0 below 70\u00b0); check Zn by direct computation\"\n"
            "2,-0\u00b012',283.3,24,T,,\"Hc -0\u00b012' is below the horizon, where a body is "
            "rarely seen: check the LHA (GHA and DR Lo) and the names of Dec, L and Lo\"\n",
            "line 1: warning: latitude over 70\u00b0: so near the pole the method's Zn is less "
            "accurate (within 21.3\u00b0 of direct computation in 99% of sights, against "
            "0.3\u00b0 below 70\u00b0); check Zn by direct computation\n"
            "line 2: warning: Hc -0\u00b012' is below the horizon, where a body is rarely "
            "seen: check the LHA (GHA and DR Lo) and the names of Dec, L and Lo\n",
            0}),
    [](const testing::TestParamInfo<BatchCase>& info) { return std::string(info.param.name); });

// Each sight prints exactly what the command prints for it alone, so none
// depends on the sights before it: a stopped one sits between the examples.
TEST(BatchWorksheets, AreTheSingleSightOutputs)
{
    const SheetRun one = Sheet(kExample1Args);
    const SheetRun two = Sheet(kExample2Args);
    const SheetRun stopped = Sheet("180 '' 20 '' N 30 '' 40 '' N '' '' W");
    ASSERT_EQ(one.status, 0);
    ASSERT_EQ(two.status, 0);
    ASSERT_EQ(stopped.out, "message: S is out of the range of the tables.\n");

    const SheetRun batch =
        Sheet("--batch -", e1 + "\n180,,20,,N,30,,40,,N,,,W\n# note\n" + e2 + "\n");
    EXPECT_EQ(batch.status, 0);
    EXPECT_EQ(batch.err, "");
    EXPECT_EQ(batch.out,
              "sight 1\n" + one.out + "\nsight 2\n" + stopped.out + "\nsight 4\n" + two.out + "\n");
}

TEST(BatchWorksheets, WithRecordFollowEachByItsRecord)
{
    const SheetRun single = Sheet(std::string("--record ") + kExample2Args);
    const SheetRun batch = Sheet("--batch - --record", e1 + "\n" + e2 + "\n");
    ASSERT_EQ(batch.status, 0);
    const std::string second = batch.out.substr(batch.out.find("sight 2\n"));
    EXPECT_EQ(second, "sight 2\n" + single.out + "\n");
}

TEST(BatchWorksheets, ReadAFileByName)
{
    char path[] = "/tmp/tohlu-batch-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    std::FILE* f = fdopen(fd, "w");
    std::fputs((header + "\n" + e2 + "\n").c_str(), f);
    std::fclose(f);
    const SheetRun run = Sheet(std::string("--summary --batch '") + path + "'");
    std::remove(path);
    EXPECT_EQ(run.out, kSummaryHeader + Row2(2));
    EXPECT_EQ(run.status, 0);

    const SheetRun missing = Sheet(std::string("--batch '") + path + "'");
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.err, std::string("tohlu-sheet: ") + path + ": No such file or directory\n");
}

}  // namespace
