/*
 * Binds the driver library's entry points at run time into the global variables below.
 * BindDriverLibrary walks kEntryPoints in order and stores each address through the entry's
 * variable pointer, or, for the one entry without a variable, casts it into GetNumCards.
 * DriverLibraryBound becomes true only when every lookup returned an address, and only that flag
 * stops a later call from binding again.
 */
#include "DriverLibrary.h"

#include "Library.h"

#include <iterator>

// Null until a bind finds the name; a bind that misses other names still leaves the found ones
// set, so a non-null variable does not imply DriverLibraryBound.
driver::TGetNumCards GetNumCards = nullptr;
driver::TEntryPoint QueryCardInfo = nullptr;
driver::TEntryPoint QueryBARBase = nullptr;
driver::TEntryPoint WaitForIRQ = nullptr;
driver::TEntryPoint COSWaitForIRQ = nullptr;
driver::TEntryPoint WDGHandleIRQ = nullptr;
driver::TEntryPoint AbortRequest = nullptr;
driver::TEntryPoint CloseCard = nullptr;
driver::TEntryPoint WDGInit = nullptr;
driver::TEntryPoint WDGSetTimeout = nullptr;
driver::TEntryPoint WDGSetResetDuration = nullptr;
driver::TEntryPoint WDGPet = nullptr;
driver::TEntryPoint WDGReadTemp = nullptr;
driver::TEntryPoint WDGReadStatus = nullptr;
driver::TEntryPoint WDGStart = nullptr;
driver::TEntryPoint WDGStop = nullptr;
driver::TEntryPoint EmergencyReboot = nullptr;
driver::TEntryPoint InPortB = nullptr;
driver::TEntryPoint OutPortB = nullptr;
driver::TEntryPoint InPort = nullptr;
driver::TEntryPoint OutPort = nullptr;
driver::TEntryPoint InPortL = nullptr;
driver::TEntryPoint OutPortL = nullptr;
driver::TEntryPoint InPortDWord = nullptr;
driver::TEntryPoint OutPortDWord = nullptr;
driver::TEntryPoint RelInPortB = nullptr;
driver::TEntryPoint RelOutPortB = nullptr;
driver::TEntryPoint RelInPort = nullptr;
driver::TEntryPoint RelOutPort = nullptr;
driver::TEntryPoint RelInPortL = nullptr;
driver::TEntryPoint RelOutPortL = nullptr;
driver::TEntryPoint RelInPortDWord = nullptr;
driver::TEntryPoint RelOutPortDWord = nullptr;

bool DriverLibraryBound = false;

namespace driver {
namespace {
// Every entry point in its look-up order with its variable; GetNumCards, the one called, is
// typed and stored apart.
const struct {
  const char* name;
  // Null only for GetNumCards, whose typed pointer cannot be stored through a TEntryPoint*; both
  // loops over the table branch on that null.
  TEntryPoint* variable;
} kEntryPoints[] = {
    {"GetNumCards", nullptr},
    {"QueryCardInfo", &QueryCardInfo},
    {"QueryBARBase", &QueryBARBase},
    {"WaitForIRQ", &WaitForIRQ},
    {"COSWaitForIRQ", &COSWaitForIRQ},
    {"WDGHandleIRQ", &WDGHandleIRQ},
    {"AbortRequest", &AbortRequest},
    {"CloseCard", &CloseCard},
    {"WDGInit", &WDGInit},
    {"WDGSetTimeout", &WDGSetTimeout},
    {"WDGSetResetDuration", &WDGSetResetDuration},
    {"WDGPet", &WDGPet},
    {"WDGReadTemp", &WDGReadTemp},
    {"WDGReadStatus", &WDGReadStatus},
    {"WDGStart", &WDGStart},
    {"WDGStop", &WDGStop},
    {"EmergencyReboot", &EmergencyReboot},
    {"InPortB", &InPortB},
    {"OutPortB", &OutPortB},
    {"InPort", &InPort},
    {"OutPort", &OutPort},
    {"InPortL", &InPortL},
    {"OutPortL", &OutPortL},
    {"InPortDWord", &InPortDWord},
    {"OutPortDWord", &OutPortDWord},
    {"RelInPortB", &RelInPortB},
    {"RelOutPortB", &RelOutPortB},
    {"RelInPort", &RelInPort},
    {"RelOutPort", &RelOutPort},
    {"RelInPortL", &RelInPortL},
    {"RelOutPortL", &RelOutPortL},
    {"RelInPortDWord", &RelInPortDWord},
    {"RelOutPortDWord", &RelOutPortDWord},
};
// One row for each of the 33 variables above, so adding an entry point needs a variable, a row and
// this count together.
static_assert(std::size(kEntryPoints) == 33);
}  // namespace

void ForgetBindingForTests() {
  GetNumCards = nullptr;
  for (const auto& entry : kEntryPoints) {
    if (entry.variable) *entry.variable = nullptr;
  }
  DriverLibraryBound = false;
}
}  // namespace driver

void BindDriverLibrary() {
  if (DriverLibraryBound) return;
  // Never released: the addresses stay valid for the whole run.
  HMODULE library = LoadLibraryA(DriverLibraryName);
  // The flag stays false here, so the next call tries the load again.
  if (!library) return;
  bool complete = true;
  for (const auto& entry : driver::kEntryPoints) {
    const FARPROC address = GetProcAddress(library, entry.name);
    if (entry.variable) {
      *entry.variable = address;
    } else {
      GetNumCards = reinterpret_cast<driver::TGetNumCards>(address);
    }
    // A miss does not stop the loop: every name is still looked up and stored. For example, 32
    // found and one missing leaves 32 variables set and the flag false.
    complete = complete && address;
  }
  DriverLibraryBound = complete;
}
