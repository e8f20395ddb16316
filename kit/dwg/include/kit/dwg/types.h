#pragma once
// Small value types the bit codes decode into.
#include <QString>
#include <cstdint>

namespace kit::dwg {

// A handle reference: code (ownership/offset kind), and the value it carries.
struct HandleRef {
    uint8_t code = 0;
    uint8_t size = 0;  // number of value bytes in the file
    uint64_t value = 0;

    // The absolute handle this reference points to, relative codes resolved against `base`
    // (the handle of the object holding the reference).
    uint64_t absolute(uint64_t base) const
    {
        switch (code) {
        case 0x6: return base + 1;
        case 0x8: return base - 1;
        case 0xA: return base + value;
        case 0xC: return base - value;
        default: return value;
        }
    }
};

struct Point2 {
    double x = 0, y = 0;
};
struct Point3 {
    double x = 0, y = 0, z = 0;
};

// CMC / ENC colour: index 0..256 (0 ByBlock, 256 ByLayer), optionally a true colour
// (rgb valid when hasRgb), colour-book names, a transparency, or a reference to a colour object.
struct Color {
    int16_t index = 256;
    bool hasRgb = false;
    uint8_t method = 0; // high byte of the stored true-colour value (0xC2 = RGB, 0xC3 = index, ...)
    uint32_t rgb = 0;  // 0x00RRGGBB
    QString colorName;
    QString bookName;
    bool hasTransparency = false;
    bool isReference = false;  // ENC: the colour is a handle in the handle stream
    uint32_t transparency = 0;
};

}  // namespace kit::dwg
