#include "editor/FieldRules.h"

#include <algorithm>

namespace xui::editor {
namespace {

// The value of a text of digits with an optional leading "-", saturating well outside every
// 32-bit range; false for any other text (and for a lone "-" or an empty text).
bool ValueOf(std::string_view text, int64_t* value) {
    const bool negative = !text.empty() && text.front() == '-';
    if (negative)
        text.remove_prefix(1);
    if (text.empty())
        return false;
    int64_t magnitude = 0;
    constexpr int64_t kSaturated = int64_t{1} << 40;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        magnitude = std::min(kSaturated, magnitude * 10 + (c - '0'));
    }
    *value = negative ? -magnitude : magnitude;
    return true;
}

}  // namespace

IntFieldState CheckIntField(std::string_view text, int64_t min, int64_t max) {
    if (text.empty() || (text == "-" && min < 0))
        return IntFieldState::kIntermediate;
    if (text.front() == '-' && min >= 0)
        return IntFieldState::kInvalid;
    int64_t value = 0;
    if (!ValueOf(text, &value))
        return IntFieldState::kInvalid;
    if (value > max || value < min) {
        // Below a positive minimum, more digits can still reach it ("1" on the way to "16").
        return value >= 0 && value < min ? IntFieldState::kIntermediate : IntFieldState::kInvalid;
    }
    return IntFieldState::kAcceptable;
}

std::string NormalizedIntField(std::string_view text, int64_t min, int64_t max) {
    int64_t value = 0;
    if (CheckIntField(text, min, max) != IntFieldState::kAcceptable || !ValueOf(text, &value))
        return std::string(text);
    return std::to_string(value);
}

QValidator::State IntFieldValidator::validate(QString& input, int&) const {
    switch (CheckIntField(input.toStdString(), min_, max_)) {
        case IntFieldState::kAcceptable:
            return Acceptable;
        case IntFieldState::kIntermediate:
            return Intermediate;
        case IntFieldState::kInvalid:
            break;
    }
    return Invalid;
}

void IntFieldValidator::fixup(QString& input) const {
    input = QString::fromStdString(NormalizedIntField(input.toStdString(), min_, max_));
}

}  // namespace xui::editor
