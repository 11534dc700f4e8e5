// SPDX-License-Identifier: GPL-3.0-or-later
// Columns and lines of the print surface, seen through its text form.
#include <gtest/gtest.h>

#include "surface/text_surface.h"

namespace tohlu {
namespace {

TEST(PrintSurface, TabPrintsBlanksUpToTheColumn)
{
    TextSurface s;
    s.Tab(5);
    s.Print("ab");
    EXPECT_EQ(s.Column(), 7);
    s.Tab(7);  // already there: nothing
    s.Print("c");
    s.EndLine();
    EXPECT_EQ(s.Lines(), (std::vector<std::string>{"    abc"}));
    EXPECT_EQ(s.Column(), 1);
    EXPECT_EQ(s.Line(), 1);
}

TEST(PrintSurface, ColumnBehindThePositionNeverSplitsTheLine)
{
    TextSurface s;
    s.Print("12345");
    s.Tab(3);  // behind, after a digit: one blank
    s.Print("x ");
    s.Tab(2);  // behind, already after a blank: nothing more
    s.Print("y");
    s.EndLine();
    s.Print("next");
    s.EndLine();
    EXPECT_EQ(s.Lines(), (std::vector<std::string>{"12345 x y", "next"}));
}

TEST(PrintSurface, OnceALineIsPushedRightNoItemRunsIntoTheTextBeforeIt)
{
    TextSurface s;
    s.Print("1.2");
    s.Tab(3);  // behind: the label moves right
    s.Print("-> A");
    s.Tab(s.Column());  // a column the push has brought the position to
    s.Print("491419");
    s.EndLine();
    s.Print("ab");
    s.Tab(3);  // a new line is not pushed: reaching the column prints nothing
    s.Print("c");
    s.EndLine();
    EXPECT_EQ(s.Lines(), (std::vector<std::string>{"1.2 -> A 491419", "abc"}));
}

TEST(PrintSurface, DegreeSignTakesOneColumn)
{
    TextSurface s;
    s.Print("71\u00b048'");
    EXPECT_EQ(s.Column(), 7);
}

TEST(PrintSurface, EmptyLinesCountAndTrailingBlanksAreTrimmed)
{
    TextSurface s;
    s.SetFontName("Courier New");
    s.SetCurrentY(2260);
    s.Print("a   ");
    s.EndLine();
    s.EndLine();
    s.Print("b");
    s.EndLine();
    EXPECT_EQ(s.Text(), "a\n\nb\n");
    EXPECT_EQ(s.CurrentY(), 2260);
    EXPECT_EQ(s.FontName(), "Courier New");
}

TEST(PrintSurface, ClearErasesAndReturnsToTheCorner)
{
    TextSurface s;
    s.Print("old");
    s.EndLine();
    s.Print("x");
    s.Clear();
    EXPECT_TRUE(s.Empty());
    EXPECT_EQ(s.Line(), 0);
    EXPECT_EQ(s.Column(), 1);
    s.Print("new");
    EXPECT_EQ(s.Text(), "new\n");
}

}  // namespace
}  // namespace tohlu
