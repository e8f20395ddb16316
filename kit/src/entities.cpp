#include "kit/entities.h"

#include <cmath>
#include <numbers>

#include "kit/angles.h"
#include "kit/database.h"

namespace kit {

namespace {
std::vector<Point3d> pointsOf(const TagList& t, int b, int e, int code)
{
    std::vector<Point3d> out;
    for (int i = b; i < e; ++i) {
        if (t.code(i) != code)
            continue;
        Point3d p{t.toDouble(i), 0, 0};
        if (i + 1 < e && t.code(i + 1) == code + 10) {
            p.y = t.toDouble(++i);
            if (i + 1 < e && t.code(i + 1) == code + 20)
                p.z = t.toDouble(++i);
        }
        out.push_back(p);
    }
    return out;
}

std::vector<double> doublesOf(const TagList& t, int b, int e, int code)
{
    std::vector<double> out;
    for (int i = b; i < e; ++i) {
        if (t.code(i) == code)
            out.push_back(t.toDouble(i));
    }
    return out;
}

ObjectId styleByName(const Database* db, const QString& name)
{
    return db ? db->textStyleTable()->getAt(name) : ObjectId();
}
}  // namespace

namespace {
// Adds the groups a new entity of a kind needs, at the end of its subclass segment (whole
// body for R12 drawings without markers), in the order DXF lists them.
void addDefaults(Object* o, std::string_view subclass, const TagList& groups)
{
    int b, e;
    o->segment(subclass, b, e);
    o->groups().insert(e, groups);
}

TagList points(std::initializer_list<int> codes)
{
    TagList t;
    for (int c : codes)
        t.appendPoint(c, {});
    return t;
}
}  // namespace

void Line::initNew() { addDefaults(this, "AcDbLine", points({10, 11})); }
void PointEntity::initNew() { addDefaults(this, "AcDbPoint", points({10})); }

void Circle::initNew()
{
    TagList t = points({10});
    t.appendDouble(40, 1.0);
    addDefaults(this, "AcDbCircle", t);
}

void Arc::initNew()
{
    TagList t = points({10});
    t.appendDouble(40, 1.0);
    addDefaults(this, "AcDbCircle", t);
    TagList a;
    a.appendDouble(50, 0.0);
    a.appendDouble(51, 90.0);
    addDefaults(this, "AcDbArc", a);
}

void Polyline::initNew()
{
    TagList t;
    t.appendInt(90, 0);
    t.appendInt(70, 0);
    addDefaults(this, "AcDbPolyline", t);
}

void Solid::initNew() { addDefaults(this, "AcDbTrace", points({10, 11, 12, 13})); }

void Text::initNew()
{
    TagList t = points({10});
    t.appendDouble(40, 1.0);
    t.appendString(1, std::string_view());
    addDefaults(this, "AcDbText", t);
    // R13 and later close a text with a second AcDbText marker (vertical alignment follows it).
    if (isA() == Text::desc() && m_tags.findSubclass("AcDbText") >= 0) {
        TagList m;
        m.appendString(100, std::string_view("AcDbText"));
        m_tags.insert(bodyEnd(), m);
    }
}

void Attribute::initNew()
{
    Text::initNew();
    TagList t;
    t.appendString(2, std::string_view());
    t.appendInt(70, 0);
    addDefaults(this, "AcDbAttribute", t);
}

void AttributeDefinition::initNew()
{
    Text::initNew();
    TagList t;
    t.appendString(3, std::string_view());
    t.appendString(2, std::string_view());
    t.appendInt(70, 0);
    addDefaults(this, "AcDbAttributeDefinition", t);
}

void MText::initNew()
{
    TagList t = points({10});
    t.appendDouble(40, 1.0);
    t.appendDouble(41, 0.0);
    t.appendInt(71, 1);
    t.appendInt(72, 1);
    t.appendString(1, std::string_view());
    addDefaults(this, "AcDbMText", t);
}

void BlockReference::initNew()
{
    TagList t;
    t.appendString(2, std::string_view());
    t.appendPoint(10, {});
    addDefaults(this, "AcDbBlockReference", t);
}

void Polyline2d::initNew()
{
    TagList t;
    t.appendInt(66, 1);
    t.appendPoint(10, {});
    t.appendInt(70, 0);
    addDefaults(this, "AcDb2dPolyline", t);
}

void Vertex2d::initNew() { addDefaults(this, "AcDb2dVertex", points({10})); }

namespace {
// Appends a sub-entity before the SEQEND (made when missing); entities already in a block
// record hand their handle and ownership on at once.
void appendSub(Entity* parent, Entity* sub)
{
    Database* db = parent->database();
    if (!db || sub->database() != db)
        throw Error(ErrorCode::NotInDatabase);
    parent->appendSubEntity(sub);
    if (!parent->sequenceEnd())
        parent->setSequenceEnd(db->create<SequenceEnd>());
    if (parent->handle() != 0) {
        db->addToDatabase(sub);
        db->addToDatabase(parent->sequenceEnd());
        sub->setOwnerId(parent->objectId());
        parent->sequenceEnd()->setOwnerId(parent->objectId());
    }
    sub->setLayer(parent->layer());
}
}  // namespace

void Polyline2d::appendVertex(Vertex* v) { appendSub(this, v); }

void Polyline2d::setClosed(bool c)
{
    const int64_t f = getInt(70, 0);
    setInt(70, c ? (f | 1) : (f & ~int64_t(1)), "AcDb2dPolyline");
}

void BlockReference::appendAttribute(Attribute* a)
{
    // "Attributes follow" opens the block reference data.
    int b, e;
    segment("AcDbBlockReference", b, e);
    const int i = m_tags.find(66, b, e);
    if (i >= 0) {
        m_tags.setInt(i, 1);
    } else {
        TagList t;
        t.appendInt(66, 1);
        m_tags.insert(b, t);
    }
    appendSub(this, a);
}

double Arc::startAngle() const { return getDouble(50, 0.0, "AcDbArc") * kDegToRad; }
void Arc::setStartAngle(double a) { setDouble(50, a / kDegToRad, "AcDbArc"); }
double Arc::endAngle() const { return getDouble(51, 0.0, "AcDbArc") * kDegToRad; }
void Arc::setEndAngle(double a) { setDouble(51, a / kDegToRad, "AcDbArc"); }

bool Ellipse::isClosed() const
{
    const double span = endParam() - startParam();
    return std::fabs(std::fabs(span) - 2 * std::numbers::pi) < 1e-10 || span == 0.0;
}

std::vector<Point3d> Spline::controlPoints() const
{
    int b, e;
    segment("AcDbSpline", b, e);
    return pointsOf(m_tags, b, e, 10);
}
std::vector<Point3d> Spline::fitPoints() const
{
    int b, e;
    segment("AcDbSpline", b, e);
    return pointsOf(m_tags, b, e, 11);
}
std::vector<double> Spline::knots() const
{
    int b, e;
    segment("AcDbSpline", b, e);
    return doublesOf(m_tags, b, e, 40);
}
std::vector<double> Spline::weights() const
{
    int b, e;
    segment("AcDbSpline", b, e);
    return doublesOf(m_tags, b, e, 41);
}

std::vector<Polyline::Vertex> Polyline::vertices() const
{
    int b, e;
    segment("AcDbPolyline", b, e);
    std::vector<Vertex> out;
    for (int i = b; i < e; ++i) {
        const int c = m_tags.code(i);
        if (c == 10) {
            Vertex v;
            v.point.x = m_tags.toDouble(i);
            out.push_back(v);
        } else if (out.empty()) {
            continue;
        } else if (c == 20) {
            out.back().point.y = m_tags.toDouble(i);
        } else if (c == 40) {
            out.back().startWidth = m_tags.toDouble(i);
        } else if (c == 41) {
            out.back().endWidth = m_tags.toDouble(i);
        } else if (c == 42) {
            out.back().bulge = m_tags.toDouble(i);
        }
    }
    return out;
}

int Polyline::numVerts() const
{
    int b, e;
    segment("AcDbPolyline", b, e);
    int n = 0;
    for (int i = b; i < e; ++i)
        n += m_tags.code(i) == 10;
    return n;
}

void Polyline::setVertices(const std::vector<Vertex>& verts)
{
    int b, e;
    segment("AcDbPolyline", b, e);
    // Vertex groups run from the first 10 to the last 10/20/40/41/42/91.
    int first = m_tags.find(10, b, e);
    int last = first;
    for (int i = first < 0 ? e : first; i < e; ++i) {
        const int c = m_tags.code(i);
        if (c == 10 || c == 20 || c == 40 || c == 41 || c == 42 || c == 91)
            last = i;
    }
    if (first < 0)
        first = last = e;
    else
        ++last;
    TagList add;
    for (const Vertex& v : verts) {
        add.appendDouble(10, v.point.x);
        add.appendDouble(20, v.point.y);
        if (v.startWidth != 0.0 || v.endWidth != 0.0) {
            add.appendDouble(40, v.startWidth);
            add.appendDouble(41, v.endWidth);
        }
        if (v.bulge != 0.0)
            add.appendDouble(42, v.bulge);
    }
    m_tags.remove(first, last);
    m_tags.insert(first, add);
    setInt(90, int64_t(verts.size()), "AcDbPolyline");
}

void Polyline::setClosed(bool c)
{
    const int64_t f = getInt(70, 0, "AcDbPolyline");
    setInt(70, c ? (f | 1) : (f & ~int64_t(1)), "AcDbPolyline");
}

bool Polyline::hasWidth() const
{
    if (constantWidth() != 0.0)
        return true;
    for (const Vertex& v : vertices()) {
        if (v.startWidth != 0.0 || v.endWidth != 0.0)
            return true;
    }
    return false;
}

bool Polyline::hasBulges() const
{
    for (const Vertex& v : vertices()) {
        if (v.bulge != 0.0)
            return true;
    }
    return false;
}

double Shape::rotation() const { return getDouble(50, 0.0, "AcDbShape") * kDegToRad; }

double Text::rotation() const { return getDouble(50, 0.0, "AcDbText") * kDegToRad; }
void Text::setRotation(double a) { setDouble(50, a / kDegToRad, "AcDbText"); }
double Text::oblique() const { return getDouble(51, 0.0, "AcDbText") * kDegToRad; }
void Text::setOblique(double a) { setDouble(51, a / kDegToRad, "AcDbText"); }

int Text::verticalMode() const
{
    // R13+ keeps 73 in the second AcDbText segment. Attributes and attribute definitions have
    // it as 74 (their 73 is the field length).
    const int code = isKindOf(Attribute::desc()) || isKindOf(AttributeDefinition::desc()) ? 74 : 73;
    const int i = m_tags.find(code, 0, bodyEnd());
    return i < 0 ? 0 : int(m_tags.toInt(i));
}

QString Text::styleName() const
{
    const QString s = getString(7, "AcDbText");
    return s.isEmpty() ? QStringLiteral("STANDARD") : s;
}

ObjectId Text::textStyleId() const { return styleByName(m_db, styleName()); }

void Attribute::setInvisible(bool yes)
{
    const int64_t f = getInt(70, 0, "AcDbAttribute");
    setInt(70, yes ? (f | 1) : (f & ~int64_t(1)), "AcDbAttribute");
}

double MText::rotation() const { return getDouble(50, 0.0, "AcDbMText") * kDegToRad; }

QString MText::styleName() const
{
    const QString s = getString(7, "AcDbMText");
    return s.isEmpty() ? QStringLiteral("STANDARD") : s;
}

ObjectId MText::textStyleId() const { return styleByName(m_db, styleName()); }

QString MText::contents() const
{
    int b, e;
    segment("AcDbMText", b, e);
    std::string out;
    for (int i = b; i < e; ++i) {
        if (m_tags.code(i) == 3)
            out.append(m_tags.toUtf8(i));
    }
    const int one = m_tags.find(1, b, e);
    if (one >= 0)
        out.append(m_tags.toUtf8(one));
    return QString::fromStdString(out);
}

void MText::setContents(const QString& s)
{
    int b, e;
    segment("AcDbMText", b, e);
    int pos = -1;
    for (int i = e - 1; i >= b; --i) {
        if (m_tags.code(i) == 3 || m_tags.code(i) == 1) {
            m_tags.remove(i, i + 1);
            pos = i;
            --e;
        }
    }
    if (pos < 0)
        pos = e;
    // Chunks of at most 250 characters, the last one in group 1.
    TagList add;
    const int chunk = 250;
    int at = 0;
    while (s.size() - at > chunk) {
        int n = chunk;
        if (s.at(at + n - 1).isHighSurrogate())
            --n;
        add.appendString(3, s.mid(at, n));
        at += n;
    }
    add.appendString(1, s.mid(at));
    m_tags.insert(pos, add);
}

ObjectId ArcAlignedText::textStyleId() const { return styleByName(m_db, styleName()); }

ObjectId BlockReference::blockTableRecord() const
{
    return m_db ? ObjectId(m_db->blockRecord(blockName())) : ObjectId();
}

Point3d BlockReference::scaleFactors() const
{
    return {getDouble(41, 1.0, "AcDbBlockReference"), getDouble(42, 1.0, "AcDbBlockReference"),
            getDouble(43, 1.0, "AcDbBlockReference")};
}

double BlockReference::rotation() const { return getDouble(50, 0.0, "AcDbBlockReference") * kDegToRad; }

std::vector<Attribute*> BlockReference::attributes() const
{
    std::vector<Attribute*> out;
    for (Entity* e : subEntities()) {
        if (auto* a = cast<Attribute>(e))
            out.push_back(a);
    }
    return out;
}

ObjectId Dimension::dimBlockId() const
{
    return m_db ? ObjectId(m_db->blockRecord(blockName())) : ObjectId();
}

std::vector<Point3d> Leader::vertices() const
{
    int b, e;
    segment("AcDbLeader", b, e);
    return pointsOf(m_tags, b, e, 10);
}

namespace {
constexpr std::string_view kHatch = "AcDbHatch";

// Reads point code/code+10 at i when present; advances i.
bool take2d(const TagList& t, int& i, int e, int code, Point2d& p)
{
    if (i + 1 >= e || t.code(i) != code || t.code(i + 1) != code + 10)
        return false;
    p = {t.toDouble(i), t.toDouble(i + 1)};
    i += 2;
    return true;
}
}  // namespace

void Hatch::setElevation(double z)
{
    Point3d p = getPoint(10, {}, kHatch);
    p.z = z;
    setPoint(10, p, kHatch);
}

void Hatch::setPattern(const QString& name)
{
    const bool solid = name.compare(QStringLiteral("SOLID"), Qt::CaseInsensitive) == 0;
    setString(2, solid ? QStringLiteral("SOLID") : name, kHatch);
    setInt(70, solid ? 1 : 0, kHatch);
    setInt(76, 1, kHatch);  // predefined
}

std::vector<Hatch::Loop> Hatch::loops() const
{
    int b, e;
    segment(kHatch, b, e);
    std::vector<Loop> out;
    const int start = m_tags.find(91, b, e);
    if (start < 0)
        return out;
    const TagList& t = m_tags;
    int i = start + 1;
    // Loops run until the hatch style group 75 (the counts are not trusted for sizes).
    while (i < e && t.code(i) != 75) {
        if (t.code(i) != 92) {
            ++i;
            continue;
        }
        Loop loop;
        loop.flags = int(t.toInt(i++));
        if (loop.isPolyline()) {
            if (i < e && t.code(i) == 72)
                ++i;
            if (i < e && t.code(i) == 73)
                loop.closed = t.toInt(i++) != 0;
            if (i < e && t.code(i) == 93)
                ++i;
            while (i < e && t.code(i) == 10) {
                Polyline::Vertex v;
                Point2d p;
                if (!take2d(t, i, e, 10, p))
                    break;
                v.point = p;
                if (i < e && t.code(i) == 42)
                    v.bulge = t.toDouble(i++);
                loop.vertices.push_back(v);
            }
        } else {
            if (i < e && t.code(i) == 93)
                ++i;
            while (i < e && t.code(i) == 72) {
                Edge edge;
                edge.type = int(t.toInt(i++));
                const int from = i;
                // An edge's groups run to the next edge type, source-object count or loop.
                while (i < e && t.code(i) != 72 && t.code(i) != 97 && t.code(i) != 92 && t.code(i) != 75)
                    ++i;
                for (int k = from; k < i; ++k) {
                    const int c = t.code(k);
                    const double v = t.toDouble(k);
                    if (edge.type == Edge::Line) {
                        if (c == 10) edge.start.x = v;
                        else if (c == 20) edge.start.y = v;
                        else if (c == 11) edge.end.x = v;
                        else if (c == 21) edge.end.y = v;
                    } else if (edge.type == Edge::CircularArc || edge.type == Edge::EllipticArc) {
                        if (c == 10) edge.center.x = v;
                        else if (c == 20) edge.center.y = v;
                        else if (c == 11) edge.end.x = v;
                        else if (c == 21) edge.end.y = v;
                        else if (c == 40) edge.radius = v;
                        else if (c == 50) edge.startAngle = v * kDegToRad;
                        else if (c == 51) edge.endAngle = v * kDegToRad;
                        else if (c == 73) edge.ccw = t.toInt(k) != 0;
                    }
                }
                loop.edges.push_back(edge);
            }
        }
        // Source boundary objects.
        if (i < e && t.code(i) == 97) {
            ++i;
            while (i < e && t.code(i) == 330)
                ++i;
        }
        out.push_back(std::move(loop));
    }
    return out;
}

void Hatch::appendLoop(const Loop& loop)
{
    int b, e;
    segment(kHatch, b, e);
    int count = m_tags.find(91, b, e);
    if (count < 0) {
        initNew();
        segment(kHatch, b, e);
        count = m_tags.find(91, b, e);
    }
    // The new loop goes after the existing ones, before the hatch style.
    int at = m_tags.find(75, count, e);
    if (at < 0)
        at = e;
    TagList add;
    if (loop.isPolyline()) {
        bool bulges = false;
        for (const auto& v : loop.vertices)
            bulges = bulges || v.bulge != 0.0;
        add.appendInt(92, loop.flags);
        add.appendInt(72, bulges ? 1 : 0);
        add.appendInt(73, loop.closed ? 1 : 0);
        add.appendInt(93, int64_t(loop.vertices.size()));
        for (const auto& v : loop.vertices) {
            add.appendDouble(10, v.point.x);
            add.appendDouble(20, v.point.y);
            if (bulges)
                add.appendDouble(42, v.bulge);
        }
    } else {
        add.appendInt(92, loop.flags);
        add.appendInt(93, int64_t(loop.edges.size()));
        for (const Edge& edge : loop.edges) {
            add.appendInt(72, edge.type);
            if (edge.type == Edge::CircularArc) {
                add.appendDouble(10, edge.center.x);
                add.appendDouble(20, edge.center.y);
                add.appendDouble(40, edge.radius);
                add.appendDouble(50, edge.startAngle / kDegToRad);
                add.appendDouble(51, edge.endAngle / kDegToRad);
                add.appendInt(73, edge.ccw ? 1 : 0);
            } else {
                add.appendDouble(10, edge.start.x);
                add.appendDouble(20, edge.start.y);
                add.appendDouble(11, edge.end.x);
                add.appendDouble(21, edge.end.y);
            }
        }
    }
    add.appendInt(97, 0);
    m_tags.insert(at, add);
    m_tags.setInt(count, m_tags.toInt(count) + 1);
}

void Hatch::initNew()
{
    int b, e;
    segment(kHatch, b, e);
    if (m_tags.find(91, b, e) >= 0)
        return;
    TagList add;
    add.appendPoint(10, {});
    add.appendPoint(210, {0, 0, 1});
    add.appendString(2, std::string_view("SOLID"));
    add.appendInt(70, 1);
    add.appendInt(71, 0);
    add.appendInt(91, 0);
    add.appendInt(75, 0);
    add.appendInt(76, 1);
    add.appendInt(98, 0);
    m_tags.insert(e, add);
}

Point2d RasterImage::imageSize() const
{
    const Point3d p = getPoint(13, {}, "AcDbRasterImage");
    return {p.x, p.y};
}

ObjectId RasterImage::imageDefId() const
{
    return m_db ? m_db->getObjectId(getHandle(340, "AcDbRasterImage")) : ObjectId();
}

Point2d Viewport::viewCenter() const
{
    const Point3d p = getPoint(12, {}, "AcDbViewport");
    return {p.x, p.y};
}

}  // namespace kit
