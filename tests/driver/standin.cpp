// A stand-in for the maker's driver interface library, for the tests: it exports the 33 entry
// points by name with C linkage. GetNumCards answers the count in STANDIN_CARD_COUNT (0 when
// unset); the others do nothing. Built once complete and once without GetNumCards.
#include <cstdlib>

#define EXPORT extern "C" __attribute__((visibility("default")))

#ifndef STANDIN_WITHOUT_GETNUMCARDS
EXPORT int GetNumCards() {
  const char* count = std::getenv("STANDIN_CARD_COUNT");
  return count ? std::atoi(count) : 0;
}
#endif

#define ENTRY(name) \
  EXPORT void name() {}
ENTRY(QueryCardInfo)
ENTRY(QueryBARBase)
ENTRY(WaitForIRQ)
ENTRY(COSWaitForIRQ)
ENTRY(WDGHandleIRQ)
ENTRY(AbortRequest)
ENTRY(CloseCard)
ENTRY(WDGInit)
ENTRY(WDGSetTimeout)
ENTRY(WDGSetResetDuration)
ENTRY(WDGPet)
ENTRY(WDGReadTemp)
ENTRY(WDGReadStatus)
ENTRY(WDGStart)
ENTRY(WDGStop)
ENTRY(EmergencyReboot)
ENTRY(InPortB)
ENTRY(OutPortB)
ENTRY(InPort)
ENTRY(OutPort)
ENTRY(InPortL)
ENTRY(OutPortL)
ENTRY(InPortDWord)
ENTRY(OutPortDWord)
ENTRY(RelInPortB)
ENTRY(RelOutPortB)
ENTRY(RelInPort)
ENTRY(RelOutPort)
ENTRY(RelInPortL)
ENTRY(RelOutPortL)
ENTRY(RelInPortDWord)
ENTRY(RelOutPortDWord)
