// The bill's client data sets: their fields and the indexes that keep every goods' detail
// records together.

#include "protocol/bill_fields.h"
#include "tenorprice/tenor_price.h"

namespace zid {
namespace {

void Define(ClientDataSet& ds, const std::vector<FieldDef>& fields) {
  for (const auto& f : fields) ds.AddField(f.name, f.type, f.size);
  ds.CreateDataSet();
}

}  // namespace

void TFrmTenorPrice::CreateBillDataSets() {
  Define(cdszb, bill::HeaderFields());
  Define(cdssp, bill::GoodsFields());
  Define(cdslsdzb, bill::DeptLineFields());
  // The index orders detail lines by goods code first, so all lines of one goods sit together.
  // Making it the active index means the data set is read in that order. The tm, gys, kb and sx
  // sets below follow the same pattern.
  cdslsdzb.AddIndex("cdslsdzbIndex1", "f_spbm;f_plxh;f_flbm;f_bmlx;f_bmbm");
  cdslsdzb.SetIndexName("cdslsdzbIndex1");
  Define(cdstm, bill::BarcodeFields());
  cdstm.AddIndex("cdstmIndex1", "f_spbm;f_xh");
  cdstm.SetIndexName("cdstmIndex1");
  Define(cdsgys, bill::SupplierFields());
  cdsgys.AddIndex("cdsgysIndex1", "f_spbm;f_xh");
  cdsgys.SetIndexName("cdsgysIndex1");
  Define(cdskb, bill::BundleFields());
  cdskb.AddIndex("cdskbIndex1", "f_spbm;f_bkbspbm");
  cdskb.SetIndexName("cdskbIndex1");
  Define(cdssx, bill::AttributeFields());
  cdssx.AddIndex("cdssxIndex1", "f_spbm;f_xh");
  cdssx.SetIndexName("cdssxIndex1");
  Define(cdsgetbm, bill::DeptRequestFields());
  Define(cdsgetsp, bill::ImportFields());
  DefineBatchQueryFields();

  // The window owns DataSource1_, and DBGrid1 only points at it. The destructor detaches DBGrid1
  // before the window's members are released.
  DataSource1_ = std::make_unique<DataSetSource>(cdslsdzb);
  DBGrid1->SetDataSource(DataSource1_.get());
  for (const auto& f : bill::DeptLineFields()) DBGrid1->AddColumn(f.name, f.name);
}

// Only the seven bill sets are emptied here. cdsgetbm and cdsgetsp keep their records, and
// OpenFirstBill empties those two on its own.
void TFrmTenorPrice::EmptyBillDataSets() {
  for (ClientDataSet* ds : {&cdszb, &cdssp, &cdslsdzb, &cdstm, &cdsgys, &cdskb, &cdssx}) {
    ds->EmptyDataSet();
  }
}

}  // namespace zid
