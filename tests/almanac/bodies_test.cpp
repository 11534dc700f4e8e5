// SPDX-License-Identifier: GPL-3.0-or-later
// The almanac's bodies, their names and the stars they stand for.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "almanac/almanac.h"
#include "erfa_reference.h"

namespace tohlu::almanac {
namespace {

// The 57 selected stars of the daily pages and Polaris, with the Bayer
// letter of each (as the almanac's star list and Bowditch identify them).
const struct {
    const char* name;
    const char* bayer;  // as Swiss Ephemeris' catalogue writes it
} kStars[] = {
    {"Acamar", "th-1Eri"},        {"Achernar", "alEri"},       {"Acrux", "alCru"},
    {"Adhara", "epCMa"},          {"Aldebaran", "alTau"},      {"Alioth", "epUMa"},
    {"Alkaid", "etUMa"},          {"Al Na'ir", "alGru"},       {"Alnilam", "epOri"},
    {"Alphard", "alHya"},         {"Alphecca", "alCrB"},       {"Alpheratz", "alAnd"},
    {"Altair", "alAql"},          {"Ankaa", "alPhe"},          {"Antares", "alSco"},
    {"Arcturus", "alBoo"},        {"Atria", "alTrA"},          {"Avior", "epCar"},
    {"Bellatrix", "gaOri"},       {"Betelgeuse", "alOri"},     {"Canopus", "alCar"},
    {"Capella", "alAur"},         {"Deneb", "alCyg"},          {"Denebola", "beLeo"},
    {"Diphda", "beCet"},          {"Dubhe", "alUMa"},          {"Elnath", "beTau"},
    {"Eltanin", "gaDra"},         {"Enif", "epPeg"},           {"Fomalhaut", "alPsA"},
    {"Gacrux", "gaCru"},          {"Gienah", "gaCrv"},         {"Hadar", "beCen"},
    {"Hamal", "alAri"},           {"Kaus Australis", "epSgr"}, {"Kochab", "beUMi"},
    {"Markab", "alPeg"},          {"Menkar", "alCet"},         {"Menkent", "thCen"},
    {"Miaplacidus", "beCar"},     {"Mirfak", "alPer"},         {"Nunki", "siSgr"},
    {"Peacock", "alPav"},         {"Pollux", "beGem"},         {"Procyon", "alCMi"},
    {"Rasalhague", "alOph"},      {"Regulus", "alLeo"},        {"Rigel", "beOri"},
    {"Rigil Kentaurus", "alCen"}, {"Sabik", "etOph"},          {"Schedar", "alCas"},
    {"Shaula", "laSco"},          {"Sirius", "alCMa"},         {"Spica", "alVir"},
    {"Suhail", "laVel"},          {"Vega", "alLyr"},           {"Zubenelgenubi", "al-2Lib"},
    {"Polaris", "alUMi"},
};

TEST(Bodies, TheAlmanacsStarsAndNoOthers)
{
    std::set<std::string> stars;
    for (const Body& body : Bodies())
        if (body.kind == BodyKind::Star) stars.insert(std::string(body.name));
    std::set<std::string> expected;
    for (const auto& star : kStars) expected.insert(star.name);
    EXPECT_EQ(stars, expected);

    // Each name's catalogue entry is the star of its Bayer letter (the
    // places themselves are checked against ERFA in erfa_test).
    for (const auto& star : kStars) {
        const BodyLookup found = FindBody(star.name);
        ASSERT_NE(found.body, nullptr) << star.name;
        const test::CatalogueStar entry =
            test::ReadCatalogueStar(std::string(found.body->catalogue_name));
        EXPECT_EQ(entry.bayer, star.bayer) << star.name;
    }
}

TEST(Bodies, FoundByNameInAnyCase)
{
    const struct {
        const char* typed;
        const char* found;
    } cases[] = {
        {"Sun", "Sun"},
        {"moon", "Moon"},
        {"VENUS", "Venus"},
        {"aries", "Aries"},
        {"rigil kentaurus", "Rigil Kentaurus"},
        {"  Al Na'ir ", "Al Na'ir"},
        {"ZUBENELGENUBI", "Zubenelgenubi"},
        // The common spellings: without the blank or the apostrophe, with a
        // typographer's apostrophe, as other tables and the daily pages'
        // own short names write them.
        {"Alnair", "Al Na'ir"},
        {"al nair", "Al Na'ir"},
        {"Al Na\u2019ir", "Al Na'ir"},
        {"Kaus Aust.", "Kaus Australis"},
        {"KausAustralis", "Kaus Australis"},
        {"Rigil Kent.", "Rigil Kentaurus"},
        {"Rigel Kentaurus", "Rigil Kentaurus"},
        {"Zuben el Genubi", "Zubenelgenubi"},
        {"Zuben-el-genubi", "Zubenelgenubi"},
        {"Ras Alhague", "Rasalhague"},
        {"El Nath", "Elnath"},
        {"Betelgeux", "Betelgeuse"},
        {"Shedar", "Schedar"},
        {"Etamin", "Eltanin"},
        {"Mirphak", "Mirfak"},
        {"Gienah Corvi", "Gienah"},
        {"Wega", "Vega"},
    };
    for (const auto& c : cases) {
        const BodyLookup found = FindBody(c.typed);
        ASSERT_NE(found.body, nullptr) << c.typed;
        EXPECT_EQ(found.body->name, c.found);
    }
}

TEST(Bodies, UnknownNamesRefused)
{
    // "Rigil" alone is Rigel or Rigil Kentaurus; "Gienah Cygni" another star.
    for (const char* typed :
         {"Vulcan", "Rigil", "Sirius B", "Sun Moon", "Mercury", "Gienah Cygni", "---"}) {
        const BodyLookup found = FindBody(typed);
        EXPECT_EQ(found.body, nullptr) << typed;
        EXPECT_NE(found.error.find(typed), std::string::npos) << found.error;
    }
    const BodyLookup empty = FindBody("   ");
    EXPECT_EQ(empty.body, nullptr);
    EXPECT_FALSE(empty.error.empty());
}

}  // namespace
}  // namespace tohlu::almanac
