#include "FontSubstitutes.h"

#include <QFont>

#include <vector>

namespace {
struct LookAlikes {
  const char* family;
  QStringList faces;
};

// Both are wide humanist sans faces; the Vera design and its descendants are the nearest in
// width and feel.
const std::vector<LookAlikes>& Table() {
  static const std::vector<LookAlikes> table = {
      {"Verdana",
       {"DejaVu Sans", "Bitstream Vera Sans", "Noto Sans", "Liberation Sans", "Nimbus Sans"}},
      {"Tahoma",
       {"DejaVu Sans", "Bitstream Vera Sans", "Noto Sans", "Liberation Sans", "Nimbus Sans"}},
  };
  return table;
}
}  // namespace

QStringList FontLookAlikes(const QString& family) {
  for (const LookAlikes& entry : Table()) {
    if (family.compare(QLatin1String(entry.family), Qt::CaseInsensitive) == 0) return entry.faces;
  }
  return {};
}

void InstallFontSubstitutes() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  for (const LookAlikes& entry : Table())
    QFont::insertSubstitutions(QLatin1String(entry.family), entry.faces);
}
