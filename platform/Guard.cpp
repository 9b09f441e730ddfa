/*
 * Keeps one process-wide reporter pointer, swapped by SetExceptionReporter, and reports exceptions
 * through it. When no reporter is set, or the reporter itself throws, the exception is printed to
 * standard error instead.
 */
#include "Guard.h"

#include <cstdio>
#include <stdexcept>

namespace {
TExceptionReporter CurrentReporter = nullptr;

// Prints what() for standard exceptions and a fixed text for anything else.
void ReportOnStandardError(std::exception_ptr error) {
  const char* text = "An unknown error occurred";
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    text = e.what();
  } catch (...) {
  }
  std::fprintf(stderr, "%s\n", text);
}
}  // namespace

TExceptionReporter SetExceptionReporter(TExceptionReporter reporter) {
  const TExceptionReporter old = CurrentReporter;
  CurrentReporter = reporter;
  return old;
}

void ReportException(std::exception_ptr error) {
  if (const TExceptionReporter reporter = CurrentReporter) {
    try {
      reporter(error);
      return;
    } catch (...) {
      // The report itself failed; standard error below still says what happened.
    }
  }
  ReportOnStandardError(error);
}
