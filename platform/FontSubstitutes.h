// Fonts by name: the faces that descriptions and documents name come from another desktop and
// are often missing here. Each gets a list of look-alike faces that the font matcher tries, in
// order, before its own guess (which may be a serif or a much narrower face).
#pragma once

#include <QStringList>

// The look-alikes tried for a face name (case-insensitive); empty for a face with none.
QStringList FontLookAlikes(const QString& family);
// Registers the look-alikes with Qt's font matching; later calls do nothing.
void InstallFontSubstitutes();
