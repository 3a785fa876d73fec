#pragma once

#include <QIcon>

// The pictures of the report tree by image index: groups by depth, closed (even) or open (odd, also a
// group without children); reports by the kind of their definition, a changed template one index
// higher; 12 a node without a report.
QIcon ReportTreeIcon(int imageIndex);
