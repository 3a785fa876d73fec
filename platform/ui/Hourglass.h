#pragma once

// The nestable hourglass: the wait cursor is shown while the nesting depth is above zero, and the cursor
// of before the outermost begin comes back at the outermost end.
namespace Hourglass {

void Begin();
void End(); // an end without a begin is ignored
int Depth();

} // namespace Hourglass

// Brackets a long operation so that the hourglass ends also when the operation throws.
class HourglassScope
{
public:
    HourglassScope() { Hourglass::Begin(); }
    ~HourglassScope() { Hourglass::End(); }
    HourglassScope(const HourglassScope &) = delete;
    HourglassScope &operator=(const HourglassScope &) = delete;
};
