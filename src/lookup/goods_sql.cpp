/*
 * Builds the SQL text for the goods lookup, the lookup parameters and the stock query. Dialect
 * "DB2" moves a row limit from "top n" after Select to "fetch first n row(s) only" at the end; any
 * other dialect uses top. Every text and code goes in through SqlQuoted, with "%" added for Like:
 * name searches match anywhere, and number and code searches match a prefix.
 */
#include "lookup/goods_sql.h"

#include "protocol/sql_text.h"

namespace zid {
namespace {

// A left join, so goods without a matching tbcsda row are listed too, with isnull turning the
// missing name into ''.
constexpr std::string_view kFromArchive =
    "from tbspda da left join tbcsda cs on da.f_sccsbm=cs.f_csbm ";

// The caller appends the where clause. For SQL Server the limit of 1000 rows is set here; for DB2
// the caller adds it at the end.
std::string GoodsByNumberHead(std::string_view dialect) {
  std::string sql = IsDb2(dialect) ? "Select distinct " : "Select distinct top 1000 ";
  // The quoted-space columns carry a single space under those names, so the result has those
  // fields.
  sql +=
      "f_spbm,f_sphh,f_spmc,isnull(cs.f_csmc,'') f_csmc,f_phhs,f_zmqy,f_ggxh,f_spcd,da.f_mj,"
      "f_xsdj,' ' f_sptm,' ' f_zmbm,' ' f_zmmc,' ' f_zmgg ";
  sql += kFromArchive;
  return sql;
}

}  // namespace

bool IsDb2(std::string_view dialect) {
  return dialect == "DB2";
}

std::string LookupParamsSql() {
  return "Select f_csmc,f_Csz from tbSysMsg Where f_Csmc='dqny' or f_Csmc='lxckkc' ";
}

std::string GoodsByNameSql(std::string_view dialect, std::string_view text) {
  // Text "ab" becomes Like '%ab%'. The two branches place f_sptm differently among the space
  // columns.
  const std::string like =
      "where f_spmc Like " + SqlQuoted("%" + std::string(text) + "%") + " order by f_spmc";
  if (IsDb2(dialect)) {
    return "Select distinct f_spbm,f_spmc,isnull(cs.f_csmc,'') f_csmc,f_phhs,f_zmqy,f_ggxh,"
           "f_spcd,da.f_mj,f_xsdj,' ' f_sptm,' ' f_zmbm,' ' f_zmmc,' ' f_zmgg " +
           std::string(kFromArchive) + like + " fetch first 1000 row only";
  }
  return "Select distinct top 1000 f_spbm,f_spmc,isnull(cs.f_csmc,'') f_csmc,f_phhs,f_zmqy,"
         "f_ggxh,f_spcd,da.f_mj,f_xsdj,' ' f_zmbm,' ' f_zmmc,' ' f_zmgg,' ' f_sptm  " +
         std::string(kFromArchive) + like;
}

std::string GoodsByNumberSql(std::string_view dialect, std::string_view text, bool exact) {
  std::string sql = GoodsByNumberHead(dialect) + "where da.f_mj=1 and f_sphh ";
  // Exact gives = 'text'; otherwise Like 'text%', a prefix match.
  sql += exact ? "= " + SqlQuoted(text) : "Like " + SqlQuoted(std::string(text) + "%");
  sql += " order by f_sphh";
  if (IsDb2(dialect)) sql += " fetch first 1000 row only";
  return sql;
}

std::string GoodsMinLevelSql(std::string_view text) {
  // Code text "01" gives the smallest level among codes Like '01%'. With no match, the minimum is
  // null.
  return "Select min(f_jb) as m_jb from tbspda where f_spbm Like " +
         SqlQuoted(std::string(text) + "%");
}

std::string GoodsLevelSql(int level, std::string_view code) {
  // Level 2 and code "01" give "where da.f_jb=2 and f_spbm Like '01%'", ordered by code, with no
  // row limit.
  return "Select distinct f_spbm,f_spmc,isnull(cs.f_csmc,'') f_csmc,f_phhs,f_zmqy,f_sphh,f_ggxh,"
         "f_spcd,da.f_mj,f_xsdj " +
         std::string(kFromArchive) + "where da.f_jb=" + std::to_string(level) +
         " and f_spbm Like " + SqlQuoted(std::string(code) + "%") + " order by f_spbm";
}

std::string GoodsRecordSql(std::string_view dialect, std::string_view code) {
  // The code is quoted once and used twice: inside the subquery, which keeps the first tbsptm row
  // with a non-empty f_sptm by f_Dwbl, and in the outer where.
  const std::string c = SqlQuoted(code);
  if (IsDb2(dialect)) {
    return "Select da.f_spbm,da.f_spmc,da.f_sphh,da.f_spcd,f_phhs,f_zmqy,isnull(cs.f_csmc,'') "
           "f_csmc,isnull(tm.f_sptm,'') f_sptm,isnull(tm.f_zmbm,'') f_zmbm,isnull(tm.f_zmmc,'') "
           "f_zmmc,isnull(tm.f_ggxh,'') f_zmgg,da.f_ggxh,da.f_sl,da.f_xxsl,da.f_jldw,"
           "da.f_sccsbm,da.f_bzq,da.f_xsdj,da.f_hyj,da.f_zhjj,da.f_zdsj,da.f_zgsj,da.f_zgkc,"
           "da.f_zdkc,da.f_jdrq,da.f_xskz,da.f_spfl,da.f_jb,da.f_mj,isnull(tm.f_sptm,'') f_sptm,"
           "isnull(tm.f_xh,0) f_xh,isnull(tm.f_jldw,'') f_jldw_,isnull(tm.f_dwbl,1) f_dwbl,"
           "isnull(da.f_xsdj,0) f_xsdj_ from tbspda da left join tbcsda cs on "
           "da.f_sccsbm=cs.f_csbm left join (Select a.*,zm.f_zmmc,zm.f_ggxh f_zmgg from tbsptm a "
           "left join tbzmda zm  on a.f_zmbm=zm.f_zmbm and a.f_spbm=zm.f_spbm where a.f_spbm =" +
           c +
           " and a.f_sptm<>''  order by f_Dwbl fetch first 1 rows only) tm on "
           "da.f_spbm=tm.f_spbm where da.f_spbm =" +
           c + " ";
  }
  return "Select top 1 da.f_spbm,da.f_spmc,da.f_sphh,da.f_spcd,f_phhs,f_zmqy,isnull(cs.f_csmc,'') "
         "f_csmc,da.f_ggxh,da.f_sl,da.f_xxsl,da.f_jldw,da.f_sccsbm,da.f_bzq,da.f_xsdj,da.f_hyj,"
         "da.f_zhjj,da.f_zdsj,da.f_zgsj,da.f_zgkc,da.f_zdkc,da.f_jdrq,da.f_xskz,da.f_spfl,da.f_jb,"
         "da.f_mj,isnull(tm.f_sptm,'') f_sptm,isnull(tm.f_zmbm,'') f_zmbm,isnull(tm.f_zmmc,'') "
         "f_zmmc,isnull(tm.f_ggxh,'') f_zmgg,isnull(tm.f_sptm,'') f_sptm,isnull(tm.f_xh,0) f_xh,"
         "isnull(tm.f_jldw,'') f_jldw_,isnull(tm.f_dwbl,1) f_dwbl,isnull(da.f_xsdj,0) f_xsdj_ "
         "from tbspda da left join tbcsda cs on da.f_sccsbm=cs.f_csbm left join (Select Top 1 "
         "a.*,zm.f_zmmc,zm.f_ggxh f_zmgg from tbsptm a left join tbzmda zm  on "
         "a.f_zmbm=zm.f_zmbm and a.f_spbm=zm.f_spbm where a.f_spbm =" +
         c + " and a.f_sptm<>''  order by f_Dwbl) tm on da.f_spbm=tm.f_spbm  where da.f_spbm =" + c;
}

std::string GoodsChosenSql(std::string_view dialect, std::string_view code) {
  // The join takes only tbsptm rows with f_dwbl=1 and a non-empty f_sptm. The one-row limit keeps
  // a single row when several match.
  std::string sql = IsDb2(dialect) ? "Select " : "Select top 1 ";
  sql +=
      "da.f_spbm,da.f_spmc,da.f_sphh,da.f_spcd,f_phhs,f_zmqy,da.f_ggxh,da.f_sl,da.f_xxsl,"
      "da.f_jldw,da.f_sccsbm,da.f_bzq,da.f_xsdj,da.f_hyj,da.f_zhjj,da.f_zdsj,da.f_zgsj,da.f_zgkc,"
      "da.f_zdkc,da.f_jdrq,da.f_xskz,da.f_spfl,da.f_mj,da.f_jb,isnull(tm.f_sptm,'') f_sptm,"
      "isnull(tm.f_xh,0) f_xh,isnull(tm.f_jldw,'') f_jldw_,isnull(tm.f_dwbl,1) f_dwbl,"
      "isnull(da.f_xsdj,0) f_xsdj_ from tbspda da left join tbsptm tm on "
      "(da.f_spbm=tm.f_spbm and tm.f_dwbl=1 and tm.f_sptm<>'')  where da.f_spbm =";
  sql += SqlQuoted(code);
  if (IsDb2(dialect)) sql += " fetch first 1 row only";
  return sql;
}

std::string GoodsStockSql(std::string_view yearMonth, std::string_view code) {
  // The table name is built from yearMonth: "X" reads tbX_ckslyhj. f_ckbm like '%' takes every
  // non-null storage code, and isnull(...,0) turns an empty sum into 0.
  return "Select isnull(sum(f_qcsl+f_jhsl+f_yrsl+f_brsl+f_sysl+f_pssl-f_xssl-f_ycsl-f_bcsl-"
         "f_shsl-f_phsl),0) f_sl from tb" +
         std::string(yearMonth) + "_ckslyhj where f_ckbm like '" + "%" +
         "' and f_spbm=" + SqlQuoted(code);
}

}  // namespace zid
