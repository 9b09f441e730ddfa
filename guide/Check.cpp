#include "Check.h"

int RunCheck(const QStringList&, QTextStream&, QTextStream& err) {
  err << "qx8840-guide check: not built yet\n";
  return 2;
}
