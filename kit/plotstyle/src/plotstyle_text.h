#pragma once
// The text inside a plot-style file: "key=value" lines and "key{ ... }" blocks, one space of
// indentation per level. Parsed into a tree and written back in the same form.
#include <QByteArray>

#include <memory>
#include <vector>

#include "kit/plotstyle.h"

namespace kit {

struct PlotStyleTable::Node {
    QByteArray key;
    QByteArray value;  // as written after "=" (texts keep their opening quote)
    bool block = false;
    std::vector<std::unique_ptr<Node>> children;

    Node* child(const char* name) const;
    Node* childOrAdd(const char* name, bool block);
    QByteArray valueOf(const char* name, const QByteArray& fallback = QByteArray()) const;
    void set(const char* name, const QByteArray& value);
};

namespace detail {
// Throws Error(BadValue) for blocks that are not closed or closed twice.
std::unique_ptr<PlotStyleTable::Node> parsePlotStyleText(const QByteArray& text);
QByteArray writePlotStyleText(const PlotStyleTable::Node& root);
}  // namespace detail

}  // namespace kit
