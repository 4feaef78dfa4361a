/*
 * Gives access to the two links that must be present, throwing std::logic_error for an unset one
 * instead of dereferencing null.
 */
#include "core/CoreLinks.h"

#include <stdexcept>

namespace Brackle::Quillory::Main {

IMatchFlow& CoreLinks::Match() const {
    if (IMatchFlow* m = match.Get()) return *m;
    throw std::logic_error("Board: no session controller linked");
}

IScoreFlow& CoreLinks::Score() const {
    if (IScoreFlow* s = score.Get()) return *s;
    throw std::logic_error("Board: no score manager linked");
}

}  // namespace Brackle::Quillory::Main
