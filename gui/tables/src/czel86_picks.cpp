// The pick lists of the property row editor: the "?" button of a field opens the list of what
// the last analysis, the prototype drawing or the other rows of the table offer for it.
#include <QLineEdit>

#include "tables/clayerslistdialog.h"
#include "tables/clinetypedef.h"
#include "tables/cltypelistdialog.h"
#include "tables/coldcolorlist.h"
#include "tables/coldlayerslist.h"
#include "tables/cselacadcolor.h"
#include "tables/ctextstyledialog.h"
#include "tables/czel86.h"
#include "tables/czel86list.h"
#include "tables/element_kinds.h"
#include "tables/two_list_picker.h"

namespace {

QString Placeholder() { return QString::fromUtf16(kNoAnalysisValues); }

// The list itself, or the placeholder alone when it is empty.
QStringList OrPlaceholder(const QStringList& list) { return list.isEmpty() ? QStringList{Placeholder()} : list; }

// Every fifth line: the names of layer definitions.
QStringList LayerNames(const QStringList& definitions)
{
    // Takes the entries at index 0, 5, 10 and so on, so a list of ten lines yields the names at 0
    // and 5. The lines have to stay in complete groups of five; one line too many or too few
    // shifts all names behind it.
    QStringList names;
    for (qsizetype i = 0; i < definitions.size(); i += 5)
        names.append(definitions[i]);
    return names;
}

}  // namespace

// The signal goes out before exec() blocks, so a directly connected receiver gets the dialog
// before its event loop starts. The dialogs passed in are locals of the pick methods, so a
// receiver must not keep the pointer after the pick has ended.
int CZel86::runPickDialog(QDialog& dialog)
{
    emit pickListOpening(&dialog);
    return dialog.exec();
}

void CZel86::OnPickButton(int code)
{
    // What the user typed into other fields is kept when the pick fills the controls again.
    exchange(true);
    // The side is taken from m_iFieldCode as it stands on entry, not from code: with m_iFieldCode
    // 3, codes 1 and 2 both open the old side's layer list. It is read here because the picks
    // overwrite m_iFieldCode.
    const bool oldSide = m_iFieldCode % 2 == 1;
    switch (code) {
    case 1:
    case 2: pickLayer(oldSide); break;
    case 3:
    case 4: pickLinetype(oldSide); break;
    case 5:
    case 6: pickColor(oldSide); break;
    case 7:
    case 8: pickTextStyle(oldSide); break;
    case 9: m_iFieldCode = 9, pickFromList(9, m_lists.usedBlocks); break;
    case 11: {
        m_iFieldCode = 11;
        QStringList kinds;
        // A string view need not end in a zero character, so the length is passed along with the
        // pointer.
        for (std::u16string_view k : PickListElementKinds())
            kinds.append(QString::fromUtf16(k.data(), qsizetype(k.size())));
        pickFromList(11, kinds);
        // pickFromList does not report a cancelled dialog, so these two calls run after a cancel
        // as well.
        UpdateBlockLabel();
        OnKindTextChanged();
        break;
    }
    case 13: m_iFieldCode = 13, pickFromList(13, m_lists.usedTextHeights); break;
    case 15: m_iFieldCode = 15, pickFromList(15, m_lists.usedObjectHeights); break;
    case 17: m_iFieldCode = 17, pickFromList(17, m_lists.usedPolyWidths); break;
    // The button code is 32, but the field code and the list mode are 31, the number under which
    // the list finds its title.
    case 32: m_iFieldCode = 31, pickFromList(31, m_lists.usedLineweights); break;
    default: break;
    }
}

// The mode chooses the title when the list is first shown. With no items the placeholder is the
// single entry, and picking it reaches TakePick like any other text.
void CZel86::pickFromList(int mode, const QStringList& items)
{
    CZel86List list(this);
    list.m_iMode = mode;
    list.m_arrItems = OrPlaceholder(items);
    if (runPickDialog(list) == QDialog::Accepted)
        TakePick(list.m_strResult);
}

void CZel86::pickLayer(bool oldSide)
{
    setWindowTitle(m_fields.newLayer);
    QStringList newLayers;
    // New layers come as groups of five lines. Their names alone extend the lists shown, while the
    // complete lines extend the definitions handed to the dialogs.
    CollectNewLayers(newLayers);
    const QStringList newNames = LayerNames(newLayers);
    if (oldSide) {
        m_iFieldCode = 1;
        COldLayersList list(this);
        list.m_arrNames = m_lists.definedLayers + newNames;
        // Must be noted before the placeholder goes in, since the list is no longer empty after
        // that.
        list.m_bNoValues = list.m_arrNames.isEmpty();
        if (list.m_bNoValues)
            list.m_arrNames = {Placeholder()};
        list.m_arrUsedLayers = m_lists.usedLayers;
        list.m_arrLayerDefs = m_lists.layerDefinitions + newLayers;
        list.m_arrLinetypeDefs = m_lists.linetypeDefinitions;
        if (runPickDialog(list) != QDialog::Accepted)
            return;
        TakePick(list.m_strResult);
        // Accepting "[neu]" in any letter case passes true, and any other pick passes false.
        SetNewLayerMode(list.m_strResult.compare(u"[neu]", Qt::CaseInsensitive) == 0);
        return;
    }
    m_iFieldCode = 2;
    CLayersListDialog list(this);
    list.m_arrUpperLayerDefs = m_lists.layerDefinitions + newLayers;
    list.m_arrUpperLinetypeDefs = m_lists.linetypeDefinitions;
    list.m_arrLowerLinetypeDefs = m_lists.linetypeDefinitions;
    list.m_arrUpperNames = m_lists.definedLayers;
    // The placeholder appears only if both sources are empty. With no defined layers but two new
    // ones, the upper list holds just those two names.
    if (m_lists.definedLayers.isEmpty() && newNames.isEmpty()) {
        list.m_arrUpperNames = {Placeholder()};
        list.m_iUpperEmpty = 1;
    }
    list.m_arrUpperNames += newNames;
    list.m_arrLowerNames = OrPlaceholder(m_prototypes.layers);
    // Tested on the source list, because the list given to the dialog has at least the placeholder
    // in it.
    list.m_iLowerEmpty = m_prototypes.layers.isEmpty() ? 1 : 0;
    if (runPickDialog(list) != QDialog::Accepted)
        return;
    TakePick(list.m_strResult, list.m_strResult.startsWith(u'['));
}

// The old side offers the linetypes in use in a single list. The new side offers the defined ones
// above those of the prototype drawing, each with its own flag for an empty source.
void CZel86::pickLinetype(bool oldSide)
{
    if (oldSide) {
        m_iFieldCode = 3;
        CLineTypeDef list(this);
        list.m_arrNames = OrPlaceholder(m_lists.usedLinetypes);
        list.m_arrLinetypeDefs = m_lists.linetypeDefinitions;
        if (runPickDialog(list) == QDialog::Accepted)
            TakePick(list.m_strResult);
        return;
    }
    m_iFieldCode = 4;
    CLtypeListDialog list(this);
    list.m_arrUpperNames = OrPlaceholder(m_lists.definedLinetypes);
    list.m_iUpperEmpty = m_lists.definedLinetypes.isEmpty() ? 1 : 0;
    list.m_arrLowerNames = OrPlaceholder(m_prototypes.linetypes);
    list.m_iLowerEmpty = m_prototypes.linetypes.isEmpty() ? 1 : 0;
    list.m_arrUpperLinetypeDefs = m_lists.linetypeDefinitions;
    list.m_arrLowerLinetypeDefs = m_lists.linetypeDefinitions;
    list.m_strResult.clear();
    if (runPickDialog(list) == QDialog::Accepted)
        TakePick(list.m_strResult);
}

void CZel86::pickColor(bool oldSide)
{
    if (oldSide) {
        m_iFieldCode = 5;
        COldColorList list(this);
        list.m_arrEntries = COldColorList::BuildEntries(m_lists.usedColors);
        // The colour list can open a picker of its own, which does not pass through runPickDialog.
        // Its signal is forwarded so that receivers of pickListOpening learn of that dialog too.
        connect(&list, &COldColorList::pickerOpening, this, [this](CSelACadColor* picker) { emit pickListOpening(picker); });
        if (runPickDialog(list) == QDialog::Accepted)
            TakePick(list.m_strResult);
        return;
    }
    CSelACadColor picker(this);
    picker.SpecialValueMask = 31;
    // An accepted picker without a colour name leaves the new colour as it was.
    if (runPickDialog(picker) == QDialog::Accepted && !picker.SelectedColorName.isEmpty())
        m_fields.newColor = picker.SelectedColorName;
    // This branch writes m_fields directly instead of calling TakePick, so it refreshes the
    // controls itself, even after a cancel.
    exchange(false);
}

void CZel86::pickTextStyle(bool oldSide)
{
    if (oldSide) {
        m_iFieldCode = 7;
        pickFromList(7, m_lists.usedTextStyles);
        return;
    }
    m_iFieldCode = 8;
    CTextStyleDialog list(this);
    list.m_arrUpperNames = OrPlaceholder(m_lists.definedTextStyles);
    list.m_iUpperEmpty = m_lists.definedTextStyles.isEmpty() ? 1 : 0;
    list.m_arrLowerNames = OrPlaceholder(m_prototypes.textStyles);
    list.m_iLowerEmpty = m_prototypes.textStyles.isEmpty() ? 1 : 0;
    list.m_strResult.clear();
    if (runPickDialog(list) == QDialog::Accepted)
        TakePick(list.m_strResult);
}
