#pragma once
// The groups of a drawing's DXF handed one by one to a receiver as the kit's DXF writer makes
// them, with the version conversions done: a format writer that works from the DXF's groups
// (the DWG writer) takes them so, without the DXF's bytes being written and read back.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "kit/database.h"

namespace kit {

// The values arrive as binary DXF holds them: numbers in the width their code gives them, texts
// in the file's form (the code page before AC1021, UTF-8 after; control characters in caret
// form), binary data in chunks of at most 127 bytes, each a group of its own.
class DxfGroupSink {
public:
    virtual ~DxfGroupSink() = default;
    // Called once before the first group: about how many groups and objects will follow (an
    // estimate, for reserving room).
    virtual void expect(size_t groups, size_t objects) = 0;
    // A text group (strings, and handles as hexadecimal). `lasting`: the bytes stay as they are
    // as long as the drawing is neither changed nor gone; otherwise only during the call.
    virtual void text(int code, std::string_view bytes, bool lasting) = 0;
    // A handle group (the hexadecimal text of `value` in the DXF). A sink that keeps handles as
    // numbers takes them here; by default they come to text() as that text.
    virtual void handle(int code, uint64_t value);
    // A real group (codes of doubles).
    virtual void real(int code, double value) = 0;
    // An integer group (16, 32 and 64-bit codes, and booleans as 0 or 1).
    virtual void integer(int code, int64_t value) = 0;
    // One chunk of binary data; `lasting` as for text.
    virtual void binary(int code, std::string_view bytes, bool lasting) = 0;
};

// Writes the groups of the drawing's DXF of a version (binary DXF's groups, from 0 SECTION to
// 0 EOF) to the sink; progress goes to the meter. Throws Error for codes that name no version.
void writeDxfGroups(const Database& db, DxfGroupSink& sink, Version version, const SaveOptions& options,
                    ProgressMeter* meter = nullptr);

}  // namespace kit
