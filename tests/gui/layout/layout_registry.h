#pragma once
// The dialogs and pages the shared layout test opens. Each GUI folder registers its own in a
// file "<folder>_layouts.cpp" beside this one:
//
//   NORVANE_LAYOUT_CASE(czel31, "czel31-layer-page", [] {
//       auto page = std::make_unique<CZel31>();
//       page->ensureInitialized();
//       return std::unique_ptr<QWidget>(std::move(page));
//   })
//
// The factory returns the widget set up as a person would first see it; the test shows it,
// checks its layout and saves its picture as "<name>.png".
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

namespace layouttest {

struct LayoutCase {
    QString name;
    std::function<std::unique_ptr<QWidget>()> make;
};

std::vector<LayoutCase>& layoutCases();

inline bool registerCase(const char* name, std::function<std::unique_ptr<QWidget>()> make)
{
    layoutCases().push_back({QString::fromUtf8(name), std::move(make)});
    return true;
}

}  // namespace layouttest

#define NORVANE_LAYOUT_CASE(id, name, ...) \
    [[maybe_unused]] static const bool layout_case_##id = ::layouttest::registerCase(name, __VA_ARGS__);
