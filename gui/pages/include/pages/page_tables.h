#pragma once
// The frame's data: which preview pictures each page template fits into which control, and the
// help topic and help buttons of each page or dialog.
#include <QPixmap>

#include <optional>
#include <span>

namespace pages {

// A picture control (its number) of a template and the bitmap resource fitted into it.
struct PagePicture {
    int templateId;
    int control;
    int resource;
};
// All pictures fitted by FitBitmapToStatic, in the order the pages load them.
std::span<const PagePicture> PagePictures();

// The help topic of a template and its "&Hilfe" and "&Video" buttons (0: no "&Video").
struct PageHelp {
    int templateId;
    int topic;
    int helpButton;
    int videoButton;
};
std::span<const PageHelp> PageHelpTopics();
std::optional<PageHelp> FindPageHelp(int templateId);

// Loads a bitmap resource (":/pages/bmp_<number>.png"); a null picture when there is none.
QPixmap LoadPagePicture(int resource);

}  // namespace pages
