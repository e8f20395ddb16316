#include "tables/property_row.h"

namespace norvane::tables {

QString ColorNumberToName(int color)
{
    return QString::number(color);
}

}  // namespace norvane::tables
