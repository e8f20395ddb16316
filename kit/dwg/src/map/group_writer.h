#pragma once
// Writes DXF groups in the kit's binary DXF form: the DWG objects are translated into the groups
// a DXF file of the same drawing holds, and the kit's DXF reader builds the database from them,
// so DWG and DXF input end in the same structure by the same code.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <string>
#include <string_view>

#include "kit/dwg/types.h"

namespace kit::dwg::detail {

class GroupWriter {
public:
    GroupWriter();
    // A writer of groups only (no file start), to gather groups that are written later.
    struct Side {};
    explicit GroupWriter(Side) {}
    void appendFrom(const GroupWriter& other, size_t from, size_t to) { m_out.append(other.m_out, from, to - from); }

    // Texts are written as stored: bytes of the drawing's code page before R2007, UTF-8 after.
    void str(int code, std::string_view bytes);
    void str(int code, const QByteArray& bytes) { str(code, std::string_view(bytes.constData(), size_t(bytes.size()))); }
    void str(int code, const char* text) { str(code, std::string_view(text)); }
    void dbl(int code, double v);
    void integer(int code, int64_t v);  // written with the width the code has
    void handle(int code, uint64_t h);
    void binary(int code, const uint8_t* data, size_t size);  // split into chunks
    void point(int code, const Point3& p) { dbl(code, p.x); dbl(code + 10, p.y); dbl(code + 20, p.z); }
    void point(int code, const Point2& p) { dbl(code, p.x); dbl(code + 10, p.y); }

    // Room for `size` bytes of groups. Capacity that is never written is never touched, so a
    // generous estimate costs address space, not memory; growing by doubling instead would hold
    // the old and the new copy at once.
    // The room gets huge pages: the groups of a large drawing fill tens of MB, one page fault
    // per 2 MiB instead of per 4 KiB.
    void reserve(size_t size);
    const std::string& bytes() const { return m_out; }
    // Hands the groups over (the writer is empty afterwards).
    std::string take() { return std::move(m_out); }
    size_t size() const { return m_out.size(); }
    // Drops what was written after `size` (an object that did not decode).
    void truncate(size_t size) { m_out.resize(size); }

private:
    void code(int c);
    void raw(uint64_t v, int n);
    void codeAndRaw(int c, uint64_t v, int n);  // a code and its value of n bytes
    std::string m_out;
};

}  // namespace kit::dwg::detail
