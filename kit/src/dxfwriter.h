#pragma once
// Writes a Database as ASCII DXF in the version it was read from.
#include <functional>
#include <string>

#include "kit/database.h"
#include "kit/dxf_group_sink.h"
#include "textcodec.h"

namespace kit {

namespace detail {
class VersionConverter;
}

class DxfWriter {
public:
    // The meter (optional) gets a step per hundredth of the objects written.
    DxfWriter(const Database& db, std::string& out, ProgressMeter* meter = nullptr);
    // Writes for another version through a converter (null: the drawing's own version), and
    // binary DXF instead of ASCII.
    DxfWriter(const Database& db, std::string& out, ProgressMeter* meter, detail::VersionConverter* conv, bool binary);
    void write();
    // Leaves the thumbnail image section out.
    void dropThumbnail() { m_thumbnail = false; }
    // Hands the text to sink in parts of about kPart bytes as it is written, instead of
    // keeping all of it in out (which then only holds the part being filled): a save writes a
    // large drawing to its file without building it in memory.
    using Sink = std::function<void(std::string_view)>;
    void writeTo(const Sink& sink);
    static constexpr size_t kPart = size_t(512) << 10;
    // Hands the groups of binary DXF to the sink one by one instead of writing their bytes.
    void writeGroupsTo(DxfGroupSink& sink);

private:
    void code(int c);
    void str(int c, std::string_view utf8, bool lasting = false);
    void raw(int c, std::string_view bytes);
    void line(int c, const char* value, size_t n);
    // A handle group: its hexadecimal text, or its number to a group sink.
    void handle(int c, uint64_t h);
    void tags(const TagList& t);
    void passOn();  // hands a full part to the sink
    void endValue();
    void binaryValue(const TagList& t, int i);  // binary_dxf_writer.cpp
    void tag(const TagList& t, int i);
    void object(const Object* o);
    bool erased(uint64_t handle) const;
    void entity(const Entity* e);
    void header();
    void classes();
    void tablesSection();
    void blocks();
    void entities();
    void objects();
    void rawSection(const RawSection& s);
    void beginSection(const char* name);
    void endSection();

    const Database& m_db;
    std::string& m_out;
    detail::TextCodec m_codec;
    bool m_r12;
    bool m_binary = false;
    bool m_thumbnail = true;
    detail::VersionConverter* m_conv = nullptr;
    // Converted groups of one object: the only list the writer makes; every other list it
    // writes is the drawing's own (texts from those outlast the writing).
    TagList m_scratch;
    const Sink* m_sink = nullptr;
    DxfGroupSink* m_groups = nullptr;
    std::string m_text;  // a text converted for the group sink
    ProgressMeter* m_meter;
    size_t m_written = 0, m_stepEvery = 0, m_nextStep = 0;
    int m_steps = 0;
};

}  // namespace kit
