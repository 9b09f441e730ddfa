// Reading rich text (RTF) into a Qt text document: the fonts, colours, sizes, bold, italic,
// underline and paragraphs that plain documents use. Control words and destinations it does
// not know are skipped; damaged input raises ERtfError and never crashes or hangs.
#pragma once

#include "Types.h"

#include <QByteArray>

class QTextDocument;

// A rich-text document that cannot be read. The message says what is wrong and where.
class ERtfError : public Exception {
  using Exception::Exception;
};

// Limits that keep a hostile document from taking the program's memory or stack.
constexpr qsizetype MaxRtfSize = 16 * 1024 * 1024;
constexpr int MaxRtfDepth = 256;
constexpr int MaxRtfParagraphs = 100000;
// Each stretch of text in a format of its own costs the document far more than its bytes.
constexpr int MaxRtfRuns = 100000;

// Replaces the whole content of `document` with the one read from `rtf`. Bytes above 127
// are read as code page 1252. On error the document may hold part of the text: read into a
// fresh document when the shown one must survive.
void ReadRtf(const QByteArray& rtf, QTextDocument& document);
