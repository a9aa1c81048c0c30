#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// Small text helpers. "Ignoring case" folds ASCII letters only; other scripts compare unchanged.
namespace xui::platform {

// ASCII upper case of `text`.
std::string ToUpperAscii(std::string_view text);
// True when `a` and `b` are equal ignoring ASCII case.
bool EqualsNoCase(std::string_view a, std::string_view b);
// `text` without blanks (space, tab, CR, LF, VT, FF) at both ends.
std::string Trim(std::string_view text);
// The same as a view into `text`, without a copy.
std::string_view TrimView(std::string_view text);
// C's atoi: leading blanks, optional sign, leading digits; no number gives 0. Values beyond the
// 32-bit range are clamped to INT32_MIN / INT32_MAX instead of overflowing.
int32_t ParseInt(std::string_view text);
// C's atof: the leading floating-point number of the text, 0 when there is none. Never
// overflows into undefined behaviour (huge values give +/-infinity clamped to the double range).
double ParseDouble(std::string_view text);

}  // namespace xui::platform
