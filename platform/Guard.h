// Qt must never see a C++ exception: every place where Qt calls into the layer runs its
// work through Guarded, which hands an escaping exception to the installed reporter (the
// application's standard report while an application exists, standard error otherwise)
// and goes on.
#pragma once

#include <exception>

// The application installs its report here; the guard itself knows nothing above it.
using TExceptionReporter = void (*)(std::exception_ptr error);
// Installs a reporter (nullptr: standard error) and returns the one it replaces.
TExceptionReporter SetExceptionReporter(TExceptionReporter reporter);

// Reports through the installed reporter; if there is none or it fails, on standard error.
void ReportException(std::exception_ptr error);

template <typename F>
void Guarded(F&& work) {
  try {
    work();
  } catch (...) {
    ReportException(std::current_exception());
  }
}
