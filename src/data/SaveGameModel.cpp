/*
 * Turns the unfinished game into a record tree for storage and back again. ToValue relies on
 * position while FromValue looks fields up by name, so a new member has to be added to both.
 */
#include "data/SaveGameModel.h"

namespace Brackle::Quillory::Main {

// The builder calls carry no field names, so only their order tells the eight Int32 values apart.
// An empty optional is written as an explicit null.
Nrbf::Value SaveGameModel::ToValue() const {
    return RecordBuilder(CLASS_NAME)
        .Bool(isSave)
        .Node(holderArr ? holderArr->ToValue() : Nrbf::Value::Null())
        .Node(listGroup ? listGroup->ToValue() : Nrbf::Value::Null())
        .Int32(freeRotate)
        .Int32(score)
        .Int32(streak)
        .Int32(matchCount)
        .Int32(moveCount)
        .Int32(rotateUsed)
        .Int32(tutMatch)
        .Int32(liftCount)
        .Build();
}

SaveGameModel SaveGameModel::FromValue(const Nrbf::Value& r) {
    namespace F = RecordField;
    SaveGameModel m;
    m.isSave = F::Bool(r, "isSave", m.isSave);
    // A field that is not found leaves the default-constructed value in place, whereas a stored
    // null empties the optional.
    if (const Nrbf::Value* v = F::Get(r, "holderArr")) {
        if (v->IsNull()) m.holderArr.reset();
        else m.holderArr = RowInt::FromValue(*v);
    }
    if (const Nrbf::Value* v = F::Get(r, "listGroup")) {
        if (v->IsNull()) m.listGroup.reset();
        else m.listGroup = GroupsSerialize::FromValue(*v);
    }
    m.freeRotate = F::Int32(r, "freeRotate", m.freeRotate);
    m.score = F::Int32(r, "score", m.score);
    m.streak = F::Int32(r, "streak", m.streak);
    m.matchCount = F::Int32(r, "matchCount", m.matchCount);
    m.moveCount = F::Int32(r, "moveCount", m.moveCount);
    m.rotateUsed = F::Int32(r, "rotateUsed", m.rotateUsed);
    m.tutMatch = F::Int32(r, "tutMatch", m.tutMatch);
    m.liftCount = F::Int32(r, "liftCount", m.liftCount);
    return m;
}

}  // namespace Brackle::Quillory::Main
