#pragma once
// A pretend host: a main window that counts the messages it receives, panels, an operator
// code and a coordinator that counts its references.

#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "platform/coor_disp.h"
#include "support/fake_server.h"
#include "zid/host_api.h"

namespace zid::testing {

class CountingCoordinator : public ICoorDisp {
 public:
  void AddRef() noexcept override { ++refs; }
  void Release() noexcept override { --refs; }
  Variant Invoke(std::int32_t id, std::span<Variant> args) override {
    return server ? server->Invoke(id, args) : Variant(false);
  }
  int refs = 0;
  FakeServer* server = nullptr;  // answers the calls when set
};

struct PretendHost {
  static intptr_t Receive(void* receiver, unsigned msg, intptr_t wParam, intptr_t lParam) {
    auto* self = static_cast<PretendHost*>(receiver);
    self->received.push_back({msg, wParam, lParam});
    return 0;
  }
  struct Message {
    unsigned msg;
    intptr_t wParam, lParam;
    bool operator==(const Message&) const = default;
  };

  PretendHost() : mainWindow{0x77, this, &Receive} { coordinator.server = &server; }
  static ZidShortString Code(const std::string& text) {
    ZidShortString s{};
    s.length = static_cast<uint8_t>(text.size());
    std::memcpy(s.text, text.data(), text.size());
    return s;
  }

  FakeServer server;  // before the coordinator that forwards to it
  ZidHostWindow mainWindow;
  std::vector<Message> received;
  CountingCoordinator coordinator;
};

}  // namespace zid::testing
