#include "DecodeAhead.h"

#include "Jpeg.h"

#include <future>
#include <memory>
#include <mutex>

namespace {

struct Pending {
  QByteArray data;
  std::future<TDecodedAhead> result;
};

std::mutex pendingLock;
Pending pending;

TDecodedAhead Decode(const QByteArray& data) {
  TDecodedAhead decoded;
  try {
    decoded.image = TJPEGImage::Decode(data, &decoded.progressive);
  } catch (...) {
    decoded.error = std::current_exception();
  }
  return decoded;
}

void Expect(const QByteArray& data, std::future<TDecodedAhead> result) {
  Pending previous;
  {
    std::lock_guard<std::mutex> lock(pendingLock);
    previous = std::move(pending);
    pending = Pending{data, std::move(result)};
  }
  // previous's future, if any, waits for its worker as it goes out of scope, outside the lock.
}

}  // namespace

void DecodeJpegAhead(const QByteArray& data) {
  Expect(data, std::async(std::launch::async, [data] { return Decode(data); }));
}

std::function<void()> DecodeJpegLater(const QByteArray& data) {
  // Shared, as std::function needs a copyable callable.
  auto task =
      std::make_shared<std::packaged_task<TDecodedAhead()>>([data] { return Decode(data); });
  Expect(data, task->get_future());
  return [task] { (*task)(); };
}

bool TakeDecodedAhead(const QByteArray& data, TDecodedAhead& result) {
  Pending taken;
  {
    std::lock_guard<std::mutex> lock(pendingLock);
    if (!pending.result.valid() || pending.data != data) return false;
    taken = std::move(pending);
    pending = Pending{};
  }
  try {
    result = taken.result.get();
  } catch (const std::future_error&) {
    return false;  // its task was dropped unrun: the caller decodes as always
  }
  return true;
}
