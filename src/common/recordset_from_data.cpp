/*
 * Turns an OpenRecordset reply into its recordset interface by querying the reply's dispatch
 * reference, and raises ConvertError when that reference offers none.
 */
#include "common/recordset_from_data.h"

#include "platform/errors.h"

namespace zid {

ComPtr<Recordset> RecordsetFromData(const Variant& reply) {
  auto rs = reply.Dispatch().As<Recordset>();
  if (!rs) throw ConvertError("返回的对象不是记录集");
  return rs;
}

}  // namespace zid
