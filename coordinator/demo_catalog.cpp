/*
 * Holds the fixed demo data as constant tables and hands each one out as a read-only span over its
 * static array, so callers iterate it without copies and the span stays valid for the whole
 * program. The seeder reads these tables to fill departments, categories, employees and goods, and
 * builds each goods' name and spec from its group's brand, item and spec lists by index. Codes
 * link the tables: a group's maker and supplier codes match entries of the maker and supplier
 * tables, and each member row pairs a department category code with a department code.
 */
#include "coordinator/demo_catalog.h"

namespace zid::coord::demo_data {
namespace {

// Each goods group draws on three word lists. The seeder picks a brand, an item and a spec from a
// goods' serial within its group, so the snack group, with 4 brands, 6 items and 4 specs, yields
// 96 different name and spec pairs before it repeats.
constexpr const char* kSnackBrands[] = {"乐口", "香脆坊", "甜心屋", "好滋味"};
constexpr const char* kSnackItems[] = {"原味薯片", "苏打饼干", "五香瓜子",
                                       "多味花生", "牛肉干",   "水果果冻"};
constexpr const char* kSnackSpecs[] = {"70g", "150g", "250g", "500g"};
constexpr const char* kGrainBrands[] = {"金禾", "福满仓", "稻香村"};
constexpr const char* kGrainItems[] = {"东北大米", "花生油", "生抽酱油", "陈醋", "面粉", "挂面"};
constexpr const char* kGrainSpecs[] = {"1kg", "2.5kg", "5kg", "500ml"};
constexpr const char* kInstantBrands[] = {"康福", "味全家", "速达"};
constexpr const char* kInstantItems[] = {"红烧牛肉面", "酸辣粉", "自热米饭", "八宝粥", "火腿肠"};
constexpr const char* kInstantSpecs[] = {"单包", "五连包", "桶装"};
constexpr const char* kSodaBrands[] = {"清泉", "畅爽", "冰峰"};
constexpr const char* kSodaItems[] = {"可乐", "雪碧型汽水", "橙味汽水", "苏打水"};
constexpr const char* kSodaSpecs[] = {"330ml", "500ml", "1.25L", "2L"};
constexpr const char* kTeaBrands[] = {"茗园", "果语", "鲜榨坊"};
constexpr const char* kTeaItems[] = {"冰红茶", "绿茶", "橙汁", "苹果汁", "酸梅汤"};
constexpr const char* kTeaSpecs[] = {"500ml", "1L", "250ml"};
constexpr const char* kLiquorBrands[] = {"古井坊", "老窖春", "汾香"};
constexpr const char* kLiquorItems[] = {"浓香白酒", "清香白酒", "黄酒", "米酒"};
constexpr const char* kLiquorSpecs[] = {"500ml", "250ml", "1L"};
constexpr const char* kCareBrands[] = {"雅洁", "清逸", "润肤宝"};
constexpr const char* kCareItems[] = {"洗发水", "沐浴露", "牙膏", "洗面奶", "护手霜"};
constexpr const char* kCareSpecs[] = {"200ml", "400ml", "750ml", "120g"};
constexpr const char* kCleanBrands[] = {"净白", "亮洁", "家安"};
constexpr const char* kCleanItems[] = {"洗衣液", "洗洁精", "洗衣粉", "消毒液"};
constexpr const char* kCleanSpecs[] = {"1kg", "2kg", "500g"};
constexpr const char* kPaperBrands[] = {"柔云", "心相依", "清风竹"};
constexpr const char* kPaperItems[] = {"卷纸", "抽纸", "湿巾", "厨房纸"};
constexpr const char* kPaperSpecs[] = {"10卷", "3包", "80片"};
constexpr const char* kKitchenBrands[] = {"美厨", "巧妇", "居家乐"};
constexpr const char* kKitchenItems[] = {"不粘炒锅", "保鲜盒", "菜刀", "砧板", "汤锅"};
constexpr const char* kKitchenSpecs[] = {"26cm", "32cm", "三件套"};
constexpr const char* kStorageBrands[] = {"收纳家", "整理达人"};
constexpr const char* kStorageItems[] = {"收纳箱", "衣架", "置物架", "鞋盒"};
constexpr const char* kStorageSpecs[] = {"大号", "中号", "小号"};
constexpr const char* kFruitBrands[] = {"鲜果园", "果乡"};
constexpr const char* kFruitItems[] = {"红富士苹果", "香蕉", "砂糖橘", "葡萄", "猕猴桃"};
constexpr const char* kFruitSpecs[] = {"散装", "精品"};
constexpr const char* kVegBrands[] = {"绿野", "田园"};
constexpr const char* kVegItems[] = {"大白菜", "西红柿", "黄瓜", "土豆", "胡萝卜"};
constexpr const char* kVegSpecs[] = {"散装", "净菜"};

// Level-1 goods categories; the first two digits of every group code below match one of these
// codes.
constexpr Named kTopGoods[] = {
    {"01", "食品"}, {"02", "饮料酒水"}, {"03", "日化用品"}, {"04", "家居百货"}, {"05", "生鲜"},
};

// The seeder takes these thirteen groups round-robin by goods index, so reordering or adding a
// group changes the code, name and price of every seeded goods. The tax rate is 9 for 0102, 0501
// and 0502 and 13 for the rest, and only the two groups 0501 and 0502 are weighed.
constexpr GoodsGroup kGroups[] = {
    {"0101", "休闲零食", "袋", 6.5, 13, false, kSnackBrands, kSnackItems, kSnackSpecs, "C001",
     "G001"},
    {"0102", "粮油调味", "袋", 18.0, 9, false, kGrainBrands, kGrainItems, kGrainSpecs, "C002",
     "G001"},
    {"0103", "方便速食", "包", 4.5, 13, false, kInstantBrands, kInstantItems, kInstantSpecs, "C003",
     "G006"},
    {"0201", "碳酸饮料", "瓶", 3.0, 13, false, kSodaBrands, kSodaItems, kSodaSpecs, "C004", "G002"},
    {"0202", "茶饮果汁", "瓶", 4.0, 13, false, kTeaBrands, kTeaItems, kTeaSpecs, "C004", "G002"},
    {"0203", "酒类", "瓶", 45.0, 13, false, kLiquorBrands, kLiquorItems, kLiquorSpecs, "C005",
     "G006"},
    {"0301", "洗护用品", "瓶", 25.0, 13, false, kCareBrands, kCareItems, kCareSpecs, "C006",
     "G003"},
    {"0302", "清洁用品", "袋", 15.0, 13, false, kCleanBrands, kCleanItems, kCleanSpecs, "C006",
     "G003"},
    {"0303", "纸品", "提", 12.0, 13, false, kPaperBrands, kPaperItems, kPaperSpecs, "C007", "G003"},
    {"0401", "厨房用品", "个", 59.0, 13, false, kKitchenBrands, kKitchenItems, kKitchenSpecs,
     "C008", "G004"},
    {"0402", "收纳用品", "个", 29.0, 13, false, kStorageBrands, kStorageItems, kStorageSpecs,
     "C008", "G004"},
    {"0501", "水果", "千克", 8.0, 9, true, kFruitBrands, kFruitItems, kFruitSpecs, "C009", "G005"},
    {"0502", "蔬菜", "千克", 3.5, 9, true, kVegBrands, kVegItems, kVegSpecs, "C009", "G005"},
};

// Every code from C001 to C009 is the maker of at least one group above.
constexpr Named kMakers[] = {
    {"C001", "上海乐口食品有限公司"}, {"C002", "金禾粮油集团"},
    {"C003", "康福食品有限公司"},     {"C004", "清泉饮料有限公司"},
    {"C005", "古井坊酒业有限公司"},   {"C006", "雅洁日用化学品公司"},
    {"C007", "柔云纸业有限公司"},     {"C008", "美厨家居用品厂"},
    {"C009", "鲜果园农业合作社"},
};

// Each of these codes is the main supplier of some group, and G006 is also the second supplier the
// seeder adds to every third goods.
constexpr Named kSuppliers[] = {
    {"G001", "华东食品批发有限公司"}, {"G002", "联华饮品配送中心"}, {"G003", "百洁日化贸易公司"},
    {"G004", "家家乐百货批发部"},     {"G005", "绿野农产品合作社"}, {"G006", "恒通商贸有限公司"},
};

// The seeder gives prices to every kind 1 and kind 2 department except 9999, and store rights to
// every kind 1 department except 9999.
constexpr Department kDepartments[] = {
    {"0000", "总部", 0},     {"0001", "人民路店", 1},     {"0002", "解放路店", 1},
    {"0003", "中山路店", 1}, {"0004", "滨江店", 1},       {"0005", "天河店", 1},
    {"0006", "越秀店", 1},   {"0901", "总部体验店", 1},   {"1001", "食品柜", 2},
    {"1002", "日化柜", 2},   {"1003", "家居柜", 2},       {"1004", "酒水柜", 2},
    {"2001", "中心仓库", 3}, {"2002", "生鲜配送中心", 3}, {"9999", "统一定价部门", 1},
};

// A child's code extends its parent's code. Department rights rely on this, because a held code
// covers every category whose code starts with it. Level-1 category 03 is itself a leaf, while 99
// has only the child 99999.
constexpr DeptCategory kDeptCategories[] = {
    {"01", "直营门店", 1, 0}, {"0101", "华东区门店", 2, 1}, {"0102", "华南区门店", 2, 1},
    {"02", "商场柜组", 1, 0}, {"0201", "食品柜组", 2, 1},   {"0202", "百货柜组", 2, 1},
    {"03", "配送仓库", 1, 1}, {"99", "统一定价", 1, 0},     {"99999", "统一定价部门", 2, 1},
};

// "0901" belongs to top-level category "01" itself, not to one of its children.
constexpr CategoryMember kMembers[] = {
    {"0101", "0001"}, {"0101", "0002"}, {"0101", "0003"}, {"0101", "0004"},  {"0102", "0005"},
    {"0102", "0006"}, {"01", "0901"},   {"0201", "1001"}, {"0201", "1004"},  {"0202", "1002"},
    {"0202", "1003"}, {"03", "2001"},   {"03", "2002"},   {"99999", "9999"},
};

// The employee codes match those in the password hash table. The first four employees are in
// department 0000 with unit type 01, and the last is in store 0001 with unit type 02.
constexpr Employee kEmployees[] = {
    {"8001", "张建国", "0000", "01"}, {"8002", "李秀英", "0000", "01"},
    {"8003", "王志强", "0000", "01"}, {"8009", "陈小明", "0000", "01"},
    {"8101", "赵丽", "0001", "02"},
};

}  // namespace

std::span<const Named> TopGoodsCategories() {
  return kTopGoods;
}
std::span<const GoodsGroup> GoodsGroups() {
  return kGroups;
}
std::span<const Named> Makers() {
  return kMakers;
}
std::span<const Named> Suppliers() {
  return kSuppliers;
}
std::span<const Department> Departments() {
  return kDepartments;
}
std::span<const DeptCategory> DeptCategories() {
  return kDeptCategories;
}
std::span<const CategoryMember> CategoryMembers() {
  return kMembers;
}
std::span<const Employee> Employees() {
  return kEmployees;
}

}  // namespace zid::coord::demo_data
