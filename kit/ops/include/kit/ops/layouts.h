#pragma once
// The paper-space layouts of a drawing, and a drawing turned into what one layout shows, in its
// model space.
#include <QString>
#include <vector>

#include "kit/database.h"

namespace kit {

struct PaperLayout {
    QString name;                      // the layout's name ("Layout1"); "Paper_Space" without one
    BlockTableRecord* block = nullptr;  // its paper-space block record
    int tabOrder = 0;
};

// The paper-space layouts in tab order (R12 drawings have one paper space and no layout
// objects).
std::vector<PaperLayout> paperLayouts(const Database& db);

struct LayoutExtraction {
    int paperEntities = 0;     // entities of the layout's paper space, viewports left out
    int viewportsShown = 0;    // model viewports whose view was carried into model space
    int viewportsSkipped = 0;  // model viewports left out: a view that is not a plain top view
                               // (another view direction, a twist, perspective) or no view data
    int modelEntities = 0;     // model-space entities placed through the viewports
    int total() const { return paperEntities + modelEntities; }
};

// Turns the drawing into what the layout shows, as model-space content at the layout's paper
// coordinates: the layout's paper-space entities (its viewports left out) and, for each of its
// model viewports that is on and shows a plain top view, the model-space entities whose extents
// meet the viewport's window and that lie on no layer frozen in it, scaled and moved as the
// viewport shows them. Entities that cross the window's edge are kept whole. Every other entity
// of the model space and of every paper space is erased; tables, blocks and layouts stay, and
// the model space becomes the active space. Throws Error(NotFound) when the drawing has no
// layout of that name.
LayoutExtraction extractLayoutToModel(Database& db, const QString& layoutName);

}  // namespace kit
