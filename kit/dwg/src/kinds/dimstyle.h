#pragma once
// DIMSTYLE: a dimension style record, its variables walked from the one list of dimstyle_vars.h
// (R13 and R14 store them in an order of their own), then the records it refers to: the text
// style, from R2000 the arrowhead blocks, from R2007 the linetypes. The DWG stores the variables
// in their list's order, the DXF gives them and the references by ascending code.
#include <QByteArray>
#include <array>
#include <iterator>

#include "dimstyle_vars.h"
#include "table_record.h"

namespace kit::dwg::detail::kinds {

// A step of a dimension style's DXF: a variable (its place in the release's list) or a reference
// (340 + n).
struct DimStep {
    bool reference = false;
    int index = 0;
    int code = 0;
};

template <size_t N>
struct DimOrder {
    std::array<DimStep, N + 8> steps{};
    int size = 0;
};

// The variables with a DXF code and the eight references, by ascending code (a stable sort: the
// list's order among equal codes).
template <size_t N>
constexpr DimOrder<N> dimOrder(const DimVar (&vars)[N])
{
    DimOrder<N> o;
    for (size_t i = 0; i < N; ++i)
        if (vars[i].code > 0)
            o.steps[size_t(o.size++)] = {false, int(i), vars[i].code};
    for (int k = 0; k < 8; ++k)
        o.steps[size_t(o.size++)] = {true, k, 340 + k};
    for (int i = 1; i < o.size; ++i)
        for (int j = i; j > 0 && o.steps[size_t(j - 1)].code > o.steps[size_t(j)].code; --j)
            std::swap(o.steps[size_t(j - 1)], o.steps[size_t(j)]);
    return o;
}

inline constexpr auto kDimOrder2000 = dimOrder(kDimVars2000);
inline constexpr auto kDimOrder13 = dimOrder(kDimVars13);

struct DimStyle : TableRecord {
    static constexpr const char* kName = "DIMSTYLE";
    static constexpr int kType = fixedTypeCode(kName);
    static constexpr int kHandleCode = 105;
    static constexpr size_t kMaxVars = std::size(kDimVars2000);
    static_assert(std::size(kDimVars13) <= kMaxVars);

    // A variable's value, by its type: integer (B, BS, RC), real, text or colour.
    struct Value {
        int i = 0;
        double d = 0;
        QByteArray s;
        Color c;
    };
    std::array<Value, kMaxVars> values;
    // The text style (340), the arrowhead blocks of leaders, both ends, the first and the second
    // end (341-344, from R2000), the linetypes of the dimension line and of both extension lines
    // (345-347, from R2007).
    std::array<uint64_t, 8> references{};
    bool unknown = false;  // a bit after the variables from R14, AutoCAD's false

    static constexpr Version referenceFrom(int k) { return k == 0 ? Version::R13 : k < 5 ? Version::R2000 : Version::R2007; }

    // The value of the real variable of that DXF code in the release's list (fallback when it has
    // none).
    double real(bool r2000, int code, double fallback) const
    {
        const DimVar* vars = r2000 ? kDimVars2000 : kDimVars13;
        const size_t n = r2000 ? std::size(kDimVars2000) : std::size(kDimVars13);
        for (size_t k = 0; k < n; ++k)
            if (vars[k].code == code && vars[k].type == DimType::BD)
                return values[k].d;
        return fallback;
    }

    template <class Io>
    void dwg(Io& io)
    {
        record(io);
        if (io.since(Version::R2000))
            dwgValues(io, kDimVars2000);
        else
            dwgValues(io, kDimVars13);
        if (io.since(Version::R14))
            io.B(unknown);
        for (int k = 0; k < 8; ++k)
            if (io.since(referenceFrom(k)))
                io.H(references[size_t(k)], kHardPointer);
    }

    template <class Io>
    void dxf(Io& io)
    {
        recordDxf(io, "AcDbDimStyleTableRecord");
        if (io.since(Version::R2000))
            dxfValues(io, kDimVars2000, kDimOrder2000);
        else
            dxfValues(io, kDimVars13, kDimOrder13);
    }

private:
    template <class Io, size_t N>
    void dwgValues(Io& io, const DimVar (&vars)[N])
    {
        for (size_t k = 0; k < N; ++k) {
            const DimVar& var = vars[k];
            if (!io.since(var.from))
                continue;
            Value& v = values[k];
            switch (var.type) {
            case DimType::B: bit(io, v.i); break;
            case DimType::BS: io.BS(v.i); break;
            case DimType::RC: io.RC(v.i); break;
            case DimType::BD: io.BD(v.d); break;
            case DimType::T: io.T(v.s); break;
            case DimType::CMC: io.CMC(v.c); break;
            }
        }
    }

    template <class Io, size_t N>
    void dxfValues(Io& io, const DimVar (&vars)[N], const DimOrder<N>& order)
    {
        // What the DXF does not hold is stored as AutoCAD stores it.
        for (size_t k = 0; k < N; ++k)
            if (vars[k].code == 0) {
                values[k] = Value{};
                values[k].d = vars[k].stored;
            }
        for (int n = 0; n < order.size; ++n) {
            const DimStep& step = order.steps[size_t(n)];
            if (step.reference) {
                uint64_t& h = references[size_t(step.index)];
                if (io.since(referenceFrom(step.index)) && io.shows(h != 0))
                    io.handle(step.code, h);
                continue;
            }
            const DimVar& var = vars[size_t(step.index)];
            if (!io.since(var.from))
                continue;
            Value& v = values[size_t(step.index)];
            const double fallback = dimDefault(var.code);
            switch (var.type) {
            case DimType::B:
            case DimType::BS:
            case DimType::RC: io.integer(var.code, v.i, int(fallback)); break;
            case DimType::BD: io.real(var.code, v.d, fallback); break;
            case DimType::T: io.text(var.code, v.s); break;
            case DimType::CMC:
                // The text background's colour shares its code (70) with the record's flags: the
                // DXF gives it after them.
                io.colorIndex(var.code, v.c, int(fallback), var.code == 70 ? 70 : 0);
                break;
            }
        }
    }
};

}  // namespace kit::dwg::detail::kinds
