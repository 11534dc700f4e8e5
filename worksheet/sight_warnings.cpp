// SPDX-License-Identifier: GPL-3.0-or-later
#include "worksheet/sight_warnings.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "worksheet/display211.h"
#include "worksheet/method_accuracy.h"

namespace tohlu {

namespace {

// The compiler checks each format against its numbers.
[[gnu::format(printf, 1, 2)]] std::string Printed(const char* format, ...)
{
    char text[320];
    std::va_list numbers;
    va_start(numbers, format);
    std::vsnprintf(text, sizeof text, format, numbers);
    va_end(numbers);
    return text;
}

bool Has(const std::vector<Warning>& warnings, WarningKind kind)
{
    return std::any_of(warnings.begin(), warnings.end(),
                       [kind](const Warning& w) { return w.kind == kind; });
}

}  // namespace

std::vector<Warning> SightWarnings(const Record& r)
{
    std::vector<Warning> warnings;
    // The latitude as the reduction used it, to the whole minute.
    const double latitude = std::fabs(r.L);
    if (latitude > accuracy::kTrustedLatitude) {
        const accuracy::Band& band = accuracy::BandOf(accuracy::kLatitudeBands, latitude);
        warnings.push_back(
            {WarningKind::NearThePole,
             Printed("latitude over %.0f\u00b0: so near the pole the method's Zn is less "
                     "accurate (within %.1f\u00b0 of direct computation in 99%% of sights, "
                     "against %.1f\u00b0 below %.0f\u00b0); check Zn by direct computation",
                     accuracy::kTrustedLatitude, band.znDegrees99, accuracy::kZnDegrees99,
                     accuracy::kTrustedLatitude)});
    }
    if (r.Hc > accuracy::kTrustedAltitude) {
        const accuracy::Band& band = accuracy::BandOf(accuracy::kAltitudeBands, r.Hc);
        warnings.push_back(
            {WarningKind::NearTheZenith,
             Printed("Hc over %.0f\u00b0: so near the zenith the method's Hc and Zn are less "
                     "accurate (within %.1f' and %.1f\u00b0 of direct computation in 99%% of "
                     "sights, against %.1f' and %.1f\u00b0 below %.0f\u00b0); check them by "
                     "direct computation",
                     accuracy::kTrustedAltitude, band.hcMinutes99, band.znDegrees99,
                     accuracy::kHcMinutes99, accuracy::kZnDegrees99, accuracy::kTrustedAltitude)});
    }
    if (r.Hc < 0)
        warnings.push_back({WarningKind::BelowTheHorizon,
                            "Hc " + HcText(r) +
                                " is below the horizon, where a body is rarely seen: check the "
                                "LHA (GHA and DR Lo) and the names of Dec, L and Lo"});
    if (r.Intercept > accuracy::kLongInterceptMiles)
        warnings.push_back(
            {WarningKind::LongIntercept,
             Printed("intercept over %.0f miles: usually a slip in the LHA, a name or Ho, "
                     "not a line of position; check them",
                     accuracy::kLongInterceptMiles)});
    return warnings;
}

std::string WarningMessage(const std::vector<Warning>& warnings)
{
    std::string message;
    for (const Warning& warning : warnings) {
        if (!message.empty()) message += "\n\n";
        std::string sentence = warning.text;
        // Each text starts with an ASCII letter: "latitude", "Hc", "intercept".
        if (!sentence.empty() && sentence[0] >= 'a' && sentence[0] <= 'z') sentence[0] -= 'a' - 'A';
        message += sentence + '.';
    }
    return message;
}

bool HcUntrusted(const std::vector<Warning>& warnings)
{
    return Has(warnings, WarningKind::NearTheZenith);
}

bool ZnUntrusted(const std::vector<Warning>& warnings)
{
    return Has(warnings, WarningKind::NearThePole) || Has(warnings, WarningKind::NearTheZenith);
}

}  // namespace tohlu
