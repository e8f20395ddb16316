#pragma once
// The element kinds a row of the element-property table may filter on: the names the row
// editor accepts (German, English and keywords) and the entries of its pick list.
#include <QString>
#include <span>
#include <string_view>

// Every accepted name, compared exactly.
std::span<const std::u16string_view> AcceptedElementKinds();
bool IsAcceptedElementKind(const QString& name);
// The entries of the element-kind pick list, in their order.
std::span<const std::u16string_view> PickListElementKinds();
