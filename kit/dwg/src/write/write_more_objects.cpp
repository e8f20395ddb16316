// Object kinds kept in files of their own (styles, clip boundaries, dimension associations): which
// of them the drawing can hold, and which file writes each.
#include <string_view>

#include "writer.h"

namespace kit::dwg::detail {

namespace {

struct ObjectKind {
    std::string_view name;
    int (*write)(Writer&, Out&, std::string_view, GroupView);
    bool (*writable)(GroupView) = nullptr;  // nullptr: always
};

const ObjectKind kKinds[] = {
    {"VISUALSTYLE", writeStyleObject},
    {"MATERIAL", writeStyleObject, materialWritable},
};

const ObjectKind* kindOf(std::string_view name)
{
    for (const ObjectKind& k : kKinds)
        if (k.name == name)
            return &k;
    return nullptr;
}

}  // namespace

bool moreObjectKnown(const Writer& w, const DxfObject& obj)
{
    const ObjectKind* k = kindOf(obj.name);
    if (!k || !w.classType(QByteArray(obj.name.data(), qsizetype(obj.name.size()))))
        return false;
    return !k->writable || k->writable(GroupView(w.in(), obj));
}

int writeMoreObject(Writer& w, Out& o, std::string_view kind, GroupView all)
{
    const ObjectKind* k = kindOf(kind);
    return k ? k->write(w, o, kind, all) : -1;
}

}  // namespace kit::dwg::detail
