// SPDX-License-Identifier: GPL-3.0-or-later
#include <cmath>

#include "plot/number_text.h"
#include "plot/plot.h"
#include "plot/sailing.h"

namespace tohlu::plot {

namespace {

std::string CountWord(int n)
{
    static const char* const kWords[] = {"no",   "one",    "two",   "three", "four",
                                         "five", "six",    "seven", "eight", "nine",
                                         "ten",  "eleven", "twelve"};
    if (n >= 0 && n <= 12) return kWords[n];
    return detail::Fixed(n, 0);
}

std::string Place(Position p)
{
    return LatitudeText(p.lat) + " " + LongitudeText(p.lon);
}

std::string Bearing(double deg)
{
    return BearingText(deg) + "°";
}

// "2 h 10 min", "25 min": the time of a run.
std::string Duration(double hours)
{
    const long minutes = std::lround(std::fabs(hours) * 60);
    std::string s;
    if (minutes >= 60) s = detail::Fixed(static_cast<double>(minutes / 60), 0) + " h ";
    s += detail::Fixed(static_cast<double>(minutes % 60), 0) + " min";
    return s;
}

}  // namespace

void AppendTrustText(std::string& out, const Fix& fix)
{
    if (fix.lines == 2) {
        out += "cut ";
        detail::AppendFixed(out, std::round(fix.cut), 0);
        out += "°";
        return;
    }
    out += "largest ";
    detail::AppendFixed(out, fix.largest, 1);
    out += " miles";
}

std::string TrustText(const Fix& fix)
{
    std::string text;
    AppendTrustText(text, fix);
    return text;
}

std::string FixSentence(const Fix& fix)
{
    if (Refused(fix.status)) {
        if (fix.status == Status::PoorCut)
            return "No fix: the lines of position cut at " + detail::Fixed(fix.cut, 1) +
                   "°, under " + detail::Fixed(kLeastCut, 0) + "°.";
        std::string why = StatusText(fix.status);
        if (!why.empty()) why[0] = static_cast<char>(why[0] - 'A' + 'a');
        return "No fix: " + why;
    }
    std::string s = fix.running ? "Running fix " : "Fix ";
    s += Place(fix.position) + ", " + MilesText(fix.distance) + " miles " + Bearing(fix.bearing) +
         " from DR, " + CountWord(fix.lines) + " lines, " + TrustText(fix);
    const std::string message = fix.status == Status::Ok ? std::string() : FixMessage(fix);
    s += message.empty() ? std::string(".") : ". " + message;
    return s;
}

std::string FixMessage(const Fix& fix)
{
    if (Refused(fix.status) || fix.warnings.empty()) return StatusText(fix.status);
    std::string text;
    for (const Status warning : fix.warnings)
        text += (text.empty() ? "" : " ") + StatusText(warning);
    return text;
}

std::string LopSentence(const Lop& line)
{
    const Sight& s = line.sight;
    std::string text = "Line of position";
    if (!s.body.empty() || s.ut) {
        text += ", ";
        text += s.body;
        if (s.ut) text.append(s.body.empty() ? "" : " ").append(TimeText(*s.ut)).append(" UT");
    }
    if (line.status == Status::BadFigures) return text + ": none. " + StatusText(line.status);
    text += ": from DR " + Place(s.dr) + ", Zn " + detail::Fixed(s.zn, 1, 3) + "°, intercept " +
            detail::Fixed(s.intercept, 0) + (s.intercept == 1 ? " mile" : " miles");
    if (s.direction == 'T') text += " toward";
    if (s.direction == 'A') text += " away";
    text += "; the line runs " + detail::Fixed(line.direction, 1, 3) + "° to " +
            detail::Fixed(line.direction + 180, 1, 3) + "° through " + Place(line.point);
    if (line.advanced) {
        text += line.runHours < 0 ? ", retired " : ", advanced ";
        text += Duration(line.runHours) + " by " + detail::Fixed(line.runMiles, 1) + " miles " +
                Bearing(line.runBearing);
        if (line.toUt) text += " to " + TimeText(*line.toUt) + " UT";
        text += " from " + Place(line.drawnAt);
    }
    text += ".";
    if (line.status != Status::Ok) text.append(" ").append(StatusText(line.status));
    return text;
}

}  // namespace tohlu::plot
