/*
 * Scales, shifts and cleans up the texts of a drawing, block definitions included. settingsOf
 * gathers the job's switches into one TextModification, and ZelModifyTexts returns at once when
 * none is on. Otherwise it walks the visible entities and hands each to the TextModifier method
 * for its kind: single-line texts get the full treatment, multiline texts only scaling and
 * umlauts, and a block reference has its attributes changed. The steps for one text build on each
 * other, so their order must be kept.
 */
#include "operations/text_modification.h"

#include <cmath>

#include "job/job.h"
#include "kit/database.h"
#include "kit/error.h"
#include "kit/ops/entitytools.h"
#include "kit/ops/extents.h"
#include "operations/umlaut_rebuilding.h"
#include "util/plane_geometry.h"

namespace {

// The settings of one run, from the set the job's option-file switch chooses.
struct TextModification {
    // A factor or distance counts only together with its switch, and anything() looks at the
    // switches alone.
    bool scaleWidth = false;
    double widthFactor = 1.0;
    bool scaleHeight = false;
    double heightFactor = 1.0;
    bool shiftX = false;
    bool shiftY = false;
    double dx = 0.0;
    double dy = 0.0;
    bool shiftInPercent = false;
    bool resetAlignment = false;
    bool obliqueToZero = false;
    bool widthFactorOne = false;
    bool lineCodes = false;
    bool umlauts = false;

    bool shift() const { return shiftX || shiftY; }
    bool anything() const
    {
        return scaleWidth || scaleHeight || shift() || resetAlignment || obliqueToZero || widthFactorOne ||
               lineCodes || umlauts;
    }
};

TextModification settingsOf(const ZelTheigaConversion& j)
{
    TextModification m;
    // The two sets are not equally wide: the second has no oblique, line code or umlaut switch, so
    // these stay off, and its alignment is reset only through a shift.
    if (j.m_bReadOptionFile) {
        m.scaleWidth = j.m_bTGK44_11;
        m.widthFactor = j.m_dEBK44_11;
        m.scaleHeight = j.m_bTGK44_12;
        m.heightFactor = j.m_dEBK44_12;
        m.shiftX = j.m_bTGK44_21;
        m.dx = j.m_dEBK44_21;
        m.shiftY = j.m_bTGK44_22;
        m.dy = j.m_dEBK44_22;
        m.shiftInPercent = j.m_bRDK44_1;
        m.resetAlignment = j.m_bTGK44_33;
        m.obliqueToZero = j.m_bKURSIVAUFNULL;
        m.widthFactorOne = j.m_bTEXTBREITEAUFNULL;
        m.lineCodes = j.m_bTGK44_35;
        m.umlauts = j.m_bTGK44_34;
    } else {
        m.scaleWidth = j.m_b08_ScaleTextB;
        m.widthFactor = j.m_d08_ScaleTextB;
        m.scaleHeight = j.m_b08_ScaleTextH;
        m.heightFactor = j.m_d08_ScaleTextH;
        m.shiftX = j.m_b08_moveX;
        m.dx = j.m_d08_moveX;
        m.shiftY = j.m_b08_moveY;
        m.dy = j.m_d08_moveY;
        m.shiftInPercent = j.m_b08_movePercent;
        m.widthFactorOne = j.m_b08_ScaleText10;
    }
    // A shifted text is placed by its insertion point, so its alignment goes back to left.
    if (m.shift())
        m.resetAlignment = true;
    // A factor of 0 counts as not given and leaves the size as it is; a width or height of zero
    // would be unusable.
    if (m.widthFactor == 0.0)
        m.widthFactor = 1.0;
    if (m.heightFactor == 0.0)
        m.heightFactor = 1.0;
    return m;
}

// The kit accepts only positive text heights.
double checkedHeight(double height)
{
    // Written as "not greater than zero" the test also catches NaN, which a plain "<= 0" would let
    // through. A height of 2.5 with a factor of -1 gives -2.5 and throws; nothing here catches the
    // error, so it ends the whole walk.
    if (!(height > 0.0) || !std::isfinite(height))
        throw kit::Error(kit::ErrorCode::InvalidArgument, QStringLiteral("text height %1").arg(height));
    return height;
}

// Left and baseline alignment. Attribute definitions keep their vertical alignment in 74 of
// their own segment (73 there is the field length); texts in 73 after their second marker.
void resetAlignment(kit::Text* t)
{
    t->setHorizontalMode(kit::Text::Left);
    if (kit::cast<kit::AttributeDefinition>(t)) {
        kit::TagList& g = t->groups();
        // A definition without a 74 group needs no change, so nothing is inserted when the search
        // finds none.
        const int at = g.find(74, 0, t->bodyEnd());
        if (at >= 0)
            g.setInt(at, 0);
    } else {
        kit::setTextVerticalMode(t, kit::Text::Base);
    }
}

class TextModifier {
public:
    TextModifier(kit::Database& db, const TextModification& m) : m_db(db), m_m(m) {}

    void text(kit::Text* t, kit::BlockTableRecord* record)
    {
        // Text, rotation and height are read before anything changes. The old height is kept for
        // lineCodes, which sets the underline's distance by the unscaled size.
        QString value = t->textString();
        const double rotation = t->rotation();
        const double heightBefore = t->height();
        // Scaling comes before the shift, because a shift in percent refers to the new height.
        // Resetting the alignment also comes first, so that shift finds a left, baseline text and
        // moves only its insertion point.
        scale(t);
        if (m_m.resetAlignment)
            resetAlignment(t);
        if (m_m.obliqueToZero)
            t->setOblique(0.0);
        // Coming after scale, this overrides any width scaling: the factor ends at 1.0 whatever
        // the switch above made of it.
        if (m_m.widthFactorOne)
            t->setWidthFactor(1.0);
        shift(t, rotation);
        if (m_m.umlauts && RebuildUmlauts(value, UmlautForms::Full))
            t->setTextString(value);
        // This comes last, so that the line is measured on the text at its final size and place;
        // the value passed already has its umlauts rebuilt.
        if (m_m.lineCodes)
            lineCodes(t, record, value, rotation, heightBefore);
    }

    void mtext(kit::MText* t)
    {
        QString contents = t->contents();
        // For a multiline text the width factor acts on the width of the text frame in group 41,
        // not on the characters.
        if (m_m.scaleWidth)
            t->setDouble(41, t->width() * m_m.widthFactor, "AcDbMText");
        if (m_m.scaleHeight)
            t->setDouble(40, checkedHeight(t->textHeight() * m_m.heightFactor), "AcDbMText");
        if (m_m.umlauts && RebuildUmlauts(contents, UmlautForms::Full))
            t->setContents(contents);
    }

    void reference(kit::BlockReference* r)
    {
        // Attributes keep their alignment here, so shift may have to move their alignment point as
        // well. Unlike single-line texts they get the short umlaut forms.
        for (kit::Attribute* a : r->attributes()) {
            if (a->isErased() || a->isInvisible())
                continue;
            QString value = a->textString();
            const double rotation = a->rotation();
            scale(a);
            shift(a, rotation);
            if (m_m.umlauts && RebuildUmlauts(value, UmlautForms::Short))
                a->setTextString(value);
        }
    }

private:
    void scale(kit::Text* t) const
    {
        if (m_m.scaleWidth)
            t->setWidthFactor(t->widthFactor() * m_m.widthFactor);
        if (m_m.scaleHeight)
            t->setHeight(checkedHeight(t->height() * m_m.heightFactor));
    }

    // Moves the text by the shift values along and across its direction; in percent mode they
    // are shares of the (scaled) text height. A text still placed by its alignment point moves
    // that point too.
    void shift(kit::Text* t, double rotation) const
    {
        if (!m_m.shift())
            return;
        double dx = m_m.dx;
        double dy = m_m.dy;
        // With a height of 2.5 and a value of 50 the text moves by 50 * 2.5 / 100 = 1.25 units.
        if (m_m.shiftInPercent) {
            dx = dx * t->height() / 100.0;
            dy = dy * t->height() / 100.0;
        }
        // The distances are turned from the text's direction into drawing axes, in place: 1.25
        // along a text at 90 degrees becomes 0 in x and 1.25 in y.
        RotatePoint(dx, dy, rotation);
        const kit::Point3d p = t->position();
        t->setPosition({p.x + dx, p.y + dy, p.z});
        if (t->horizontalMode() != kit::Text::Left || t->verticalMode() != kit::Text::Base) {
            const kit::Point3d a = t->alignmentPoint();
            t->setAlignmentPoint({a.x + dx, a.y + dy, a.z});
        }
    }

    // A leading "%%u" draws a line 0.2 heights below the text's lower edge, a leading "%%o" one
    // along its upper edge; every such code then leaves the text.
    void lineCodes(kit::Text* t, kit::BlockTableRecord* record, QString value, double rotation, double height)
    {
        static const QString kCodes[] = {QStringLiteral("%%u"), QStringLiteral("%%U"), QStringLiteral("%%o"),
                                         QStringLiteral("%%O")};
        bool any = false;
        for (const QString& code : kCodes)
            any = any || value.contains(code);
        if (!any)
            return;
        // Only a leading code draws a line; one further inside the text is just removed. A text
        // beginning "%%u%%o" gets the lower line alone.
        const bool under = value.startsWith(kCodes[0]) || value.startsWith(kCodes[1]);
        const bool over = value.startsWith(kCodes[2]) || value.startsWith(kCodes[3]);
        if (under || over) {
            // Corners: lower left, lower right, upper right, upper left.
            const std::array<kit::Point3d, 4> box = kit::textBoundingPoints(t, m_measurer);
            kit::Point3d a = under ? box[0] : box[3];
            kit::Point3d b = under ? box[1] : box[2];
            if (under) {
                // The offset points down as seen from the text. At height 2.5 it is (0, -0.5) for
                // rotation 0 and (0.5, 0) for 90 degrees.
                const double ox = std::sin(rotation) * 0.2 * height;
                const double oy = -std::cos(rotation) * 0.2 * height;
                a = {a.x + ox, a.y + oy, a.z};
                b = {b.x + ox, b.y + oy, b.z};
            }
            auto* line = kit::newEntity<kit::Line>(&m_db);
            line->setPropertiesFrom(t);
            line->setStartPoint(a);
            line->setEndPoint(b);
            // The line joins the record that ZelModifyTexts is still walking; if the walk reaches
            // it, it is passed over, being neither a text nor a block reference.
            record->appendEntity(line);
        }
        for (const QString& code : kCodes)
            value.remove(code);
        t->setTextString(value);
    }

    kit::Database& m_db;
    // Settings and database are held by reference, so both must outlive the modifier.
    const TextModification& m_m;
    kit::TextMeasurer m_measurer;
};

}  // namespace

void ZelModifyTexts(ZelTheigaConversion& job, kit::Database& db)
{
    const TextModification m = settingsOf(job);
    if (!m.anything())
        return;
    TextModifier modifier(db, m);
    for (kit::SymbolTableRecord* r : db.blockTable()->records()) {
        auto* record = kit::cast<kit::BlockTableRecord>(r);
        if (!record || record->isErased())
            continue;
        // Attributes are reached through their block reference, while attribute definitions come
        // through as texts of their block.
        for (kit::EntityIterator it = record->newIterator(); !it.done(); it.step()) {
            kit::Entity* e = it.entity();
            if (!e->isVisible())
                continue;
            if (auto* t = kit::cast<kit::Text>(e))
                modifier.text(t, record);
            else if (auto* mt = kit::cast<kit::MText>(e))
                modifier.mtext(mt);
            else if (auto* ref = kit::cast<kit::BlockReference>(e))
                modifier.reference(ref);
        }
    }
}
