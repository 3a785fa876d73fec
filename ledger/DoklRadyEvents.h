#pragma once

class TdmL;

// The rules of the series table: the rights of the series list, the lists the series need kept saved,
// the record checks before a save (shown on the series list or the company settings when open) and the
// checks of a changed field. They run before and after whatever handlers the table had (the where-used
// guards), so they are bound after those.
constexpr int kDoklRadyEntity = 7110;
void BindDoklRadyEvents(TdmL &dm);
