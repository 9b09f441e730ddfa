// A new board description from a photograph: the text of a description that opens in the guide
// with the photograph on its board image and no rings yet, and its file, saved beside the
// photograph under a name of its own.
//
// The text holds what the guide needs to run: the main window fitting the photograph with a
// margin, maximised; the board image of the photograph's size; the File and Help menus with
// their handlers; the setup supporter, whose card name (the header's caption, "NAME Settings
// Program") is the photograph's name until the author gives the product's.
#pragma once

#include <QString>

// The text of a new description for the JPEG photograph at photographPath, which names the
// photograph by its file name, as a description names a data file beside it. Empty, with reason
// naming the photograph, when it cannot be read, is no JPEG or is damaged, or is larger than a
// description can show.
QString NewDescriptionText(const QString& photographPath, QString& reason);

// Writes the new description beside the photograph as NAME.form (NAME: the photograph's name
// without its extension) or, when that is taken, NAME-2.form, NAME-3.form ...: never over an
// existing file. Returns the new file's path; empty, with reason and nothing written, on failure.
QString SaveNewDescription(const QString& photographPath, QString& reason);
