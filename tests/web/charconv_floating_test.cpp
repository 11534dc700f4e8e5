// SPDX-License-Identifier: GPL-3.0-or-later
// The floating-point to_chars and from_chars the web build supplies for its
// C++ library, against what the Linux build's library gives: every digit of
// printf's "%.14e" and "%.*f", and the double nearest a long decimal. Built by
// web/CMakeLists.txt for Node, run by the page's checks; prints each
// disagreement and exits 1 on any.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>

namespace {

struct Printed {
    double value;
    const char* text;
};

// Tenths and minutes as the worksheet holds them, the ends of the doubles,
// and values whose fifteenth digit is decided by the binary value alone.
const Printed kPrinted[] = {
    {0x1.999999999999ap-4, "1.00000000000000e-01"},
    {0x1.6b3333333333p+5, "4.54000000000000e+01"},
    {0x1.6e64333333333p+15, "4.68981000000000e+04"},
    {0x1.df9999999999ap+5, "5.99500000000000e+01"},
    {0x1.999999999999ap-5, "5.00000000000000e-02"},
    {0x1.5555555555555p-2, "3.33333333333333e-01"},
    {0x1.b69b4ba630f35p+56, "1.23456789012346e+17"},
    {0x1.02e85be180b74p-13, "1.23456789012346e-04"},
    {0x1p+53, "9.00719925474099e+15"},
    {0x1.7e43c8800759cp+996, "1.00000000000000e+300"},
    {0x1.fffffffffffffp+1023, "1.79769313486232e+308"},
    {0x1p-1022, "2.22507385850720e-308"},
    {0x0.0000000000001p-1022, "4.94065645841247e-324"},
};

// Fixed notation to a number of decimals, as the plotting sheet's SVG and
// PDF write their coordinates: ties and near-ties decided by the binary
// value, long whole parts, a negative value.
struct Fixed {
    double value;
    int decimals;
    const char* text;
};

const Fixed kFixed[] = {
    {0x1.6e3a5e353f7cfp+7, 3, "183.114"}, {0x1.5666666666666p+1, 2, "2.67"},
    {0x1.0624dd2f1a9fcp-11, 3, "0.001"},  {0x1.0000000000000p-3, 2, "0.12"},
    {0x1.8000000000000p-2, 2, "0.38"},    {0x1.b1ae4d6e2ef50p+69, 3, "1000000000000000000000.000"},
    {0x1.df9999999999ap+5, 1, "60.0"},    {-0x1.a36e2eb1c432dp-12, 3, "-0.000"},
    {0x1.2900000000000p+8, 3, "297.000"}, {0x1.e240c9fcb923ap+16, 6, "123456.789012"},
};

struct Read {
    std::string text;
    double value;
    std::errc ec;
};

const Read kRead[] = {
    // Halfway between two doubles: to the even one.
    {"9007199254740993", 0x1p+53, std::errc{}},
    {"0.1000000000000000055511151231257827", 0x1.999999999999ap-4, std::errc{}},
    {"123456789012345678901234567890", 0x1.8ee90ff6c373ep+96, std::errc{}},
    {"1234567890123456.7", 0x1.18b54f22aeb03p+50, std::errc{}},
    {"0." + std::string(100, '0') + "1", 0x1.665bf1d3e6a8dp-336, std::errc{}},
    // Past the largest double: out of range, the value left as it was.
    {std::string(400, '9'), -1.0, std::errc::result_out_of_range},
};

}  // namespace

int main()
{
    int failures = 0;
    for (const Printed& p : kPrinted) {
        char buffer[64];
        const auto r = std::to_chars(buffer, buffer + sizeof buffer, p.value,
                                     std::chars_format::scientific, 14);
        const std::string got(buffer, r.ptr);
        if (r.ec != std::errc{} || got != p.text) {
            std::printf("to_chars %a: \"%s\", expected \"%s\"\n", p.value, got.c_str(), p.text);
            ++failures;
        }
    }
    for (const Fixed& f : kFixed) {
        char buffer[64];
        const auto r = std::to_chars(buffer, buffer + sizeof buffer, f.value,
                                     std::chars_format::fixed, f.decimals);
        const std::string got(buffer, r.ptr);
        if (r.ec != std::errc{} || got != f.text) {
            std::printf("to_chars fixed %a: \"%s\", expected \"%s\"\n", f.value, got.c_str(),
                        f.text);
            ++failures;
        }
    }
    for (const Read& t : kRead) {
        double value = -1.0;
        const char* end = t.text.data() + t.text.size();
        const auto r = std::from_chars(t.text.data(), end, value, std::chars_format::fixed);
        if (r.ec != t.ec || value != t.value || r.ptr != end) {
            std::printf("from_chars \"%.40s\": %a (error %d), expected %a (error %d)\n",
                        t.text.c_str(), value, static_cast<int>(r.ec), t.value,
                        static_cast<int>(t.ec));
            ++failures;
        }
    }
    std::printf("%d disagreements\n", failures);
    return failures ? 1 : 0;
}
