// The statements the pricing window, the lookup and the policies send, run on the demo
// database as sent: each must find what the window expects.

#include <gtest/gtest.h>

#include "coordinator_fixture.h"

namespace zid::test {
namespace {

// Runs against the coordinator's demo data, once on each backend.
class WindowSqlTest : public CoordinatorTest {};
ZID_ON_BOTH_BACKENDS(WindowSqlTest);

TEST_P(WindowSqlTest, EveryStatementRunsAndFindsItsRows) {
  struct Case {
    std::string sql;
    size_t rows;
  };
  // The goods lookup's record fetch for 04010001, with its top-1 barcode subquery. It is kept in a
  // variable because its field values are checked again after the row-count loop.
  const std::string fetch =
      "Select top 1 da.f_spbm,da.f_spmc,da.f_sphh,da.f_spcd,f_phhs,f_zmqy,isnull(cs.f_csmc,'') "
      "f_csmc,da.f_ggxh,da.f_sl,da.f_xxsl,da.f_jldw,da.f_sccsbm,da.f_bzq,da.f_xsdj,da.f_hyj,"
      "da.f_zhjj,da.f_zdsj,da.f_zgsj,da.f_zgkc,da.f_zdkc,da.f_jdrq,da.f_xskz,da.f_spfl,da.f_jb,"
      "da.f_mj,isnull(tm.f_sptm,'') f_sptm,isnull(tm.f_zmbm,'') f_zmbm,isnull(tm.f_zmmc,'') "
      "f_zmmc,isnull(tm.f_ggxh,'') f_zmgg,isnull(tm.f_sptm,'') f_sptm,isnull(tm.f_xh,0) f_xh,"
      "isnull(tm.f_jldw,'') f_jldw_,isnull(tm.f_dwbl,1) f_dwbl,isnull(da.f_xsdj,0) f_xsdj_ from "
      "tbspda da left join tbcsda cs on da.f_sccsbm=cs.f_csbm left join (Select Top 1 a.*,"
      "zm.f_zmmc,zm.f_ggxh f_zmgg from tbsptm a left join tbzmda zm  on a.f_zmbm=zm.f_zmbm and "
      "a.f_spbm=zm.f_spbm where a.f_spbm ='04010001' and a.f_sptm<>''  order by f_Dwbl) tm on "
      "da.f_spbm=tm.f_spbm  where da.f_spbm ='04010001'";
  // Each case pairs a statement, as the window sends it, with the number of rows the window
  // expects. The G006 case takes its count from an equivalent query that spells the
  // store-adjustable prefixes out as 01, 02 and 05 with plain LIKE, so it checks the left/len
  // prefix match against that. The two zero-row tbZyfgsp cases check that a goods code outside the
  // listed prefixes matches nothing.
  const Case cases[] = {
      {"select f_bmmc from tbbmda where f_bmbm='0001'", 1},
      {"select f_lxbm,f_lxmc,f_xc from tbTjlxda where f_djlx=3 order by f_lxbm", 4},
      {"select f_dqbm,f_xh,f_qsrq,f_jsrq from tbTjdq where f_qsrq>='20240115' order by "
       "f_dqbm,f_xh",
       4},
      {"select f_djh,f_zdrq,f_zdrbm,f_zdrmc,f_djbz from tb202401_spdj_zb where  f_zxbz=0 and "
       "f_djlx=3 ",
       4},
      {"select f_mj from tbspda where f_spbm='01010001'", 1},
      {"select f_spbm,f_spmc,f_mj,f_jb from tbspda where f_jb=1 order by f_spbm", 5},
      {"select f_spbm,f_spmc,f_mj,f_jb from tbspda where f_jb=2 and f_spbm like '01%'  order by "
       "f_spbm",
       3},
      {"select distinct s.f_spbm from tbspda s left join tbsptm t on(s.f_spbm=t.f_spbm) left join "
       "tbgysdz g on (s.f_spbm=g.f_spbm) where f_mj=1  and exists (select 1 from tbmdzdjsp z "
       "where f_zdjbz=1 and left(s.f_spbm,len(z.f_spbm))=z.f_spbm and f_bmbm='0001') and "
       "(f_gysbm='G006')",
       std::stoul(Scalar("select count(*) from tbspda s where f_mj=1 and (f_spbm like '01%' or "
                         "f_spbm like '02%' or f_spbm like '05%') and exists (select 1 from "
                         "tbgysdz g where g.f_spbm=s.f_spbm and f_gysbm='G006')"))},
      {"select * from tbDjzxpdcl where f_qsrq<='20240115' and f_jsrq>='20240115' and "
       "f_sfyx='1' and f_djlx in (3,100)  order by f_xh",
       2},
      {"Select f_csmc,f_Csz from tbSysMsg Where f_Csmc='dqny' or f_Csmc='lxckkc' ", 2},
      {"Select distinct top 1000 f_spbm,f_spmc,isnull(cs.f_csmc,'') f_csmc,f_phhs,f_zmqy,"
       "f_ggxh,f_spcd,da.f_mj,f_xsdj,' ' f_zmbm,' ' f_zmmc,' ' f_zmgg,' ' f_sptm  from tbspda "
       "da left join tbcsda cs on da.f_sccsbm=cs.f_csbm where f_spmc Like '%薯片%' order by "
       "f_spmc",
       4},
      {"Select distinct top 1000 f_spbm,f_sphh,f_spmc,isnull(cs.f_csmc,'') f_csmc,f_phhs,"
       "f_zmqy,f_ggxh,f_spcd,da.f_mj,f_xsdj,' ' f_sptm,' ' f_zmbm,' ' f_zmmc,' ' f_zmgg from "
       "tbspda da left join tbcsda cs on da.f_sccsbm=cs.f_csbm where da.f_mj=1 and f_sphh Like "
       "'10001%' order by f_sphh",
       10},
      {"Select min(f_jb) as m_jb from tbspda where f_spbm Like '0101%'", 1},
      {"Select distinct f_spbm,f_spmc,isnull(cs.f_csmc,'') f_csmc,f_phhs,f_zmqy,f_sphh,f_ggxh,"
       "f_spcd,da.f_mj,f_xsdj from tbspda da left join tbcsda cs on da.f_sccsbm=cs.f_csbm where "
       "da.f_jb=3 and f_spbm Like '0101%' order by f_spbm",
       5},
      {fetch, 1},
      {"Select isnull(sum(f_qcsl+f_jhsl+f_yrsl+f_brsl+f_sysl+f_pssl-f_xssl-f_ycsl-f_bcsl-f_shsl-"
       "f_phsl),0) f_sl from tb202401_ckslyhj where f_ckbm like '%' and f_spbm='01010002'",
       1},
      {"Select f_id from tbZyfgsp where f_zybm='8002'", 2},
      {"Select 1 from tbZyfgsp where f_id=0 and f_zybm='8002' and  f_spbm=left('01010001',"
       "len(f_spbm))",
       1},
      {"Select 1 from tbZyfgsp where f_id=0 and f_zybm='8002' and  f_spbm=left('03010001',"
       "len(f_spbm))",
       0},
      {"select 1 from tbZyfgsp g,tbspfzfldz f where g.f_id=f.f_id and "
       "g.f_spbm=left(f.f_flbm,len(g.f_spbm)) and f_zybm='8003' and f.f_spbm='03010001'",
       1},
      {"select 1 from tbZyfgsp g,tbspfzfldz f where g.f_id=f.f_id and "
       "g.f_spbm=left(f.f_flbm,len(g.f_spbm)) and f_zybm='8003' and f.f_spbm='04010001'",
       0},
  };
  // The statement is attached to each failure, so the message names which one came back with the
  // wrong count.
  for (const Case& c : cases) EXPECT_EQ(Query(c.sql)->RowCount(), c.rows) << c.sql;

  const PacketPtr record = Query(fetch);
  // f_zmmc comes through the nested join to tbzmda. f_dwbl is the unit ratio of the first barcode
  // in f_Dwbl order, or 1 by isnull when there is none.
  EXPECT_EQ(record->AsText(0, record->FieldIndex("f_zmmc")), "红色");
  EXPECT_EQ(record->AsText(0, record->FieldIndex("f_dwbl")), "1");
  // For a goods code with no stock rows, sum over nothing is null. The query still returns one
  // row, and isnull turns it into "0".
  EXPECT_EQ(Scalar("Select isnull(sum(f_qcsl+f_jhsl+f_yrsl+f_brsl+f_sysl+f_pssl-f_xssl-f_ycsl-"
                   "f_bcsl-f_shsl-f_phsl),0) f_sl from tb202401_ckslyhj where f_ckbm like '%' "
                   "and f_spbm='99999999'"),
            "0");
}

TEST_P(WindowSqlTest, PoliciesFindTheDemoBillsThatBreakThem) {
  // Each policy is a row holding SQL text in f_clnl. Ordering by f_xh makes index 0 and index 1
  // stable.
  const PacketPtr policies = Query("select f_xh, f_clnl from tbDjzxpdcl order by f_xh");
  // run takes a policy by its row index and a bill number, fills in the macros, and counts the
  // rows returned, one per offending line of that bill.
  auto run = [&](size_t policy, const std::string& bill) {
    std::string sql = policies->AsText(policy, 1);
    // Every occurrence is replaced. [djny] becomes the month 202401, and [djh] becomes the bill
    // number quoted as a text literal. The search restarts at the beginning each time, which ends
    // because neither value contains its macro.
    for (auto [macro, value] :
         {std::pair<std::string, std::string>{"[djny]", "202401"}, {"[djh]", "'" + bill + "'"}})
      for (size_t at; (at = sql.find(macro)) != std::string::npos;)
        sql.replace(at, macro.size(), value);
    return Query(sql)->RowCount();
  };
  EXPECT_EQ(run(0, "0000000003"), 2u);  // 70% of the sale price: under the lowest price
  // Bill 3 breaks the first policy but not the second. Bill 5 breaks the second, and bill 2 breaks
  // neither, so each policy is shown to pick its own bills.
  EXPECT_EQ(run(1, "0000000003"), 0u);
  EXPECT_EQ(run(1, "0000000005"), 2u);  // 60%: under the purchase price
  EXPECT_EQ(run(0, "0000000002"), 0u);
  EXPECT_EQ(run(1, "0000000002"), 0u);
}

}  // namespace
}  // namespace zid::test
