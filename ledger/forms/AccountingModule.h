#pragma once

class TdmC;

// The accounting module of the open company, for a list or agenda form about to open; throws the
// refusal to open a list when no company is open.
TdmC &ConnectedAccountingModule();
