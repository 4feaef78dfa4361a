#pragma once
// Numbers as the event services write them: the general format of the value's own type (its
// shortest round-trip digits, in fixed notation unless the exponent is below -4 or reaches
// the larger of the digit count and 9, then as "4E-05"). One home, so a revenue reads the same
// in every service's file.
#include <string>

namespace Brackle::Engine {

std::string GeneralNumberText(float v);
std::string GeneralNumberText(double v);

}  // namespace Brackle::Engine
