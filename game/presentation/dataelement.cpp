/*
 * Deep copies and measures the depth of descriptor value trees. A list copy recurses through each
 * item's own Clone.
 */
#include "game/presentation/dataelement.h"

#include <algorithm>

std::unique_ptr<DataElement> SingleDataElementW::Clone() const {
    return std::make_unique<SingleDataElementW>(text);
}

std::unique_ptr<DataElement> ListDataElement::Clone() const {
    auto copy = std::make_unique<ListDataElement>();
    copy->Assign(*this);
    return copy;
}

void ListDataElement::Assign(const ListDataElement& other) {
    // Without this check, clearing the own items would also empty the list being copied.
    if (&other == this) return;
    items.clear();
    items.reserve(other.items.size());
    for (const auto& item : other.items)
        items.push_back(item->Clone());
}

int NestingDepth(const DataElement& value) {
    if (!value.isList) return 0;
    int deepest = 0;
    for (const auto& item : static_cast<const ListDataElement&>(value).items)
        deepest = std::max(deepest, NestingDepth(*item));
    // A list holding a list of words gives 2; an empty list gives 1.
    return deepest + 1;
}
