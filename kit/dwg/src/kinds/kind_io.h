#pragma once
// What a kind's description is made of. Each kind of kinds/ is a struct holding its fields with
// two walks over them, side by side in one file:
//
//   template <class Io> void dwg(Io&)   the fields in the order of the object's data, each with
//                                       its bit code and the releases that store it
//   template <class Io> void dxf(Io&)   the same fields in the order of the kind's DXF groups,
//                                       each with its group code and when the DXF leaves it out
//
// The reader (map/kind_reading.cpp) walks dwg() reading bits, then dxf() writing groups; the
// writer (write/kind_writing.cpp) walks dxf() taking the fields from the groups, then dwg()
// writing bits. A field the DWG stores as a flag of other fields (a "flat" bit, a mask of fields
// left out) is computed from the fields before it is walked: the writer writes the value
// computed, the reader overwrites it with the stored one.
//
// A dwg() Io:
//   bool since(Version)                  the file is of that release or later
//   void B(bool&), BB(int&), RC(int&), BS(int&), BL(int&)
//   void BD(double&), RD(double&), DD(double&, double base), BT(double&)
//   void BE(Point3&), BD3(Point3&), RD2(Point2&)
//   void BD2(Point2&), CMC(Color&)
//   void bookColor(Color&)               a colour (CMC) that may name a colour-book colour
//   void noneCMC(Color&)                 a colour (CMC) that may be "no colour": method 0xC8 from
//                                        R2004, index 257 (as files before R2004 store it)
//   bool keptAsItCame(bool condition)    when `condition`, the object has a form the description
//                                        does not know: the reader keeps it as it came (no
//                                        finding) and the walk returns; the writer goes on
//   void extendedValue(const char* list, int code, int& / double&)
//                                        a value R13 and R14 keep in the ACAD extended data, in
//                                        `list` after a 1070 `code` (the reader takes it; the
//                                        writer leaves the extended data as the groups give it)
//   void T(QByteArray&)                  a text (in the string stream from R2007)
//   void TF(QByteArray&, int n)          n bytes as they are (the writer pads or cuts the field to n)
//   void binary(QByteArray&)             binary data: its size (BL), then its bytes; the reader
//                                        refuses a size the object's data cannot hold
//   void H(uint64_t&, uint8_t reference) a reference in the handle stream
//   void countBL(int& n, int itemBits), countBS(int& n, int itemBits)
//                                        the count of a list whose items take at least
//                                        `itemBits` bits each: the reader refuses a count the
//                                        object's data cannot hold
//   void countHandles(int& n)            (BL) the count of a list of references, checked against
//                                        the handle stream
//   void countHandlesBS(int& n)          (BS) the same, for a count stored in a short
//   void sized(Many<T>& list, int count)  the list holds `count` items: the reader makes them (new
//                                        ones), the writer has them from the groups
//   void colorValue(int& value)          a colour (CMC) kept as its 32-bit value, method in the
//                                        high byte (0xC0 ByLayer, 0xC1 ByBlock, 0xC2 true colour,
//                                        0xC3 index, 0xC8 none), as the DXF of some kinds gives it
//   void tableContent(tablefields::Content&), tableGeometry(tablefields::Geometry&)
//                                        the content of a table, the geometry of its cells: the
//                                        walks of ../table_fields.h
//   void cellStyle(StyleData&)           a cell style: the walk of cell_style.h
//   void wholeCMC(Color&)                a colour (CMC) stored with its true-colour part in every
//                                        release (before R2004 too), as tables keep theirs
//   void tableValue(tablefields::Value&) a value of a table's cell (the walk of ../table_fields.h)
//   void room(int64_t count, int itemBits)
//                                        the object's data left must hold `count` items of at
//                                        least `itemBits` bits each: else the reader refuses it
//   void embeddedEntityHeader()          the entity header of the MTEXT a multi-line attribute
//                                        embeds (the DXF holds none of it: the writer makes it
//                                        from the attribute's properties)
//   void skipBytes(int n)                n bytes the reader passes over (the writer writes none)
//   void bits(QByteArray&, int count)    `count` raw bits (the last byte's low bits unused)
//   void modeler(ModelerPart&)           the modeler data of a solid, region, body or surface
//                                        (kinds/modeler.h) with the display cache after it: the
//                                        reader takes the data as the DXF holds it and passes over
//                                        the cache; the writer writes the drawing's modeler data
//                                        of the object in the form the release stores (converted
//                                        where needed) and no cache
//   void refuse(const char* what)        the fields read cannot be the kind's: the reader gives the
//                                        object up (the writer never walks there)
//   void extendedItem(const char* mark, int code, int& v)
//                                        a value the ACAD extended data holds too, in its first
//                                        group `code` after the text (1000) `mark`: the reader
//                                        keeps the value stored (the extended data reaches the
//                                        DXF as it is), the writer takes it from there when the
//                                        groups hold it
//   bool extendedList(const char* mark, each(X&))
//                                        a list R13 and R14 keep in the ACAD extended data
//                                        after the text (1000) `mark`, its items walked in order
//                                        by `each(x)`, the X having open() and close() ("{" and
//                                        "}", 1002), int16(int&) (1070), real(double&) (1040),
//                                        point(Point3&) (1010) and layers(Many<uint64_t>&, int&)
//                                        (a list of layers, 1003 each): the reader takes the
//                                        items (false when the data holds no such list or one
//                                        of other items); the writer makes them, in place of a
//                                        list of the mark the groups hold
//   void dataHandle(uint64_t&)           a handle value stored in the data (not a reference)
//   void styleValue(uint64_t style, int code, double& v, double fallback)
//                                        a value the object keeps of its dimension style (the
//                                        style's group `code`; the object's own override, in the
//                                        DSTYLE list of its ACAD extended data, first; `fallback`
//                                        when neither gives one): the writer sets `v` to it
//                                        before walking it, the reader leaves `v` (it reads it)
//   void taggedData(QByteArray&)         (BL size, then the bytes) groups as the DWG stores
//                                        them: each a raw code (RS) and its value in the form the
//                                        code has; kept as those bytes (see taggedGroups)
//   void sequence(bool present, int count)
//                                        the entities an INSERT or POLYLINE owns (before R2004
//                                        the first and the last, then all `count`) and their
//                                        SEQEND, when `present`
// A dxf() Io:
//   bool since(Version)                  the DXF is of that release or later
//   void marker(const char*)             a subclass marker (100); the fields after it are taken
//                                        from that subclass (the next one of the name, up to an
//                                        embedded object)
//   bool embeddedObject()                the "Embedded Object" (101) after the subclass; its
//                                        fields follow; false when the groups hold none
//   void integerBeside(int code, int&, int beside, bool after, Omit = Omit::Never)
//                                        an integer the DXF gives before (or after) the first
//                                        group `beside` when it gives `code` twice
//   void real(int code, double&, double fallback = 0, Omit = Omit::Never)
//   void angle(int code, double& radians, Omit = Omit::Never)   degrees in the group
//   void angle(int code, double& radians, double fallbackDegrees)
//                                        the same, with the degrees an absent group means
//   void point(int code, Point3&, Point3 fallback = {}, Omit = Omit::Never)
//   void integer(int code, int&, int fallback = 0, Omit = Omit::Never)
//   void optionalPoint(int code, Point3&, bool shown, bool& given, Point3 fallback)
//                                        a point the DXF gives when `shown`; `given` tells
//                                        whether the groups held it
//   bool shows(bool condition)           whether a group the DXF gives only on a condition is
//                                        walked: the condition when writing groups, always when
//                                        taking them (an absent group gives the fallback)
//   void owned(int code, bool& present, int& count)
//                                        whether the object owns a sequence (the DXF's flag
//                                        `code`) and how many entities it holds
//   void text(int code, QByteArray&)
//   void longText(QByteArray&)           a text of any length: pieces of 250 (3), the rest (1);
//                                        in a list's item, the pieces and the rest that follow
//   void bookColor(int index, int rgb, int names, Color&, int fallback = 256)
//                                        a colour by its index, true colour and colour-book
//                                        groups (`fallback`: the index when the DXF gives none)
//   void colorNames(int code, Color&)    the colour-book names of a colour ("BOOK$NAME"), given
//                                        when it has a book's name
//   void nextBookColor(int index, int rgb, int names, Color&)
//                                        the same, its groups taken only as the next ones (a
//                                        colour of a part that has one of its own)
//   void linetypeIndex(int code, int& index)
//                                        a linetype by its place among the LTYPE records,
//                                        ByLayer and ByBlock apart (32767 ByLayer, 32766
//                                        ByBlock), given by its name
//   void linetypeRecord(int code, uint64_t& handle)
//                                        a linetype by its record, given by its name (ByLayer
//                                        and ByBlock in capitals)
//   void record(int code, const char* table, uint64_t& handle, const char* fallback)
//                                        a table record by its name
//   void point2(int code, Point2&, Point2 fallback = {})
//                                        a point of two coordinates (code, code + 10)
//   void color(int code, Color&, int fallback = -1)
//                                        an index colour (`code`) with its true colour (code +
//                                        358); with a fallback (>= 0), the index an absent group
//                                        means, left out at that index when there is no true colour
//   void colorIndex(int code, Color&, int fallback, int beside = 0)
//                                        a colour the DXF gives by its index alone (a true colour
//                                        as the nearest index, ByLayer 256, ByBlock 0); with
//                                        `beside`, the group `code` after the first group
//                                        `beside` (as integerBeside)
//   void handle(int code, uint64_t&)     a reference by handle; taking it, one to an object the
//                                        file leaves out reads 0
//   void viewportNumber(int& id)         the place of a viewport in its block (1: the layout's
//                                        own), which the DWG does not store: the reader counts
//                                        the viewports of each block as it reads them; taking
//                                        groups, nothing
//   void ownerOfOwner(uint64_t&)         a reference to the owner of the object's owner, which the
//                                        DXF leaves out: taking groups, the writer finds it;
//                                        writing groups, nothing
//   void binary(int code, QByteArray&)   bytes in groups of the code (310), one after the other
//   void inOrder(each)                   the groups `each()` walks follow one another, as in a
//                                        list's item: taking groups, each is the next group when it
//                                        has the code (else the fallback); for a subclass that
//                                        gives a code several times
//   void shape(int code, int& number, uint64_t& style)
//                                        a shape, which the DXF names: the reader writes its
//                                        number (named from the style's shape file later), the
//                                        writer looks the name up in the styles' shape files
//   void items(Many<T>& list, int& count, each)
//                                        a list of `count` items (its count walked just before,
//                                        as the group the DXF gives it), each walked by
//                                        `each(T&)`: taking groups, an item's groups are the
//                                        ones that follow, in order, each group taken when it is
//                                        the next one (else the fallback); `count` becomes the
//                                        number of items the groups held
//   void styleValue(uint64_t style, int code, double& v, double fallback)
//                                        the same value, for a group the DWG does not store but
//                                        that is made from what it stores: the reader sets `v` to
//                                        it; the writer leaves `v` (the groups give what it needs)
//   void mtextExtents(uint64_t mtext, double& width, double& height)
//                                        the extents of an MTEXT the object refers to: the reader
//                                        sets the fields from that MTEXT (left as they are when
//                                        the reference is to none or it does not decode); the
//                                        writer leaves them
//   void ownerExtendedText(const char* app, int code, QByteArray&)
//                                        a text the object's owner keeps in its extended data
//                                        (the first group `code` of application `app`, its name
//                                        in any case): the
//                                        writer takes it; the reader leaves the field as the
//                                        DWG gave it
//   void references(const char* group, int code, Many<uint64_t>& list, int& count)
//                                        references (`code`) the DXF gives in a group of 102s
//                                        ("{BLKREFS" ... "}"): writing groups, those to objects
//                                        the file holds, no group without one; taking them, those
//                                        to objects the writer writes; `count` their number
//   void scattered(Many<T>& list, int& count, int first, each)
//                                        a list whose items the DXF may give anywhere in the
//                                        subclass: writing groups, the items; taking them, an item
//                                        at every group of the code `first`, in order
//   void uncounted(Many<T>& list, int& count, int first, each)
//                                        a list the DXF gives without its count: writing groups,
//                                        the items; taking them, items as long as the next group
//                                        has the code `first` (each item's first group);
//                                        `count` becomes their number
//   bool section(int openCode, const char* open, int closeCode, each())
//                                        a part the DXF puts between a text group `open` and a
//                                        "}" (closeCode), its fields walked by `each()`: taking
//                                        groups, in the order the part holds them (each taken
//                                        when it is the next one, else the fallback), and the
//                                        fields after the part from the groups after it; false
//                                        when the groups hold no such part
//   void sections(int openCode, const char* open, int closeCode, Many<T>& list, int& count, each)
//                                        a list of such parts, one item each, walked by
//                                        `each(T&)`; `count` becomes the number of parts
//   void written(Many<T>& list, int& count, uint64_t T::* reference)
//                                        taking groups, the items whose reference is to an object
//                                        the file leaves out are left out
//   bool tableValue(tablefields::Value&) a cell's value: 301 "CELL_VALUE", then the value's groups
//                                        in order; false when the groups hold none
//   void tableContent(tablefields::Content&), tableGeometry(tablefields::Geometry&)
//                                        the same parts as their groups (taking them: in order,
//                                        from their first subclass marker on)
//   void cellStyle(StyleData&)           a cell style as its groups (taking them: in order, from
//                                        the next group on)
//   void label(int code, const char* text)
//                                        a fixed text naming a part: taking groups, passed when it
//                                        is the next group
//   void tableColor(int code, Color&, int fallback)
//                                        a colour of tables by its index alone (256 ByLayer, 0
//                                        ByBlock, 257 none, a true colour as its nearest index);
//                                        `fallback`: the index an absent group means
//   void roundTrip(const char* name, QByteArray& data)
//                                        the binary data (310) of the round-trip record `name`
//                                        AutoCAD keeps, for what the DXF of a release cannot say,
//                                        in the object's extension dictionary (an XRECORD under
//                                        ACAD_XREC_ROUNDTRIP): the writer takes it; the reader
//                                        gives none (the record goes into the DXF as it is)
//   void owner(int code)                 the object's owner, which the DXF repeats in the
//                                        subclass: given when writing groups, not taken (the
//                                        object's header holds it)
//   void rawHandle(int code, uint64_t&)  a handle value that need not name an object
//   void keepWritten(Many<T>& list, uint64_t T::* ref)   (or a Many<uint64_t> alone)
//                                        taking groups, the items whose reference names an
//                                        object the file leaves out (read as 0) are dropped;
//                                        writing groups, nothing
//   void entitiesOf(uint64_t block, const char* kind, Many<uint64_t>& list)
//                                        the entities of the kind a block record holds, in
//                                        order, which the DXF does not list: taking groups,
//                                        found in the drawing; writing groups, nothing
//   void taggedGroups(QByteArray& data)  the groups of `data` (taggedData): all the object's
//                                        groups that follow (before its extended data)
//   void modeler(ModelerPart&)           the modeler data's groups (AcDbModelerGeometry): before
//                                        R2013 the text form's lines, then whether the entity has
//                                        a revision GUID and the GUID (the writer takes the data
//                                        from the groups when it writes the bits)
//   bool ahead(bool writing, int code, std::initializer_list<int> after = {})
//                                        whether the groups of an optional part follow: when
//                                        writing groups, `writing`; when taking them, whether
//                                        the next group has `code` (and, with `after`, the one
//                                        after it one of those codes)
// `fallback` is the value when the group is absent; with Omit::AtFallback the DXF leaves the
// group out when the field has that value.
//
// A kind whose objects may hold something other than its fields (lists known only in the forms
// seen so far) has `bool complete() const`: the reader translates an object only when, its
// fields read, it says true and the data is read to its end (byte padding aside); else the object
// is kept as it came.
//
// A kind names its DXF name (kName) and type code (kType, from the fixed type table). Kinds
// sharing a DXF name (the vertices, INSERT and MINSERT) tell by `template <class Groups> static
// bool fits(const Groups&)` whether an object's groups are theirs (Groups: `integer(code)`,
// `hasMarker(name)`, `hasText(code, text)`, `integerIn(subclass, code, fallback)`,
// `every(code, predicate)`: whether
// every group of the code has a value the predicate takes). A kind whose groups its writer cannot
// take says so the same way: none of its kinds fitting, the object is not written as the kind.
// A kind with `kWhole` (its lists known only in the forms the drawings seen so far hold) is given
// up by the reader when its data is not read to its end: the object is kept as it came.
#include <algorithm>
#include <vector>

#include "kit/arena.h"
#include "kit/dwg/types.h"
#include "kit/dwg/version.h"
#include "../fixed_types.h"

namespace kit::dwg::detail::kinds {

// The items of a list in a kind's fields. Kinds holding lists are reused object after object
// (kReused); assigning a Many, as resetting such a kind by assigning a new one does, empties it
// and keeps its storage and the storage of its items' own lists, so reading and writing lists
// allocates only while they grow beyond any seen before.
template <class T>
class Many {
public:
    Many() = default;
    Many(const Many&) = delete;
    Many(Many&&) noexcept = default;
    Many& operator=(const Many&) { return clear(); }
    Many& operator=(Many&&) noexcept { return clear(); }

    int size() const { return m_n; }
    bool empty() const { return m_n == 0; }
    T& operator[](int i) { return m_items[size_t(i)]; }
    const T& operator[](int i) const { return m_items[size_t(i)]; }
    T* begin() { return m_items.data(); }
    T* end() { return m_items.data() + m_n; }
    const T* begin() const { return m_items.data(); }
    const T* end() const { return m_items.data() + m_n; }
    Many& clear()
    {
        m_n = 0;
        return *this;
    }
    // The first `n` items kept.
    void truncate(int n) { m_n = std::clamp(n, 0, m_n); }
    // One more item (a new one), the others kept.
    T& add()
    {
        if (size_t(m_n) == m_items.size())
            m_items.emplace_back();
        else
            m_items[size_t(m_n)] = T{};
        return m_items[size_t(m_n++)];
    }
    // `n` items, each as a new one.
    void resize(int n)
    {
        if (n < 0)
            n = 0;
        const int kept = std::min(n, int(m_items.size()));
        for (int i = 0; i < kept; ++i)
            m_items[size_t(i)] = T{};
        if (size_t(n) > m_items.size())
            m_items.resize(size_t(n));
        m_n = n;
    }

private:
    kit::detail::LargeVector<T> m_items;  // a block's entities may be many
    int m_n = 0;
};

enum class Omit : uint8_t { Never, AtFallback };

inline constexpr Point3 kUnitZ{0, 0, 1};

// Reference codes of the handle stream.
inline constexpr uint8_t kSoftOwner = 2;
inline constexpr uint8_t kHardOwner = 3;
inline constexpr uint8_t kSoftPointer = 4;
inline constexpr uint8_t kHardPointer = 5;

// A bit the DXF gives as an integer (0 or 1).
template <class Io>
void bit(Io& io, int& v)
{
    bool b = v != 0;
    io.B(b);
    v = b ? 1 : 0;
}

// The thickness (39) and normal (210) most entities have, left out at their defaults.
template <class Io>
void thickness(Io& io, double& t)
{
    io.real(39, t, 0, Omit::AtFallback);
}
template <class Io>
void normal(Io& io, Point3& n)
{
    io.point(210, n, kUnitZ, Omit::AtFallback);
}

}  // namespace kit::dwg::detail::kinds
