// Decoding a JPEG file ahead of need. A program that knows at its start which photograph it
// will show hands the file's bytes here before Qt connects to the window system; a worker
// thread decodes them meanwhile, and the JPEG graphic that is later given the same bytes
// takes the finished image instead of decoding again. Nothing changes for any other bytes.
#pragma once

#include <QByteArray>
#include <QImage>

#include <exception>
#include <functional>

// Starts decoding data on a worker thread; a decode started earlier and not yet taken is
// dropped (after its worker ends).
void DecodeJpegAhead(const QByteArray& data);
// The same, but the decode runs wherever the returned task is run (on any thread), for a
// program that has a worker of its own. When the bytes are wanted before the task began (or
// it was dropped unrun), TakeDecodedAhead decodes them itself and the task, run later, does
// nothing; once begun, it is waited for.
std::function<void()> DecodeJpegLater(const QByteArray& data);

struct TDecodedAhead {
  QImage image;
  bool progressive = false;
  std::exception_ptr error;  // the decoder's error, to be raised where the bytes are used
};

// When a decode was started for exactly these bytes: waits for it, hands over its result and
// forgets it (true). Otherwise false.
bool TakeDecodedAhead(const QByteArray& data, TDecodedAhead& result);
