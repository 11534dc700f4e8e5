// tohlu-sheet: the reduce command of the window, on the command line.
//
//   tohlu-sheet [--record] GHADeg GHAMin DecDeg DecMin DecName HoDeg HoMin
//               LDeg LMin LName LoDeg LoMin LoName
//
// The ten field texts as typed (an empty argument is an empty field, and no
// text may be longer than its field holds) and the three list choices as one
// letter each: N or S, N or S, W or E.
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

#include "reduction/conversion.h"
#include "reduction/entries.h"
#include "reduction/ho211.h"
#include "reduction/record.h"
#include "worksheet/display211.h"
#include "worksheet/text_surface.h"

namespace {

constexpr const char* kUsage =
    "usage: tohlu-sheet [--record] GHADeg GHAMin DecDeg DecMin DecName(N|S) HoDeg HoMin "
    "LDeg LMin LName(N|S) LoDeg LoMin LoName(W|E)\n";

int Usage(const std::string& why = {})
{
    if (!why.empty()) std::fprintf(stderr, "tohlu-sheet: %s\n", why.c_str());
    std::fputs(kUsage, stderr);
    return 2;
}

bool ListItem(std::string_view letter, char first, char second, std::string& item)
{
    if (letter.size() != 1 || (letter[0] != first && letter[0] != second)) return false;
    item = std::string(1, letter[0]) + " ";
    return true;
}

void PrintRecord(tohlu::Record& r)
{
    std::puts("record:");
    tohlu::VisitFields(r, [](const char* name, auto& field) {
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(field)>, double>)
            std::printf("%s %.17g\n", name, field);
        else
            std::printf("%s %d\n", name, static_cast<int>(field));
    });
}

}  // namespace

int main(int argc, char** argv)
{
    int first = 1;
    bool withRecord = false;
    if (argc > 1 && std::strcmp(argv[1], "--record") == 0) {
        withRecord = true;
        first = 2;
    }
    if (argc - first != 13) return Usage();
    const char* const* a = argv + first;

    tohlu::Entries e;
    struct Text {
        const char* name;
        std::string* field;
        int maxLength;
        int arg;
    };
    const Text texts[] = {
        {"GHADeg", &e.txtGHADeg, tohlu::MaxLength::GHADeg, 0},
        {"GHAMin", &e.txtGHAMin, tohlu::MaxLength::GHAMin, 1},
        {"DecDeg", &e.txtDecDeg, tohlu::MaxLength::DecDeg, 2},
        {"DecMin", &e.txtDecMin, tohlu::MaxLength::DecMin, 3},
        {"HoDeg", &e.txtHoDeg, tohlu::MaxLength::HoDeg, 5},
        {"HoMin", &e.txtHoMin, tohlu::MaxLength::HoMin, 6},
        {"LDeg", &e.txtLDeg, tohlu::MaxLength::LDeg, 7},
        {"LMin", &e.txtLMin, tohlu::MaxLength::LMin, 8},
        {"LoDeg", &e.txtLoDeg, tohlu::MaxLength::LoDeg, 10},
        {"LoMin", &e.txtLoMin, tohlu::MaxLength::LoMin, 11},
    };
    for (const Text& t : texts) {
        *t.field = a[t.arg];
        if (static_cast<int>(t.field->size()) > t.maxLength)
            return Usage(std::string(t.name) + " holds at most " + std::to_string(t.maxLength) +
                         " characters");
    }
    if (!ListItem(a[4], 'N', 'S', e.cboDec)) return Usage("DecName must be N or S");
    if (!ListItem(a[9], 'N', 'S', e.cboL)) return Usage("LName must be N or S");
    if (!ListItem(a[12], 'W', 'E', e.cboLo)) return Usage("LoName must be W or E");

    tohlu::Record r;
    tohlu::Initialize(r);
    tohlu::DecimalDegrees(r, e);
    tohlu::TextSurface surface;
    // A stopped reduction is an answer, not a failure of the tool: exit 0.
    if (const auto message = tohlu::HO211(r, e, surface))
        std::printf("message: %s\n", message->c_str());
    // The worksheet follows a reduction that ran to its end, as on the window.
    if (r.Abort != -1) {
        tohlu::Display211(r, e, surface);
        std::fputs(surface.Text().c_str(), stdout);
    }

    if (withRecord) PrintRecord(r);
    return 0;
}
