#pragma once

class TdmL;

// Creates the company record of the open company when there is none (else edits it), fills the defaults
// of a new company for its kind of books and stores it without asking.
bool SetNovaFirmaDefaults(TdmL &dm);
