#include "tests/support/TypedPastChecks.h"

#include "lib/datasets/StoreEvents.h"

void TypedPastChecks(TDataSet &dataSet, const std::function<void()> &type)
{
    TStoreEvents events(dataSet);
    events.Detach(seOnValidate);
    try {
        type();
    } catch (...) {
        events.Attach();
        throw;
    }
    events.Attach();
}
