/*
 * Host() returns one function-local HostContext. It is created on first use and shared by the
 * whole module.
 */
#include "common/host_context.h"

namespace zid {

HostContext& Host() {
  static HostContext context;
  return context;
}

}  // namespace zid
