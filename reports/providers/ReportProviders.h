#pragma once

// Binds the report types whose data the program prepares itself to their providers; a second call
// changes nothing.
void RegisterReportTypes();
