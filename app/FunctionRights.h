#pragma once

// Access entities of the program's functions whose right "use" the commands check when they run.
constexpr int UdrzbaDatEntity = 7040;
constexpr int ZalohovaniDatEntity = 7050;
constexpr int ObnovaDatEntity = 7060;
constexpr int AktualizaceEntity = 7070;

// Whether the logged-on user may use the function of the entity; without the right he is told so and
// the answer is false.
bool MayUseFunction(int entityId);
