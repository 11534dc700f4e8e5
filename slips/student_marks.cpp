// SPDX-License-Identifier: GPL-3.0-or-later
#include "slips/student_marks.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "worksheet/display211.h"
#include "worksheet/method_accuracy.h"
#include "worksheet/written_angle.h"

namespace tohlu::slips {

namespace {

// Minutes of arc: 18°30', 18°30.0', 18 30, 18-30, or decimal degrees 18.5,
// below the horizon with a minus sign before it.
std::optional<double> ReadHc(std::string_view s)
{
    // The limit of 90 and the flag set true are those ReadFigure gives for Ho, so Hc and Ho are
    // read from the same notations.
    return ReadWrittenAngle(s, 90, true);
}

// Degrees: 89, 089, 89.1, 089.1°.
std::optional<double> ReadZn(std::string_view s)
{
    // The view is this function's own copy, shortened as each part is taken. Whatever is left
    // after the number and its optional degree sign makes the whole text unreadable. Both 0 and
    // 360 pass, and marking takes them as the same direction.
    const std::optional<double> zn = TakeNumber(s);
    TakeAny(s, {kDegreeSign, kOrdinalSign});
    if (!zn || !s.empty() || *zn > 360) return std::nullopt;
    return *zn;
}

std::optional<double> ReadMiles(std::string_view s)
{
    // The number has to be the whole text: "5.0" is read, while "5 miles" leaves text over and
    // gives none.
    const std::optional<double> miles = TakeNumber(s);
    if (!miles || !s.empty()) return std::nullopt;
    return *miles;
}

bool SameInAnyCase(std::string_view a, std::string_view b)
{
    // The form of std::equal with both ends compares lengths too, so "t" does not match "toward".
    // Only the letters A to Z are folded; every other byte must match exactly.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        return lower(x) == lower(y);
    });
}

std::optional<double> ReadDirection(std::string_view s)
{
    for (const std::string_view toward : {"t", "toward", "towards"})
        if (SameInAnyCase(s, toward)) return 1;
    for (const std::string_view away : {"a", "away"})
        if (SameInAnyCase(s, away)) return -1;
    // Only the five listed words count. An abbreviation such as "tow" gives none rather than a
    // guess at the direction.
    return std::nullopt;
}

double Rounded(double value)
{
    // Halves go up, towards positive infinity: 2.5 gives 3 and -2.5 gives -2, where std::round
    // would give -3. To round to tenths, callers multiply by ten first.
    return std::floor(value + 0.5);
}

// The method's own difference from direct computation, rounded up to the
// worksheet's precision: 2' of Hc, 2.3 degrees of Zn.
const double kHcWithin = std::ceil(accuracy::kHcMinutesMax);
// Held in tenths, the unit in which Zn is compared. The small subtraction keeps a product a hair
// above a whole number, such as 23.000000000000004, from being raised by ceil to 24.
const double kZnTenthsWithin = std::ceil(accuracy::kZnDegreesMax * 10 - 1e-9);

}  // namespace

// The names are string literals, so the view returned stays valid for the life of the program.
std::string_view ColumnName(Figure figure)
{
    switch (figure) {
        case Figure::GHA:
            return "GHA";
        case Figure::Dec:
            return "Dec";
        case Figure::Ho:
            return "Ho";
        case Figure::Hc:
            return "Hc";
        case Figure::Zn:
            return "Zn";
        case Figure::Intercept:
            return "Intercept";
        case Figure::Direction:
            return "Direction";
    }
    return {};
}

std::optional<double> ReadFigure(Figure figure, std::string_view text)
{
    switch (figure) {
        case Figure::GHA:
            // GHA is read up to 360 with the flag off, where Ho and Hc take 90 with it on. Dec has
            // its own reader, since its name N or S gives the sign.
            return ReadWrittenAngle(text, 360, false);
        case Figure::Dec:
            return ReadWrittenDeclination(text);
        case Figure::Ho:
            return ReadWrittenAngle(text, 90, true);
        case Figure::Hc:
            return ReadHc(text);
        case Figure::Zn:
            return ReadZn(text);
        case Figure::Intercept:
            return ReadMiles(text);
        case Figure::Direction:
            return ReadDirection(text);
    }
    return std::nullopt;
}

std::string HowToWrite(Figure figure)
{
    switch (figure) {
        case Figure::GHA:
            return "write it as 123\u00b045.6' or 123 45.6";
        case Figure::Dec:
            return "write it with its name, as N 12\u00b034.5' or 12 34.5 S";
        case Figure::Ho:
            return "write it as 18\u00b025.3', 18 25.3 or 18.42";
        case Figure::Hc:
            return "write it as 18\u00b030', 18 30, 18-30 or 18.5";
        case Figure::Zn:
            return "write it as 089.1 or 89, from 0 to 360";
        case Figure::Intercept:
            return "write it in miles, as 5 or 5.0";
        case Figure::Direction:
            return "write T, A, Toward or Away";
    }
    return {};
}

std::string_view VerdictText(Verdict verdict)
{
    switch (verdict) {
        case Verdict::Agrees:
            return "agrees";
        case Verdict::Differs:
            return "differs";
        case Verdict::WithinAccuracy:
            return "differs (within the method's accuracy)";
        case Verdict::Untrusted:
            return "differs (where the method cannot be trusted)";
        case Verdict::WithinInterpolation:
            return "differs (within the almanac's interpolation)";
    }
    return {};
}

namespace {

// Against the method's figure as the worksheet prints it.
Mark MarkAgainstPrinted(Figure figure, double student, const Record& method)
{
    switch (figure) {
        case Figure::GHA:
        case Figure::Dec:
        case Figure::Ho:
            break;  // the form's, marked by MarkFormFigure
        case Figure::Hc: {
            // Both sides are whole minutes, so comparing with zero is exact. A student's 18°30.4'
            // rounds to 1110; against a printed 18°28' the difference is 2, still within the
            // method's accuracy, and 3 would differ.
            const double difference = Rounded(student) - (method.HcDeg * 60 + method.HcMin);
            return {difference == 0                      ? Verdict::Agrees
                    : std::fabs(difference) <= kHcWithin ? Verdict::WithinAccuracy
                                                         : Verdict::Differs,
                    difference};
        }
        case Figure::Zn: {
            double tenths = Rounded(student * 10) - Rounded(method.ZN * 10);
            // North is crossed here: a student's 0.4 against 359.8 gives 4 - 3598 = -3594 tenths,
            // which fmod leaves alone and the last step turns into 6, or 0.6 degrees. A student's
            // 360 against 0 gives 3600, which fmod brings to 0, so the two agree.
            tenths = std::fmod(tenths, 3600);
            if (tenths > 1800) tenths -= 3600;
            if (tenths <= -1800) tenths += 3600;
            return {tenths == 0                            ? Verdict::Agrees
                    : std::fabs(tenths) <= kZnTenthsWithin ? Verdict::WithinAccuracy
                                                           : Verdict::Differs,
                    tenths / 10};
        }
        case Figure::Intercept: {
            // The student's miles are rounded before comparing, so 5.4 agrees with 5. There is no
            // accuracy band here: a whole mile off already differs.
            const double difference = Rounded(student) - method.Intercept;
            return {difference == 0 ? Verdict::Agrees : Verdict::Differs, difference};
        }
        case Figure::Direction: {
            // Ho equal to Hc: the worksheet gives no direction, and a line of
            // no intercept has none to get wrong.
            const char printed = Direction(method);
            // The letter becomes the same +1 and -1 that ReadDirection gives, so the two can be
            // compared directly.
            const double worksheet = printed == 'T' ? 1 : printed == 'A' ? -1 : 0;
            return {worksheet == 0 || worksheet == student ? Verdict::Agrees : Verdict::Differs, 0};
        }
    }
    // GHA, Dec and Ho end here with Differs whatever the student wrote, so a caller must send them
    // to MarkFormFigure; FormFigure tells which they are.
    return {Verdict::Differs, 0};
}

}  // namespace

Mark MarkFigure(Figure figure, double student, const Record& method,
                const std::vector<Warning>& warnings)
{
    Mark mark = MarkAgainstPrinted(figure, student, method);
    const bool untrusted = (figure == Figure::Hc && HcUntrusted(warnings)) ||
                           (figure == Figure::Zn && ZnUntrusted(warnings));
    // This replaces WithinAccuracy as well as Differs, but leaves the difference as it was.
    // Agreement stands even where a warning applies.
    if (untrusted && mark.verdict != Verdict::Agrees) mark.verdict = Verdict::Untrusted;
    return mark;
}

Mark MarkFormFigure(Figure figure, double student, const sight::WholeSight& worked)
{
    // Worked figures and the exact values beside them, in tenths and minutes.
    double tenths = 0, exactMinutes = 0;
    // The worked figures are already whole tenths of a minute, while the exact ones are in degrees
    // and are brought to minutes here.
    switch (figure) {
        case Figure::GHA:
            tenths = worked.gha;
            exactMinutes = worked.almanac.exact_gha_deg * 60;
            break;
        case Figure::Dec:
            tenths = worked.dec;
            exactMinutes = worked.almanac.exact_dec_deg * 60;
            break;
        case Figure::Ho:
            tenths = worked.ho;
            exactMinutes = worked.altitude.ho.exact * 60;
            break;
        default:
            return {Verdict::Differs, 0};
    }
    double difference = Rounded(student * 10) - tenths;
    double fromExact = tenths - exactMinutes * 10;
    if (figure == Figure::GHA) {
        // The shorter way round 360 degrees.
        difference = std::remainder(difference, 216000);
        fromExact = std::remainder(fromExact, 216000);
    }
    // Within the interpolation: between the worked figure and the exact
    // value, or half a tenth past either (the exact value rounded).
    const double toExact = -fromExact;
    // With 6120 tenths worked and 6122.3 exact, differences from -0.5 to 2.8 pass: a student's
    // 6122 is within the interpolation, 6123 is not. Taking min and max with zero serves an exact
    // value on either side.
    const bool between =
        difference >= std::min(0.0, toExact) - 0.5 && difference <= std::max(0.0, toExact) + 0.5;
    // Zero always lies inside the band, so agreement has to be tested first.
    const Verdict verdict = difference == 0 ? Verdict::Agrees
                            : between       ? Verdict::WithinInterpolation
                                            : Verdict::Differs;
    return {verdict, difference / 10};
}

std::string DifferenceCell(Figure figure, double difference)
{
    char text[32];
    switch (figure) {
        case Figure::GHA:
        case Figure::Dec:
        case Figure::Ho:
        case Figure::Zn:
            std::snprintf(text, sizeof text, "%.1f", difference);
            return text;
        case Figure::Hc:
        case Figure::Intercept:
            std::snprintf(text, sizeof text, "%.0f", difference);
            return text;
        // A direction has no size of difference, so its cell is empty.
        case Figure::Direction:
            break;
    }
    return {};
}

std::string DifferenceWords(Figure figure, double difference)
{
    const std::string number = DifferenceCell(figure, difference);
    switch (figure) {
        case Figure::GHA:
        case Figure::Dec:
        case Figure::Ho:
        case Figure::Hc:
            return number + "'";
        case Figure::Zn:
            return number + "\u00b0";
        case Figure::Intercept:
            // Marking gives whole miles, so the test for 1 is exact, and -1 is singular too.
            return number + (std::fabs(difference) == 1 ? " mile" : " miles");
        case Figure::Direction:
            break;
    }
    return {};
}

// For a mark that does not agree: "differs" is written without looking at the verdict. The
// student's text goes in as written, not as the rounded value that was compared.
std::string HandBackLine(Figure f, std::string_view written, const Mark& mark,
                         std::string_view slipWords)
{
    std::string text = "student ";
    text += f == Figure::Intercept   ? "intercept"
            : f == Figure::Direction ? "direction"
                                     : ColumnName(f);
    text += ' ';
    text += written;
    text += " differs";
    // DifferenceWords is empty for a direction, so "by" is left out as well: "student direction A
    // differs".
    if (f != Figure::Direction) text += " by " + DifferenceWords(f, mark.difference);
    // A plain Differs adds no words, and since a mark has one verdict, at most one of these
    // endings is added.
    if (mark.verdict == Verdict::WithinAccuracy) text += " (within the method's accuracy)";
    if (mark.verdict == Verdict::WithinInterpolation)
        text += " (within the almanac's interpolation)";
    if (mark.verdict == Verdict::Untrusted)
        text += " (where the method cannot be trusted: check it by direct computation)";
    if (!slipWords.empty()) {
        text += ": ";
        text += slipWords;
    }
    return text;
}

}  // namespace tohlu::slips
