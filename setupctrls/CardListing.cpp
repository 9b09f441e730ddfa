#include "SetupSupporter.h"

// Not built yet: no listing, and the outcome counts as found.
bool TSetupSupporter::BuildCardListing(const QString&) { return true; }
