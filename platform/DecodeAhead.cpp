#include "DecodeAhead.h"

#include "Jpeg.h"

#include <atomic>
#include <future>
#include <memory>
#include <mutex>

namespace {

TDecodedAhead Decode(const QByteArray& data) {
  TDecodedAhead decoded;
  try {
    decoded.image = TJPEGImage::Decode(data, &decoded.progressive);
  } catch (...) {
    decoded.error = std::current_exception();
  }
  return decoded;
}

// A decode left to a worker of the program's own: run by whichever thread claims it first,
// the worker or the one that wants the image.
struct Job {
  explicit Job(QByteArray bytes) : data(std::move(bytes)) {}
  void Run() {
    if (!claimed.test_and_set()) done.set_value(Decode(data));
  }
  const QByteArray data;
  std::atomic_flag claimed;
  std::promise<TDecodedAhead> done;
};

struct Pending {
  QByteArray data;
  std::future<TDecodedAhead> result;
  std::shared_ptr<Job> job;  // for DecodeJpegLater; none for DecodeJpegAhead's own thread
};

std::mutex pendingLock;
Pending pending;

void Expect(Pending next) {
  Pending previous;
  {
    std::lock_guard<std::mutex> lock(pendingLock);
    previous = std::move(pending);
    pending = std::move(next);
  }
  // previous's future, if any, waits for its worker as it goes out of scope, outside the lock.
}

}  // namespace

void DecodeJpegAhead(const QByteArray& data) {
  Expect(Pending{data, std::async(std::launch::async, [data] { return Decode(data); }), nullptr});
}

std::function<void()> DecodeJpegLater(const QByteArray& data) {
  auto job = std::make_shared<Job>(data);
  Expect(Pending{data, job->done.get_future(), job});
  return [job] { job->Run(); };
}

bool TakeDecodedAhead(const QByteArray& data, TDecodedAhead& result) {
  Pending taken;
  {
    std::lock_guard<std::mutex> lock(pendingLock);
    if (!pending.result.valid() || pending.data != data) return false;
    taken = std::move(pending);
    pending = Pending{};
  }
  // Not begun yet (the worker busy with what came before, or starved on a loaded machine):
  // decoding here costs no more than waiting for it would.
  if (taken.job) taken.job->Run();
  result = taken.result.get();
  return true;
}
