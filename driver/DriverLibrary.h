// The maker's driver interface library, bound at run time: one variable per entry point,
// filled by BindDriverLibrary. Only GetNumCards is called by this program; the others are
// looked up so that a complete library is recognised as such.
#pragma once

#include <cstdint>

namespace driver {
// The number of installed cards; 0 or less means none.
using TGetNumCards = std::int32_t (*)();
// The entry points this program never calls keep an untyped address.
using TEntryPoint = void (*)();
}  // namespace driver

// The Windows name of the library; the layer maps it to the platform's file name.
inline constexpr const char* DriverLibraryName = "QVLINK.dll";

extern driver::TGetNumCards GetNumCards;
extern driver::TEntryPoint QueryCardInfo;
extern driver::TEntryPoint QueryBARBase;
extern driver::TEntryPoint WaitForIRQ;
extern driver::TEntryPoint COSWaitForIRQ;
extern driver::TEntryPoint WDGHandleIRQ;
extern driver::TEntryPoint AbortRequest;
extern driver::TEntryPoint CloseCard;
extern driver::TEntryPoint WDGInit;
extern driver::TEntryPoint WDGSetTimeout;
extern driver::TEntryPoint WDGSetResetDuration;
extern driver::TEntryPoint WDGPet;
extern driver::TEntryPoint WDGReadTemp;
extern driver::TEntryPoint WDGReadStatus;
extern driver::TEntryPoint WDGStart;
extern driver::TEntryPoint WDGStop;
extern driver::TEntryPoint EmergencyReboot;
extern driver::TEntryPoint InPortB;
extern driver::TEntryPoint OutPortB;
extern driver::TEntryPoint InPort;
extern driver::TEntryPoint OutPort;
extern driver::TEntryPoint InPortL;
extern driver::TEntryPoint OutPortL;
extern driver::TEntryPoint InPortDWord;
extern driver::TEntryPoint OutPortDWord;
extern driver::TEntryPoint RelInPortB;
extern driver::TEntryPoint RelOutPortB;
extern driver::TEntryPoint RelInPort;
extern driver::TEntryPoint RelOutPort;
extern driver::TEntryPoint RelInPortL;
extern driver::TEntryPoint RelOutPortL;
extern driver::TEntryPoint RelInPortDWord;
extern driver::TEntryPoint RelOutPortDWord;

// Set once all 33 entry points were found.
extern bool DriverLibraryBound;

// Loads the library and looks up every entry point, unless a complete binding was made
// before. A missing library or entry point shows only in the flag and the variables; the
// next call tries again. The library is never released.
void BindDriverLibrary();

namespace driver {
// Forgets the binding (variables and flag) without releasing anything, so that one test
// process can bind several stand-in libraries.
void ForgetBindingForTests();
}  // namespace driver
