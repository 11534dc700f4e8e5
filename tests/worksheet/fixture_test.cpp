// SPDX-License-Identifier: GPL-3.0-or-later
// Whole sights, entries to printed sheet, one fixture file each. A fixture
// holds the thirteen entries as "Name: text" lines (an empty text is an empty
// field), then a line "worksheet:" and the sheet exactly as printed, trailing
// blanks trimmed. Lines starting with "#" before the sheet are comments.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "reduction/entries.h"
#include "reduction/entry_rules.h"
#include "reduction/record.h"
#include "surface/text_surface.h"
#include "worksheet/work_sight.h"

namespace tohlu {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> FixtureFiles()
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(TOHLU_WORKSHEET_FIXTURES))
        if (entry.is_regular_file() && entry.path().extension() == ".txt")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

struct Fixture {
    std::map<std::string, std::string> texts;
    std::string sheet;
    bool hasSheet = false;
};

Fixture Read(const fs::path& file)
{
    Fixture f;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (f.hasSheet) {
            f.sheet += line + "\n";
        } else if (line == "worksheet:") {
            f.hasSheet = true;
        } else if (!line.empty() && line[0] != '#') {
            const auto colon = line.find(':');
            if (colon == std::string::npos) continue;
            std::string text = line.substr(colon + 1);
            text.erase(0, text.find_first_not_of(' '));
            f.texts[line.substr(0, colon)] = text;
        }
    }
    return f;
}

// Fills the entries from the fixture; false when one is missing.
bool FillEntries(const Fixture& f, Entries& e, std::string& missing)
{
    for (const EntryRule& entry : EntryTable()) {
        const auto it = f.texts.find(entry.column);
        // A list is named by the letter of its item.
        if (it == f.texts.end() || (entry.list && it->second.size() != 1))
            return missing = entry.column, false;
        e.*entry.text = entry.list ? ListItem(it->second[0]) : it->second;
    }
    return true;
}

class WorksheetFixture : public testing::TestWithParam<fs::path> {};

TEST_P(WorksheetFixture, PrintsTheSheetCharacterForCharacter)
{
    const Fixture f = Read(GetParam());
    ASSERT_TRUE(f.hasSheet) << "no worksheet: line";
    Entries e;
    std::string missing;
    ASSERT_TRUE(FillEntries(f, e, missing)) << "entry missing or malformed: " << missing;

    Record r;
    Initialize(r);
    TextSurface surface;
    const SightResult result = WorkSight(r, e, surface);
    ASSERT_FALSE(result.Stopped()) << *result.message;
    ASSERT_NE(r.Abort, -1);

    EXPECT_EQ(surface.Lines().size(), 15u);
    EXPECT_EQ(surface.Text(), f.sheet);
}

INSTANTIATE_TEST_SUITE_P(Sights, WorksheetFixture, testing::ValuesIn(FixtureFiles()),
                         [](const testing::TestParamInfo<fs::path>& info) {
                             std::string name = info.param.stem().string();
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

TEST(WorksheetFixtures, FolderHoldsTheWorkedSights)
{
    // Guards against a wrong folder path silently running no sight at all.
    EXPECT_FALSE(FixtureFiles().empty()) << TOHLU_WORKSHEET_FIXTURES;
}

}  // namespace
}  // namespace tohlu
