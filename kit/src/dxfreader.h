#pragma once
// Builds a Database from ASCII or binary DXF bytes.
#include <string>

#include "dxftokenizer.h"
#include "kit/database.h"
#include "textcodec.h"

namespace kit {

// Whether bytes begin like a DWG file (its release code): the DXF reader refuses them, the
// entry point that reads files hands them to the DWG reader.
bool startsLikeDwg(const char* data, size_t size);

class DxfReader {
public:
    DxfReader(Database& db, const char* data, size_t size, const ReadOptions& options);
    void read();
    // A database from DXF bytes (Database::readDxf); with releaseInput the bytes are given back
    // to the system as they are read (DxfTokenizer::releaseConsumedInput).
    static std::unique_ptr<Database> readDatabase(const char* data, size_t size, const ReadOptions& options,
                                                  bool releaseInput);
    // Names the file a drawing was read from (for the entry point that reads files, whichever
    // format the file had).
    static void setFilename(Database& db, const QString& path) { db.m_filename = path; }

private:
    enum class Kind { Entity, Object, Record };
    bool nextGroup(detail::RawGroup& g);
    void progress();
    void expect(detail::RawGroup& g, int code, const char* what);
    [[noreturn]] void fail(ErrorCode code, const QString& what) const;
    void appendTag(TagList& tags, const detail::RawGroup& g);
    // Reads the groups of one object up to the next group 0 and builds it.
    Object* readObject(std::string_view dxfName, Kind kind);
    void readHeader();
    void readClasses();
    void readTables();
    void readBlocks();
    void readEntities();
    void readObjects();
    void readRaw(const QString& name);
    // Entities of a block or of the ENTITIES section; stops at ENDBLK or ENDSEC.
    void readEntityList(BlockTableRecord* fixedOwner, bool blocksSection);
    BlockTableRecord* sectionSpace(Entity* e);
    BlockTableRecord* synthesizeRecord(const QString& name, BlockBegin* begin = nullptr);
    void checkOwnership();
    void finish();

    Database& m_db;
    detail::DxfTokenizer m_tok;
    detail::TextCodec m_codec;
    TagList m_scratch;
    std::string m_textBuf;
    std::string m_nameBuf;
    BlockTableRecord* m_modelSpace = nullptr;  // the spaces the ENTITIES section fills
    BlockTableRecord* m_paperSpace = nullptr;
    bool m_paperFlag = false;  // the object read last has a group 67
    BlockTableRecord* m_lastOwner = nullptr;  // the owner of the entity placed last
    bool m_lastOwnerPaper = false;            // and whether it is a paper space
    ProgressMeter* m_meter = nullptr;
    size_t m_size = 0;
    size_t m_nextStep = 0;
    size_t m_objectsEstimate = 0;  // the most objects the input can be expected to hold  // input position of the next meter step
    int m_steps = 0;
};

}  // namespace kit
