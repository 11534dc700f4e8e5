// SPDX-License-Identifier: GPL-3.0-or-later
// A whole sight through conversion, reduction and worksheet. Whatever the
// entries, the outcome is a worksheet of fifteen lines with numbers where
// numbers stand, or a message and no worksheet; Abort is -1 exactly when no
// worksheet follows, and no working value is NaN or infinite.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <type_traits>

#include "reduction/record.h"
#include "sight_input.h"
#include "surface/text_surface.h"
#include "worksheet/work_sight.h"

namespace {

[[noreturn]] void Fail(const char* what, const std::string& detail = {})
{
    std::fprintf(stderr, "fuzz_sight: %s\n%s\n", what, detail.c_str());
    std::abort();
}

bool Known(const std::string& message)
{
    static const char* const checks[] = {"Meridian angle t must be at least 1'.",
                                         "Dec must be at least 1'.",
                                         "Latitude must be at least 1'."};
    for (const char* m : checks)
        if (message == m) return true;
    const std::string tail = " is out of the range of the tables.";
    return message.size() > tail.size() &&
           message.compare(message.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const tohlu::Entries e = tohlu::SightFromBytes(data, size);
    tohlu::Record r;
    tohlu::Initialize(r);
    tohlu::TextSurface surface;

    const tohlu::SightResult result = tohlu::WorkSight(r, e, surface);
    if (result.Stopped()) {
        const std::string& message = *result.message;
        if (!Known(message)) Fail("unknown message", message);
        if (r.Abort != -1) Fail("a message with Abort not -1");
        if (!surface.Empty()) Fail("a stopped reduction left printing on the surface");
        return 0;
    }
    if (r.Abort == -1) Fail("Abort -1 without a message");

    tohlu::VisitFields(r, [](const char* name, auto& field) {
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(field)>, double>)
            if (!std::isfinite(field)) Fail("a working value is not finite", name);
    });

    const auto lines = surface.Lines();
    const std::string text = surface.Text();
    if (lines.size() != 15) Fail("the worksheet does not have fifteen lines", text);
    for (const char* bad : {"nan", "inf", "NAN", "INF", "e+", "e-"})
        if (text.find(bad) != std::string::npos) Fail("non-numeric text on the worksheet", text);
    // Besides the fixed texts, a worksheet holds digits, signs, points, the
    // degree and minute signs and the direction letters; anything else means
    // a number printed wrongly.
    for (const unsigned char c : text)
        if (!(c == '\n' || c == ' ' || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
              c == '\'' || c == 0xC2 || c == 0xB0 ||
              std::string_view("ABCDEGHILMNOPRSTUWZ"
                               "abcdefghilmnoprstuvwyz"
                               "&()*+<=>~,")
                      .find(static_cast<char>(c)) != std::string_view::npos))
            Fail("unexpected character on the worksheet", text);
    return 0;
}
