// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a few sights' figures, a run, and a student's texts. Never a
// crash; a fix that is not refused has a finite position; the drawn sheet
// writes no number that is not finite; a position or time the program reads
// it writes back and reads again the same to the tenth of a minute.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "plot/plot.h"

namespace {

[[noreturn]] void Fail(const char* what, const std::string& detail = {})
{
    std::fprintf(stderr, "fuzz_plot: %s\n%s\n", what, detail.c_str());
    std::abort();
}

class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
    // A value from low to high in 65536 steps, a little past the ranges a
    // figure may take so that both edges are tried.
    double Within(double low, double high)
    {
        const unsigned v = Byte() << 8 | Byte();
        return low + (high - low) * v / 65535.0;
    }
    std::string_view Rest() const
    {
        return {reinterpret_cast<const char*>(data_) + at_, size_ - std::min(at_, size_)};
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

void CheckFinite(const std::string& text, const char* what)
{
    for (const char* bad : {"nan", "inf", "=\"-\""})
        if (text.find(bad) != std::string::npos) Fail(what, bad);
}

void CheckReadBack(std::string_view text)
{
    using namespace tohlu::plot;
    if (const auto lat = ParseLatitude(text)) {
        const auto again = ParseLatitude(LatitudeText(*lat));
        if (!again || std::fabs(*again - *lat) > 0.05 / 60 + 1e-12)
            Fail("latitude not read back", std::string(text));
    }
    if (const auto lon = ParseLongitude(text)) {
        const auto again = ParseLongitude(LongitudeText(*lon));
        // 180° W is written 180° E: the same meridian.
        if (!again || std::fabs(std::remainder(*again - *lon, 360.0)) > 0.05 / 60 + 1e-12)
            Fail("longitude not read back", std::string(text));
    }
    if (const auto ut = ParseTime(text)) {
        if (*ut < 0 || *ut >= 24) Fail("time out of the day", std::string(text));
        const auto again = ParseTime(TimeText(*ut));
        if (!again || std::fabs(std::remainder(*again - *ut, 24.0)) > 0.5 / 60 + 1e-12)
            Fail("time not read back", std::string(text));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace tohlu::plot;
    Bytes bytes(data, size);
    const int lines = bytes.Byte() % 5;
    const bool timed = bytes.Byte() & 1;
    std::vector<Sight> sights;
    for (int i = 0; i < lines; ++i) {
        Sight s;
        s.dr = {bytes.Within(-92, 92), bytes.Within(-400, 400)};
        s.zn = bytes.Within(-5, 365);
        s.intercept = std::round(bytes.Within(-3, 300));
        const char directions[] = {'T', 'A', 0, 'x'};
        s.direction = directions[bytes.Byte() % 4];
        if (timed) s.ut = bytes.Within(0, 30);
        if (timed && (bytes.Byte() & 1)) s.day = static_cast<long>(bytes.Within(-3, 3));
        // A run from this sight on, some of it given.
        const int given = bytes.Byte();
        if (given & 1) s.run.course = bytes.Within(-5, 365);
        if (given & 2) s.run.speed = bytes.Within(-1, 40);
        if (given & 4) s.run.drift = bytes.Within(-1, 6);
        s.timeOnly = (given & 0x18) == 0x18;
        s.notALine = given & 0x20;
        if (bytes.Byte() & 1) s.body = "Sun";
        sights.push_back(s);
    }
    std::optional<Run> run;
    if (bytes.Byte() & 1)
        run = Run{bytes.Within(-5, 365), bytes.Within(-1, 40), bytes.Within(-5, 365),
                  bytes.Within(-1, 6)};

    const Fix fix = FixOf(sights, run);
    const std::vector<LineError> errors(fix.lops.size(), LineError{2.12, 2.29});
    const double moved = FixMovedMiles(fix, errors);
    if (!(moved >= 0 && std::isfinite(moved)))
        Fail("a fix moved by no finite miles", FixSentence(fix));
    if (!Refused(fix.status) &&
        !(std::isfinite(fix.position.lat) && std::isfinite(fix.position.lon) &&
          std::isfinite(fix.distance) && std::isfinite(fix.bearing)))
        Fail("a fix without a finite position", FixSentence(fix));
    if (!Refused(fix.status) && (fix.bearing < 0 || fix.bearing >= 360))
        Fail("bearing out of range", FixSentence(fix));
    const Sheet sheet = DrawFix(fix, "fuzz");
    CheckFinite(Svg(sheet), "the SVG of a fix");
    CheckFinite(Pdf(sheet), "the PDF of a fix");
    if (!sights.empty()) CheckFinite(Svg(DrawLine(LineOfPosition(sights[0]))), "a line's SVG");
    for (const Lop& line : fix.lops) (void)LopSentence(line);

    CheckReadBack(bytes.Rest());
    return 0;
}
