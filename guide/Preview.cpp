#include "Preview.h"

int RunPreview(const QStringList&, QTextStream&, QTextStream& err) {
  err << "qx8840-guide preview: not built yet\n";
  return 2;
}
