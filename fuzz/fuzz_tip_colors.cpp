// Tooltip colour texts: arbitrary bytes as the value of "TextColor" or "BackgroundColor". No
// crash, and the colour read, written back and read again, is the same colour.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "onscreen/TipColors.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const uint32_t color = xui::ParseTipColor(text);
    const std::string written = xui::FormatTipColor(color);
    if (xui::ParseTipColor(written) != color || xui::FormatTipColor(color) != written)
        std::abort();
    return 0;
}
