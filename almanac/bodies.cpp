// SPDX-License-Identifier: GPL-3.0-or-later
// The almanac's bodies and their lookup by name.
#include <array>
#include <cctype>
#include <iterator>
#include <string>
#include <utility>

#include <swephexp.h>

#include "almanac/almanac.h"

namespace tohlu::almanac {

namespace {

constexpr Body Star(std::string_view name, std::string_view catalogue)
{
    return {name, BodyKind::Star, -1, catalogue};
}

// The 57 selected stars as the almanac's daily pages list them, and
// Polaris; beside each its name in Swiss Ephemeris' catalogue (Al Na'ir is
// Alnair there). The catalogue names two stars Menkar, and its search finds
// lambda Ceti: the almanac's is alpha Ceti, asked for by its Bayer letter.
// The tests check each name's star against an independent place.
constexpr std::array kBodies = {
    Body{"Sun", BodyKind::Sun, SE_SUN, ""},
    Body{"Moon", BodyKind::Moon, SE_MOON, ""},
    Body{"Venus", BodyKind::Planet, SE_VENUS, ""},
    Body{"Mars", BodyKind::Planet, SE_MARS, ""},
    Body{"Jupiter", BodyKind::Planet, SE_JUPITER, ""},
    Body{"Saturn", BodyKind::Planet, SE_SATURN, ""},
    Body{"Aries", BodyKind::Aries, -1, ""},
    Star("Acamar", "Acamar"),
    Star("Achernar", "Achernar"),
    Star("Acrux", "Acrux"),
    Star("Adhara", "Adhara"),
    Star("Aldebaran", "Aldebaran"),
    Star("Alioth", "Alioth"),
    Star("Alkaid", "Alkaid"),
    Star("Al Na'ir", "Alnair"),
    Star("Alnilam", "Alnilam"),
    Star("Alphard", "Alphard"),
    Star("Alphecca", "Alphecca"),
    Star("Alpheratz", "Alpheratz"),
    Star("Altair", "Altair"),
    Star("Ankaa", "Ankaa"),
    Star("Antares", "Antares"),
    Star("Arcturus", "Arcturus"),
    Star("Atria", "Atria"),
    Star("Avior", "Avior"),
    Star("Bellatrix", "Bellatrix"),
    Star("Betelgeuse", "Betelgeuse"),
    Star("Canopus", "Canopus"),
    Star("Capella", "Capella"),
    Star("Deneb", "Deneb"),
    Star("Denebola", "Denebola"),
    Star("Diphda", "Diphda"),
    Star("Dubhe", "Dubhe"),
    Star("Elnath", "Elnath"),
    Star("Eltanin", "Eltanin"),
    Star("Enif", "Enif"),
    Star("Fomalhaut", "Fomalhaut"),
    Star("Gacrux", "Gacrux"),
    Star("Gienah", "Gienah"),
    Star("Hadar", "Hadar"),
    Star("Hamal", "Hamal"),
    Star("Kaus Australis", "Kaus Australis"),
    Star("Kochab", "Kochab"),
    Star("Markab", "Markab"),
    Star("Menkar", ",alCet"),
    Star("Menkent", "Menkent"),
    Star("Miaplacidus", "Miaplacidus"),
    Star("Mirfak", "Mirfak"),
    Star("Nunki", "Nunki"),
    Star("Peacock", "Peacock"),
    Star("Pollux", "Pollux"),
    Star("Procyon", "Procyon"),
    Star("Rasalhague", "Rasalhague"),
    Star("Regulus", "Regulus"),
    Star("Rigel", "Rigel"),
    Star("Rigil Kentaurus", "Rigil Kentaurus"),
    Star("Sabik", "Sabik"),
    Star("Schedar", "Schedar"),
    Star("Shaula", "Shaula"),
    Star("Sirius", "Sirius"),
    Star("Spica", "Spica"),
    Star("Suhail", "Suhail"),
    Star("Vega", "Vega"),
    Star("Zubenelgenubi", "Zubenelgenubi"),
    Star("Polaris", "Polaris"),
};

// Other spellings of the stars' names, as other almanacs, sight reduction
// tables and star finders write them, the daily pages' own short "Kaus
// Aust." and "Rigil Kent." among them; each beside the almanac's name. Only
// spellings of the one star: no other name that could be taken for
// another star's.
constexpr std::pair<std::string_view, std::string_view> kSpellings[] = {
    {"Adara", "Adhara"},
    {"Alnath", "Elnath"},
    {"Alphekka", "Alphecca"},
    {"Betelgeux", "Betelgeuse"},
    {"Betelgeuze", "Betelgeuse"},
    {"Difda", "Diphda"},
    {"Eltamin", "Eltanin"},
    {"Etamin", "Eltanin"},
    {"Gienah Corvi", "Gienah"},
    {"Kaus Aust.", "Kaus Australis"},
    {"Mirphak", "Mirfak"},
    {"Mirphac", "Mirfak"},
    {"Rasalague", "Rasalhague"},
    {"Rigil Kent.", "Rigil Kentaurus"},
    {"Rigel Kentaurus", "Rigil Kentaurus"},
    {"Schedir", "Schedar"},
    {"Shedar", "Schedar"},
    {"Shedir", "Schedar"},
    {"Wega", "Vega"},
};

// The key a name is known by: its letters and digits in lower case, with
// blanks, hyphens, points and apostrophes (' ’ ‘ ʼ ` ´) passed over, so
// that "Al Na'ir", "Alnair", "al nair" and "Al Na’ir" are one name.
std::string Key(std::string_view name)
{
    std::string key;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (c == ' ' || c == '\t' || c == '-' || c == '.' || c == '\'' || c == '`') continue;
        const std::string_view rest = name.substr(i);
        if (rest.substr(0, 3) == "\u2019" || rest.substr(0, 3) == "\u2018") {
            i += 2;
            continue;
        }
        if (rest.substr(0, 2) == "\u02bc" || rest.substr(0, 2) == "\u00b4") {
            i += 1;
            continue;
        }
        key += static_cast<char>(std::tolower(c));
    }
    return key;
}

std::string_view Trimmed(std::string_view s)
{
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// The keys of the bodies' names and of the other spellings, in the tables'
// order: made once, as every sight's body is looked up.
struct KnownKeys {
    std::array<std::string, kBodies.size()> bodies;
    std::array<std::string, std::size(kSpellings)> spellings;
};

const KnownKeys& Known()
{
    static const KnownKeys known = [] {
        KnownKeys k;
        for (std::size_t i = 0; i < kBodies.size(); ++i) k.bodies[i] = Key(kBodies[i].name);
        for (std::size_t i = 0; i < std::size(kSpellings); ++i)
            k.spellings[i] = Key(kSpellings[i].first);
        return k;
    }();
    return known;
}

}  // namespace

std::span<const Body> Bodies()
{
    return kBodies;
}

BodyLookup FindBody(std::string_view name)
{
    const std::string_view wanted = Trimmed(name);
    const std::string key = Key(wanted);
    if (!key.empty()) {
        const KnownKeys& known = Known();
        std::string_view almanacName;
        for (std::size_t i = 0; i < std::size(kSpellings); ++i)
            if (known.spellings[i] == key) almanacName = kSpellings[i].second;
        for (std::size_t i = 0; i < kBodies.size(); ++i)
            if (known.bodies[i] == key || kBodies[i].name == almanacName) return {&kBodies[i], {}};
    }
    if (wanted.empty()) return {nullptr, "no body named"};
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) of the
    // same text made with operator+.
    std::string error = "\"";
    error.append(wanted);
    error.append(
        "\" is not a body of the Nautical Almanac (the Sun, the Moon, Venus, Mars, "
        "Jupiter, Saturn, Aries, its 57 selected stars and Polaris)");
    return {nullptr, error};
}

}  // namespace tohlu::almanac
