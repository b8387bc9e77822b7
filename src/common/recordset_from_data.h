#pragma once
// The recordset interface behind the dispatch reference that OpenRecordset hands back.

#include "platform/recordset.h"
#include "platform/variant.h"

namespace zid {

// Raises ConvertError when the reply holds no recordset.
ComPtr<Recordset> RecordsetFromData(const Variant& reply);

}  // namespace zid
