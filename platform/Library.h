// Run-time libraries: LoadLibraryA / GetProcAddress over dlopen / dlsym. A Windows library
// name ("NAME.dll") stands for the shared object "libname.so"; it is searched for in the
// executable's own folder, then on the system's library path, never in the current directory.
#pragma once

#include <QString>

using HMODULE = void*;
using FARPROC = void (*)();

// The shared-object name for a Windows library name: "QVLINK.dll" gives "libqvlink.so". A
// name that already ends in ".so" is kept as it is.
QString SharedObjectName(const QString& windowsName);

// Loads the library, or returns nullptr. Names with a folder in them are refused: only the
// search below decides where a library comes from.
HMODULE LoadLibraryA(const char* fileName);
// The address of an exported name, or nullptr.
FARPROC GetProcAddress(HMODULE module, const char* procName);
bool FreeLibrary(HMODULE module);

// The folder searched first: the executable's. Tests point it at a folder of their own; an
// empty value goes back to the executable's folder.
void SetLibraryFolder(const QString& folder);
QString LibraryFolder();
