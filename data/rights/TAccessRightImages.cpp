/*
 * Fixes the picture indexes by the order of the names, from EMPTY at 0 to SOME at 6, so inserting
 * a name shifts those after it.
 */
#include "data/rights/TAccessRightImages.h"

TAccessRightImages::TAccessRightImages()
    : m_names{QStringLiteral("EMPTY"),
              QStringLiteral("READ"),
              QStringLiteral("READAPPEND"),
              QStringLiteral("READAPPENDEDITSELF"),
              QStringLiteral("READAPPENDEDITALL"),
              QStringLiteral("FULL"),
              QStringLiteral("SOME")}
{}
