/*
 * Converts the player profile to a record tree and back. Writing goes by position and reading by
 * field name, with a default-constructed model supplying the starting values. A member added to
 * the class therefore needs a line in both directions.
 */
#include "data/UserDataModel.h"

namespace Brackle::Quillory::Main {

// Values are passed without names, so swapping two neighbours of the same type, such as curStarBox
// and starCount, would still build but store each under the other's place.
Nrbf::Value UserDataModel::ToValue() const {
    return RecordBuilder(CLASS_NAME)
        .Int32(rotateItem)
        .Int32(moveCountTotal)
        .Int32(tutorialStep)
        .Int32(matchCount)
        .Bool(isSfxOn)
        .Bool(isRated)
        .Int32(gameoverCount)
        .Bool(isVibrateOn)
        .Int32(coin)
        .Single(screenDPI)
        .Int32(memory)
        .Bool(isNewMatch)
        .Int32(playTimeThisMatch)
        .Int32(curStarBox)
        .Int32(starCount)
        .Int32(tutorialRotate)
        .Int32(prevScore)
        .Int32(thisMatchRotateAmount)
        .Build();
}

// Each lookup is handed the member's initial value as its third argument, so the defaults are kept
// in the class alone and not repeated here.
UserDataModel UserDataModel::FromValue(const Nrbf::Value& r) {
    namespace F = RecordField;
    UserDataModel m;
    m.rotateItem = F::Int32(r, "rotateItem", m.rotateItem);
    m.moveCountTotal = F::Int32(r, "moveCountTotal", m.moveCountTotal);
    m.tutorialStep = F::Int32(r, "tutorialStep", m.tutorialStep);
    m.matchCount = F::Int32(r, "matchCount", m.matchCount);
    m.isSfxOn = F::Bool(r, "isSfxOn", m.isSfxOn);
    m.isRated = F::Bool(r, "isRated", m.isRated);
    m.gameoverCount = F::Int32(r, "gameoverCount", m.gameoverCount);
    m.isVibrateOn = F::Bool(r, "isVibrateOn", m.isVibrateOn);
    m.coin = F::Int32(r, "coin", m.coin);
    m.screenDPI = F::Single(r, "screenDPI", m.screenDPI);
    m.memory = F::Int32(r, "memory", m.memory);
    m.isNewMatch = F::Bool(r, "isNewMatch", m.isNewMatch);
    m.playTimeThisMatch = F::Int32(r, "playTimeThisMatch", m.playTimeThisMatch);
    m.curStarBox = F::Int32(r, "curStarBox", m.curStarBox);
    m.starCount = F::Int32(r, "starCount", m.starCount);
    m.tutorialRotate = F::Int32(r, "tutorialRotate", m.tutorialRotate);
    m.prevScore = F::Int32(r, "prevScore", m.prevScore);
    m.thisMatchRotateAmount = F::Int32(r, "thisMatchRotateAmount", m.thisMatchRotateAmount);
    return m;
}

}  // namespace Brackle::Quillory::Main
