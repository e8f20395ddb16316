#pragma once
// A cursor over an object's groups (the DWG writer's kinds with repeated codes).
#include <initializer_list>

#include "dxf_input.h"

namespace kit::dwg::detail {

// Walks an object's groups in order, for kinds whose DXF gives runs of the same codes (paths and
// edges of a hatch, vertices and faces of a mesh): they are taken one after another.
class Cursor {
public:
    explicit Cursor(GroupView g) : m_g(g), m_k(g.begin()) {}
    bool atEnd() const { return m_k >= m_g.end(); }
    int code() const { return atEnd() ? -1 : m_g.at(m_k).code; }
    // The value of the next group when it has the code (the cursor then moves past it), else the
    // default.
    double dbl(int code, double def = 0)
    {
        if (this->code() != code)
            return def;
        const Group& x = m_g.at(m_k++);
        return x.type == ValueType::Double ? x.d() : double(x.i());
    }
    int64_t integer(int code, int64_t def = 0)
    {
        if (this->code() != code)
            return def;
        const Group& x = m_g.at(m_k++);
        return x.type == ValueType::Double ? int64_t(x.d()) : x.i();
    }
    Point2 point(int code)
    {
        Point2 p;
        p.x = dbl(code);
        p.y = dbl(code + 10);
        if (this->code() == code + 20)
            ++m_k;
        return p;
    }
    Point3 point3(int code)
    {
        Point3 p;
        p.x = dbl(code);
        p.y = dbl(code + 10);
        p.z = dbl(code + 20);
        return p;
    }
    uint64_t handle(int code) { return this->code() == code ? m_g.at(m_k++).h() : 0; }
    // Moves to the next group with the code before any of the `stops`; false when there is none.
    bool seek(int code, std::initializer_list<int> stops = {})
    {
        for (; !atEnd(); ++m_k) {
            const int c = m_g.at(m_k).code;
            if (c == code)
                return true;
            for (int s : stops)
                if (c == s)
                    return false;
        }
        return false;
    }
    // The code of the group after the next one (-1 past the end).
    int nextCode() const { return m_k + 1 < m_g.end() ? m_g.at(m_k + 1).code : -1; }

private:
    GroupView m_g;
    int m_k;
};

}  // namespace kit::dwg::detail
