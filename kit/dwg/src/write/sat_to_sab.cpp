// SAT to SAB. The text writes every value as a token: pointers "$n", strings "@n text", flags as
// words naming their meaning, numbers, "#" at the end of each record. The binary form tags each
// value with its type; pointers, strings and flags say theirs in the text, numbers do not, so
// each kind of record lists the types of its numbers in order (newer modeler versions add
// numbers at the end of some records: a record may hold fewer than listed). From modeler
// version 7 every record starts with its attribute pointer and an integer (the history).
#include "sat_to_sab.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace kit::dwg::detail {

namespace {

// Value tags of the binary form.
enum Tag : uint8_t {
    kInt = 0x04,
    kDouble = 0x06,
    kText8 = 0x07,
    kText16 = 0x08,
    kText32 = 0x09,
    kTrue = 0x0A,
    kFalse = 0x0B,
    kPointer = 0x0C,
    kName = 0x0D,
    kNamePart = 0x0E,
    kRecordEnd = 0x11,
    kPosition = 0x13,
    kDirection = 0x14,
};

// The words of the flags (set, clear). "F" is a finite interval end, whose value follows.
constexpr std::pair<std::string_view, std::string_view> kFlagWords[] = {
    {"reversed", "forward"}, {"reverse_v", "forward_v"}, {"double", "single"}, {"in", "out"},
    {"F", "I"},             {"rotate", "no_rotate"},    {"reflect", "no_reflect"}, {"shear", "no_shear"},
};

// The numbers of each kind of record after its history: i integer, d real, p position, v
// direction (three numbers each). Interval values after "F" are reals and not listed.
struct RecordNumbers {
    std::string_view record;
    std::string_view numbers;
};
constexpr RecordNumbers kRecordNumbers[] = {
    {"asmheader", ""},
    {"body", ""},
    {"lump", ""},
    {"shell", ""},
    {"subshell", ""},
    {"face", ""},
    {"loop", ""},
    {"wire", ""},
    {"coedge", "i"},
    {"edge", "dd"},
    {"vertex", "i"},
    {"point", "p"},
    {"transform", "vvvvd"},
    {"straight-curve", "pv"},
    {"ellipse-curve", "pvvd"},
    {"plane-surface", "pvv"},
    {"cone-surface", "pvvdddd"},
    {"sphere-surface", "pdvv"},
    {"torus-surface", "pvddv"},
    {"persubent-acadSolidHistory-attrib", "iiii"},
};

class Converter {
public:
    explicit Converter(const QByteArray& text) : m_t(text.constData(), size_t(text.size())) {}

    std::optional<QByteArray> convert()
    {
        // The header: version, records, entities, flags; the product, the modeler and the
        // date, each with its length; the units and tolerances.
        int64_t version = 0, entities = 0, flags = 0;
        if (!integer(version) || !integer(m_skip) || !integer(entities) || !integer(flags))
            return std::nullopt;
        // The text of modelers before version 4 (R13 and R14 drawings) has neither the product
        // nor the units line and writes some flags as numbers: its binary form is not known.
        if (version < 400)
            return std::nullopt;
        std::string product, modeler, date;
        if (!counted(product) || !counted(modeler) || !counted(date))
            return std::nullopt;
        m_out.append("ACIS BinaryFile");
        le32(uint32_t(version));
        le32(0);  // records: not counted
        le32(uint32_t(entities));
        le32(uint32_t(flags));
        text8(product);
        text8(modeler);
        text8(date);
        for (int i = 0; i < 3; ++i) {
            double u = 0;
            if (!real(u))
                return std::nullopt;
            m_out.push_back(char(kDouble));
            f64(u);
        }
        m_history = version >= 700;
        for (;;) {
            const std::string_view name = token();
            if (name.empty() || name == "End-of-ACIS-data" || name == "End-of-ASM-data")
                break;
            if (!record(name))
                return std::nullopt;
        }
        endMarker(version >= 21800 ? "ASM" : "ACIS");
        return m_out;
    }

private:
    void le32(uint32_t v)
    {
        for (int k = 0; k < 4; ++k)
            m_out.push_back(char(uint8_t(v >> (8 * k))));
    }
    void f64(double v)
    {
        uint64_t bits;
        std::memcpy(&bits, &v, 8);
        le32(uint32_t(bits));
        le32(uint32_t(bits >> 32));
    }
    void text8(std::string_view s)
    {
        m_out.push_back(char(kText8));
        m_out.push_back(char(uint8_t(s.size())));
        m_out.append(s.data(), qsizetype(s.size()));
    }
    void namePart(std::string_view s, bool last)
    {
        m_out.push_back(char(last ? kName : kNamePart));
        m_out.push_back(char(uint8_t(s.size())));
        m_out.append(s.data(), qsizetype(s.size()));
    }
    void endMarker(std::string_view modeler)
    {
        namePart("End", false);
        namePart("of", false);
        namePart(modeler, false);
        namePart("data", true);
    }

    // The next token (empty at the end).
    std::string_view token()
    {
        while (m_at < m_t.size() && std::strchr(" \t\r\n", m_t[m_at]))
            ++m_at;
        const size_t from = m_at;
        while (m_at < m_t.size() && !std::strchr(" \t\r\n", m_t[m_at]))
            ++m_at;
        return m_t.substr(from, m_at - from);
    }
    static bool isNumber(std::string_view t)
    {
        return !t.empty() && (std::isdigit(uint8_t(t[0])) || ((t[0] == '-' || t[0] == '+' || t[0] == '.') && t.size() > 1));
    }
    static bool parseInt(std::string_view t, int64_t& v)
    {
        if (!isNumber(t) || t.size() > 20)
            return false;
        const std::string s(t);
        char* end = nullptr;
        v = std::strtoll(s.c_str(), &end, 10);
        return end && *end == '\0';
    }
    static bool parseReal(std::string_view t, double& v)
    {
        if (!isNumber(t) || t.size() > 64)
            return false;
        const std::string s(t);
        char* end = nullptr;
        v = std::strtod(s.c_str(), &end);
        return end && *end == '\0';
    }
    bool integer(int64_t& v) { return parseInt(token(), v); }
    bool real(double& v) { return parseReal(token(), v); }
    // A header text: its length (some writers mark it with '@' as strings of records are), a
    // space, then that many characters.
    bool counted(std::string& out)
    {
        std::string_view t = token();
        if (!t.empty() && t[0] == '@')
            t.remove_prefix(1);
        int64_t n = 0;
        if (!parseInt(t, n) || n < 0 || n > 255)
            return false;
        if (n == 0)
            return true;
        if (m_at + 1 + size_t(n) > m_t.size())
            return false;
        out = std::string(m_t.substr(m_at + 1, size_t(n)));
        m_at += 1 + size_t(n);
        return true;
    }

    bool record(std::string_view name)
    {
        if (name.size() > 1024 || name.front() == '-')
            return false;
        const RecordNumbers* kind = nullptr;
        for (const RecordNumbers& r : kRecordNumbers)
            if (r.record == name)
                kind = &r;
        if (!kind)
            return false;
        for (size_t from = 0;;) {
            const size_t dash = name.find('-', from);
            namePart(name.substr(from, dash == std::string_view::npos ? name.size() - from : dash - from),
                     dash == std::string_view::npos);
            if (dash == std::string_view::npos)
                break;
            from = dash + 1;
        }
        size_t number = 0;  // the next of the record's numbers
        size_t tokens = 0;
        bool intervalValue = false;
        for (;;) {
            const std::string_view t = token();
            ++tokens;
            if (t.empty())
                return false;
            if (t == "#") {
                m_out.push_back(char(kRecordEnd));
                return true;
            }
            if (t[0] == '$') {
                int64_t v = 0;
                if (!parseInt(t.substr(1), v))
                    return false;
                m_out.push_back(char(kPointer));
                le32(uint32_t(int32_t(v)));
                continue;
            }
            if (t[0] == '@') {
                int64_t n = 0;
                if (!parseInt(t.substr(1), n) || n < 0 || m_at + 1 + size_t(n) > m_t.size())
                    return false;
                const std::string_view s = m_t.substr(m_at + 1, size_t(n));
                m_at += 1 + size_t(n);
                if (n < 256) {
                    text8(s);
                } else {
                    m_out.push_back(char(kText32));
                    le32(uint32_t(n));
                    m_out.append(s.data(), qsizetype(n));
                }
                continue;
            }
            if (isNumber(t)) {
                if (m_history && tokens == 2) {  // the history, right after the attribute pointer
                    int64_t v = 0;
                    if (!parseInt(t, v))
                        return false;
                    m_out.push_back(char(kInt));
                    le32(uint32_t(int32_t(v)));
                    continue;
                }
                if (intervalValue) {
                    double v = 0;
                    if (!parseReal(t, v))
                        return false;
                    m_out.push_back(char(kDouble));
                    f64(v);
                    intervalValue = false;
                    continue;
                }
                if (number >= kind->numbers.size())
                    return false;
                const char type = kind->numbers[number++];
                if (type == 'i') {
                    int64_t v = 0;
                    if (!parseInt(t, v))
                        return false;
                    m_out.push_back(char(kInt));
                    le32(uint32_t(int32_t(v)));
                } else if (type == 'd') {
                    double v = 0;
                    if (!parseReal(t, v))
                        return false;
                    m_out.push_back(char(kDouble));
                    f64(v);
                } else {
                    double v[3];
                    if (!parseReal(t, v[0]) || !real(v[1]) || !real(v[2]))
                        return false;
                    m_out.push_back(char(type == 'p' ? kPosition : kDirection));
                    for (double x : v)
                        f64(x);
                }
                continue;
            }
            bool flag = false;
            for (const auto& [set, clear] : kFlagWords)
                if (t == set || t == clear) {
                    m_out.push_back(char(t == set ? kTrue : kFalse));
                    intervalValue = t == "F";
                    flag = true;
                    break;
                }
            if (!flag)
                return false;
        }
    }

    std::string_view m_t;
    size_t m_at = 0;
    int64_t m_skip = 0;
    bool m_history = false;
    QByteArray m_out;
};

}  // namespace

std::optional<QByteArray> satToSab(const QByteArray& text) { return Converter(text).convert(); }

}  // namespace kit::dwg::detail
