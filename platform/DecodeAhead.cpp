#include "DecodeAhead.h"

#include "Jpeg.h"

#include <future>
#include <mutex>

namespace {

struct Pending {
  QByteArray data;
  std::future<TDecodedAhead> result;
};

std::mutex pendingLock;
Pending pending;

}  // namespace

void DecodeJpegAhead(const QByteArray& data) {
  std::future<TDecodedAhead> result = std::async(std::launch::async, [data] {
    TDecodedAhead decoded;
    try {
      decoded.image = TJPEGImage::Decode(data, &decoded.progressive);
    } catch (...) {
      decoded.error = std::current_exception();
    }
    return decoded;
  });
  Pending previous;
  {
    std::lock_guard<std::mutex> lock(pendingLock);
    previous = std::move(pending);
    pending = Pending{data, std::move(result)};
  }
  // previous's future, if any, waits for its worker as it goes out of scope, outside the lock.
}

bool TakeDecodedAhead(const QByteArray& data, TDecodedAhead& result) {
  Pending taken;
  {
    std::lock_guard<std::mutex> lock(pendingLock);
    if (!pending.result.valid() || pending.data != data) return false;
    taken = std::move(pending);
    pending = Pending{};
  }
  result = taken.result.get();
  return true;
}
