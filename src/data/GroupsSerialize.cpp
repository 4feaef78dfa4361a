/*
 * Converts the tray's slots to value trees and back, one nested record per slot. GroupsSerialize
 * hands each slot to GroupSerialize, which in turn leaves the piece's cells to RowInt. An absent
 * list and an empty list are kept apart in both directions, as is a slot without a piece.
 */
#include "data/GroupsSerialize.h"

#include "data/RecordSchema.h"

namespace Brackle::Quillory::Main {

Nrbf::Value GroupSerialize::ToValue() const {
    // Values are added without names, so their order here has to follow the record's member order.
    return RecordBuilder(CLASS_NAME)
        .Node(groupArr ? groupArr->ToValue() : Nrbf::Value::Null())
        .Int32(curRotate)
        .Build();
}

GroupSerialize GroupSerialize::FromValue(const Nrbf::Value& r) {
    GroupSerialize g;
    const Nrbf::Value* arr = RecordField::Get(r, "groupArr");
    if (arr && !arr->IsNull()) g.groupArr = RowInt::FromValue(*arr);
    g.curRotate = RecordField::Int32(r, "curRotate", 0);
    return g;
}

Nrbf::Value GroupsSerialize::ToValue() const {
    Nrbf::Value arr = Nrbf::Value::Null();
    if (groupsInfo) {
        arr = RecordArray(GroupSerialize::CLASS_NAME);
        arr.MutableItems().reserve(groupsInfo->size());
        for (auto& g : *groupsInfo) arr.Push(g.ToValue());
    }
    return RecordBuilder(CLASS_NAME).Node(std::move(arr)).Build();
}

GroupsSerialize GroupsSerialize::FromValue(const Nrbf::Value& r) {
    GroupsSerialize out;
    const Nrbf::Value* arr = RecordField::Get(r, "groupsInfo");
    // A missing member keeps the default empty list, while a stored null makes the list absent.
    if (!arr) return out;
    if (arr->IsNull()) {
        out.groupsInfo.reset();
        return out;
    }
    out.groupsInfo->reserve(arr->Items().size());
    // A value record cannot be null; a writer that put one there meant an empty slot.
    for (auto& item : arr->Items()) out.groupsInfo->push_back(item.IsNull() ? GroupSerialize{} : GroupSerialize::FromValue(item));
    return out;
}

}  // namespace Brackle::Quillory::Main
