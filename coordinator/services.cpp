#include "coordinator/services.h"

namespace zid::coord {

void CallProcService(Server&, std::int32_t code, Variant&) {
  throw Refusal("不支持的服务代码 " + std::to_string(code));
}

void CallProc2Service(Server&, std::int32_t code, Variant&, Variant&) {
  throw Refusal("不支持的服务代码 " + std::to_string(code));
}

}  // namespace zid::coord
