#pragma once

class TdmL;

// A series that documents use keeps its code, agenda and document type and is not deleted: the
// where-used guard refuses with its message and the change is undone.
void BindDoklRadyGuards(TdmL &dm);
