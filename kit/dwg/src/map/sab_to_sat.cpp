// The binary modeler data (SAB) as the DXF's text form (SAT). Each binary value has a tag; the
// text writes most values as they are (numbers, pointers "$n", strings "@n text") but names
// the flags by their meaning in each kind of record, which the binary form does not hold.
#include "sab_to_sat.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "kit/dwg/format_error.h"

namespace kit::dwg::detail {

namespace {

// The names of a flag in the text form (set, clear), by the letter the record table uses.
struct FlagKind {
    char letter;
    const char* set;
    const char* clear;
};
constexpr FlagKind kFlagKinds[] = {
    {'s', "reversed", "forward"},  // sense
    {'v', "reverse_v", "forward_v"},  // sense of a surface's v direction
    {'d', "double", "single"},  // sides of a face
    {'c', "in", "out"},  // containment of a double-sided face
    {'r', "F", "I"},  // one end of an interval: finite (its value follows) or infinite
    {'t', "rotate", "no_rotate"},
    {'l', "reflect", "no_reflect"},
    {'h', "shear", "no_shear"},
};

// The flags of each kind of record, in their order. A face has the containment flag only when
// it is double-sided; a cone's base ellipse has its interval before the cone's own fields.
struct RecordFlags {
    std::string_view record;
    std::string_view flags;
};
constexpr RecordFlags kRecordFlags[] = {
    {"face", "sdc"},
    {"coedge", "s"},
    {"edge", "s"},
    {"transform", "tlh"},
    {"straight-curve", "rr"},
    {"ellipse-curve", "rr"},
    {"plane-surface", "vrrrr"},
    {"cone-surface", "rrsrrrr"},
    {"sphere-surface", "vrrrr"},
    {"torus-surface", "vrrrr"},
};

// Value tags of the binary form.
enum Tag : uint8_t {
    kInt = 0x04,
    kDouble = 0x06,
    kText8 = 0x07,  // text with an 8-bit length
    kText16 = 0x08,  // text with a 16-bit length
    kText32 = 0x09,  // text with a 32-bit length
    kTrue = 0x0A,
    kFalse = 0x0B,
    kPointer = 0x0C,
    kName = 0x0D,  // the last part of a record's name
    kNamePart = 0x0E,  // a leading part of a record's name (joined with '-')
    kSubtypeOpen = 0x0F,
    kSubtypeClose = 0x10,
    kRecordEnd = 0x11,
    kLiteral = 0x12,  // text with a 32-bit length
    kPosition = 0x13,
    kDirection = 0x14,
    kEnum = 0x15,
};

[[noreturn]] void unknown(const std::string& what)
{
    throw FormatError(ErrorCode::BadObject,
                      "modeler geometry: its binary form holds " + what
                          + ", which the converter to the text form does not know; kept as it came");
}

std::string formatted(double v)
{
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.19g", v);
    return buf;
}

class SabToSat {
public:
    explicit SabToSat(BitReader& d) : m_d(d) {}

    std::vector<std::string> convert()
    {
        static constexpr std::string_view kSignature = "ACIS BinaryFile";
        for (const char c : kSignature)
            if (m_d.RC() != uint8_t(c))
                unknown("a header other than the binary file's");
        const int32_t version = int32_t(m_d.RL());
        m_d.RL();  // records (0: not counted)
        const int32_t entities = int32_t(m_d.RL());
        const int32_t flags = int32_t(m_d.RL());
        const std::string product = headerText(), modeler = headerText();
        headerText();  // the save date, which the DXF writer leaves out
        double units[3];  // millimetres per unit, tolerances
        for (double& u : units) {
            if (m_d.RC() != kDouble)
                unknown("a header whose units are not a number");
            u = m_d.RD();
        }
        std::vector<std::string> lines(3);
        std::string record;
        while (nextRecord(record))
            lines.push_back(record);
        const std::string count = std::to_string(lines.size() - 3);
        lines[0] = std::to_string(version) + ' ' + count + ' ' + std::to_string(entities) + ' '
                   + std::to_string(flags) + std::string(size_t(std::max<int>(1, 12 - int(count.size()))), ' ');
        lines[1] = std::to_string(product.size()) + ' ' + product + ' ' + std::to_string(modeler.size()) + ' '
                   + modeler + " 0  ";
        for (double u : units)
            lines[2] += formatted(u) + ' ';
        return lines;
    }

private:
    std::string headerText()
    {
        if (m_d.RC() != kText8)
            unknown("a header whose names are not texts");
        return text(m_d.RC());
    }

    std::string text(size_t size)
    {
        if (size * 8 > m_d.remaining())
            throw FormatError(ErrorCode::Truncated, "modeler geometry: a text runs past the data");
        std::string t(size, '\0');
        m_d.bytes(reinterpret_cast<uint8_t*>(t.data()), t.size());
        return t;
    }

    const char* flagName(bool set)
    {
        if (!m_flags || m_flag >= m_flags->flags.size())
            unknown("a flag in a '" + m_name + "' record");
        const char letter = m_flags->flags[m_flag++];
        for (const FlagKind& k : kFlagKinds)
            if (k.letter == letter)
                return set ? k.set : k.clear;
        unknown("a flag in a '" + m_name + "' record");
    }

    // One record as a line into `line`; false at the end of the data.
    bool nextRecord(std::string& line)
    {
        line.clear();
        m_name.clear();
        m_flags = nullptr;
        m_flag = 0;
        bool named = false;
        for (;;) {
            const uint8_t tag = m_d.RC();
            if (!named && tag != kName && tag != kNamePart)
                unknown("a record without a name");
            switch (tag) {
            case kInt: line += ' ' + std::to_string(int32_t(m_d.RL())); break;
            case kDouble: line += ' ' + formatted(m_d.RD()); break;
            case kText8:
            case kText16:
            case kText32:
            case kLiteral: {
                const size_t size = tag == kText8 ? m_d.RC() : tag == kText16 ? m_d.RS() : m_d.RL();
                const std::string t = text(size);
                line += " @" + std::to_string(t.size()) + ' ' + t;
                break;
            }
            case kTrue:
            case kFalse:
                line += ' ';
                line += flagName(tag == kTrue);
                break;
            case kPointer: line += " $" + std::to_string(int32_t(m_d.RL())); break;
            case kName:
            case kNamePart: {
                if (named)
                    unknown("a name inside the '" + m_name + "' record");
                m_name += (m_name.empty() ? "" : "-") + text(m_d.RC());
                if (m_name.size() > 1024)
                    unknown("a record name longer than any known");
                if (tag == kName) {
                    if (m_name == "End-of-ACIS-data" || m_name == "End-of-ASM-data")
                        return false;
                    if (m_name == "Begin-of-ACIS-History-data")
                        unknown("the modeler's history data");
                    named = true;
                    line = m_name;
                    for (const RecordFlags& f : kRecordFlags)
                        if (f.record == m_name)
                            m_flags = &f;
                }
                break;
            }
            case kRecordEnd:
                if (m_flags && m_flag != m_flags->flags.size() && !(m_name == "face" && m_flag == 2))
                    unknown("a '" + m_name + "' record with fewer flags than known");
                line += " #";
                return true;
            case kPosition:
            case kDirection:
                for (int i = 0; i < 3; ++i)
                    line += ' ' + formatted(m_d.RD());
                break;
            case kSubtypeOpen:
            case kSubtypeClose: unknown("a subtype in a '" + m_name + "' record");
            case kEnum: unknown("an enumeration value in a '" + m_name + "' record");
            default: {
                char hex[8];
                std::snprintf(hex, sizeof hex, "0x%02x", tag);
                unknown("a value of the unknown type " + std::string(hex) + " in a '" + m_name + "' record");
            }
            }
        }
    }

    BitReader& m_d;
    std::string m_name;
    const RecordFlags* m_flags = nullptr;
    size_t m_flag = 0;
};

}  // namespace

std::vector<std::string> sabToSat(BitReader& d) { return SabToSat(d).convert(); }

}  // namespace kit::dwg::detail
