#pragma once
#include <QValidator>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

// What the item panel's number fields (the offsets, the picture width) take: only what the menu
// file can hold, so nothing typed turns into another number when it is applied.
namespace xui::editor {

// The range of a whole number in a menu file: the reader takes each as a 32-bit number
// (platform::ParseInt), so the offsets and the width can hold no more.
inline constexpr int64_t kFileIntMin = std::numeric_limits<int32_t>::min();
inline constexpr int64_t kFileIntMax = std::numeric_limits<int32_t>::max();

// What a whole-number field in [min, max] makes of its text, as Qt's validators do.
enum class IntFieldState {
    kInvalid,       // refused: the keystroke that made it does not count
    kIntermediate,  // on the way to a number: empty, a lone "-", a number still too small
    kAcceptable,    // a number of the range
};

// Digits, with one leading "-" only when the range has negative numbers; leading zeros count as
// the number they spell ("007" is 7). A text beyond the range is invalid, except one that more
// digits could still bring into it (below a positive minimum).
IntFieldState CheckIntField(std::string_view text, int64_t min = kFileIntMin,
                            int64_t max = kFileIntMax);
// The number an acceptable text spells, as the field shows it: without leading zeros ("-0"
// is "0"). Another text comes back as it was.
std::string NormalizedIntField(std::string_view text, int64_t min = kFileIntMin,
                               int64_t max = kFileIntMax);

// CheckIntField as a QValidator for a QLineEdit: the field refuses every keystroke that makes
// its text invalid, and reports editingFinished only for an acceptable number.
class IntFieldValidator : public QValidator {
public:
    explicit IntFieldValidator(QObject* parent = nullptr, int64_t min = kFileIntMin,
                               int64_t max = kFileIntMax)
        : QValidator(parent), min_(min), max_(max) {}
    State validate(QString& input, int& pos) const override;
    // An acceptable text without leading zeros; anything else is left.
    void fixup(QString& input) const override;

    int64_t Minimum() const { return min_; }
    int64_t Maximum() const { return max_; }

private:
    int64_t min_;
    int64_t max_;
};

}  // namespace xui::editor
