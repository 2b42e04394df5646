#pragma once
#include <string>

#include "places.hpp"

namespace places {
// Screen-size windows of every backdrop at several camera positions, with a
// hero-sized figure on the floor band and the HUD bars marked; layer sheets.
void writeReview(const Data &d, const Outs &outs, const std::string &dir);
}  // namespace places
