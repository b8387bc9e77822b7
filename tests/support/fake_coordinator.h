#pragma once
// A scripted ICoorDisp for unit tests: records every call and answers with a handler.

#include <functional>
#include <span>
#include <vector>

#include "platform/coor_disp.h"
#include "platform/errors.h"

namespace zid::testing {

struct RecordedCall {
  std::int32_t dispId;
  std::vector<Variant> args;  // as they arrived
};

class FakeCoordinator : public Counted<ICoorDisp> {
 public:
  // The handler may write var arguments and returns the operation's result.
  using Handler = std::function<Variant(std::int32_t dispId, std::span<Variant> args)>;

  void SetHandler(Handler h) { handler_ = std::move(h); }
  const std::vector<RecordedCall>& Calls() const { return calls_; }

  Variant Invoke(std::int32_t dispId, std::span<Variant> args) override {
    calls_.push_back({dispId, std::vector<Variant>(args.begin(), args.end())});
    if (!handler_) throw Error("no handler");
    return handler_(dispId, args);
  }

 private:
  Handler handler_;
  std::vector<RecordedCall> calls_;
};

}  // namespace zid::testing
