// Off screen, windows can be laid out as on a screen of another size than the platform's:
// while an assumed size is set, Screen's Width, Height and work area report it. An empty size
// goes back to the real screen.
#pragma once

#include <QSize>

void SetAssumedScreenSize(const QSize& size);
QSize AssumedScreenSize();
