// zid-coordinator: the embedded coordinator's command line.
//   demo  --db FILE [--goods N] [--unit-type CODE] [--today YYYYMMDD]
//   query --db FILE "SQL"
//   price --db FILE --goods CODE --dept CODE --at "YYYY-MM-DD HH:MM"
//   serve --listen HOST:PORT --db FILE|URL [--tls-cert FILE --tls-key FILE] [...]
//   passwd --db FILE|URL --employee CODE
//   migrate --from FILE --to postgresql://... [--replace]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "coordinator/database.h"
#include "coordinator/embedded_coordinator.h"
#include "coordinator/migrate.h"
#include "coordinator/price_query.h"
#include "coordinator/reading.h"
#include "coordinator/served_coordinator.h"
#include "platform/data_packet.h"
#include "platform/errors.h"
#include "platform/number_text.h"
#include "server/new_password.h"
#include "server/password_hash.h"
#include "server/run_until_signal.h"
#include "server/server.h"

namespace {

// Printed to stdout for the help command and to stderr before exit code 2 when the command is
// missing or unknown.
constexpr const char* kUsage =
    "用法: zid-coordinator <命令> [选项]\n"
    "命令:\n"
    "  demo   创建演示数据库\n"
    "  query  执行一条查询语句并输出结果\n"
    "  price  查询某一时刻的执行价格\n"
    "  serve  作为网络服务器提供协调服务\n"
    "  passwd 设置职员登录网络服务器的密码\n"
    "  migrate  把 SQLite 数据库文件的数据迁移到 PostgreSQL\n"
    "每个命令都可以加 --help 查看说明。\n";

constexpr const char* kDemoHelp =
    "用法: zid-coordinator demo --db FILE [--goods N] [--unit-type CODE] [--today YYYYMMDD]\n"
    "  创建（或替换）一个演示数据库。\n"
    "  --goods N          商品数量，默认 200\n"
    "  --unit-type CODE   单位类型：01 总部（默认），02/11 门店，10 统一定价\n"
    "  --today YYYYMMDD   固定服务器日期；不给则用系统时钟\n";

constexpr const char* kQueryHelp =
    "用法: zid-coordinator query --db FILE \"SQL\"\n"
    "  像定价窗口一样通过 QueryData 执行一条查询（SQL Server 方言），\n"
    "  输出以制表符分隔的结果，第一行为字段名。只允许查询语句。\n";

constexpr const char* kPriceHelp =
    "用法: zid-coordinator price --db FILE --goods CODE --dept CODE --at \"YYYY-MM-DD HH:MM\"\n"
    "  输出该时刻商品在部门的执行价格：正常售价，或覆盖该时刻的已执行限时限量价格。\n";

constexpr const char* kServeHelp =
    "用法: zid-coordinator serve --listen HOST:PORT --db FILE|URL [选项]\n"
    "  在网络上提供协调服务（gRPC），每个连接以职员身份登录。\n"
    "  --listen HOST:PORT     监听地址；端口 0 表示任选一个空闲端口\n"
    "  --db FILE|URL          数据库文件，或 PostgreSQL 连接 URI（postgresql://...）\n"
    "  --tls-cert FILE        TLS 证书（PEM）；与 --tls-key 一起给出\n"
    "  --tls-key FILE         TLS 私钥（PEM）\n"
    "                         不给证书时只能在本机回环地址（127.0.0.1、::1、localhost）上监听\n"
    "  --idle-minutes N       登录闲置多少分钟后失效，默认 60\n"
    "  --login-delay-ms N     登录失败后的等待毫秒数，每次失败加倍，最多 30 秒；默认 1000\n"
    "  --max-calls N          同时处理的请求数，超过时回答服务器繁忙；默认 64\n"
    "  --reader USER          PostgreSQL 上执行客户端查询语句时登录的只读角色；默认 zid_reader\n"
    "  收到 SIGINT 或 SIGTERM 时停止。\n";

constexpr const char* kPasswdHelp =
    "用法: zid-coordinator passwd --db FILE|URL --employee CODE\n"
    "  设置职员登录网络服务器的密码（至少 6 个字符）。在终端上输入两次，不回显；\n"
    "  标准输入不是终端时读取它的第一行。\n";

constexpr const char* kMigrateHelp =
    "用法: zid-coordinator migrate --from FILE --to postgresql://... [--replace]\n"
    "  把一个 SQLite 数据库文件的全部数据（含各月单据表）复制到 PostgreSQL 数据库，\n"
    "  在一个事务中完成：失败时目标数据库保持原样。文件只读不写。\n"
    "  --replace   目标数据库中已有本系统的数据时，先删除它们再迁移\n";

// Option names are stored without their leading "--". Every word not taken as an option or an
// option's value goes into positional. help is set by --help or -h anywhere after the command.
struct Args {
  std::map<std::string, std::string> options;
  std::vector<std::string> positional;
  bool help = false;
};

// Starts at `from`, which main passes as 2 to skip the program name and the command. Any other
// "--name" takes the next argument as its value even when that argument starts with "--". For
// example, `--db --goods 5` gives db = "--goods" and leaves "5" positional. A repeated option
// keeps its last value, and an option at the very end throws. --replace alone is a flag, stored as
// "1" for every command.
Args Parse(int argc, char** argv, int from) {
  Args a;
  for (int i = from; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      a.help = true;
    } else if (arg == "--replace") {
      a.options["replace"] = "1";
    } else if (arg.starts_with("--")) {
      if (i + 1 >= argc) throw zid::Error("选项 " + arg + " 缺少值");
      a.options[arg.substr(2)] = argv[++i];
    } else {
      a.positional.push_back(arg);
    }
  }
  return a;
}

// A missing option and an empty value are refused alike, so `--db ""` fails here.
std::string Need(const Args& a, const std::string& name) {
  const auto it = a.options.find(name);
  if (it == a.options.end() || it->second.empty()) throw zid::Error("缺少选项 --" + name);
  return it->second;
}

// Only option names are checked, not positional words. Because Parse records --replace for any
// command, this rejects it everywhere except migrate.
void CheckKnown(const Args& a, std::initializer_list<std::string> known) {
  for (const auto& [name, value] : a.options)
    if (std::find(known.begin(), known.end(), name) == known.end())
      throw zid::Error("未知选项 --" + name);
}

// Missing options fall back to DemoOptions' own defaults. A bad --goods number is reported before
// a missing --db, because ParseInt32 runs first.
int Demo(const Args& a) {
  CheckKnown(a, {"db", "goods", "unit-type", "today"});
  zid::DemoOptions options;
  if (a.options.contains("goods")) options.goods = zid::ParseInt32(a.options.at("goods"));
  if (a.options.contains("unit-type")) options.unitType = a.options.at("unit-type");
  if (a.options.contains("today")) options.today = a.options.at("today");
  const std::string db = Need(a, "db");
  zid::SeedDemoDatabase(db, options);
  std::cout << "已创建演示数据库 " << db << "\n"
            << "演示职员登录网络服务器的密码是 demo 加职员编码（8001 的是 "
            << zid::demo::Password("8001")
            << "）；正式使用前请用 zid-coordinator passwd 逐一改掉\n";
  return 0;
}

// Takes exactly one positional word, the SQL; a second word or none is an error before the
// database is opened.
int Query(const Args& a) {
  CheckKnown(a, {"db"});
  if (a.positional.size() != 1) throw zid::Error("需要且只需要一条 SQL 语句");
  auto coor = zid::OpenEmbeddedCoordinatorForReading(Need(a, "db"));
  // The empty second Variant is the out-slot QueryData fills: the result packet on success, or the
  // messages on failure.
  std::vector<zid::Variant> args{zid::Variant(a.positional[0]), zid::Variant()};
  // On failure each message goes to stderr on its own line; a slot that is not an array prints
  // nothing. The exit code is 1 either way.
  if (!coor->Invoke(zid::dispid::QueryData, std::span<zid::Variant>(args)).AsBool()) {
    for (const auto& text : args[1].IsArray() ? args[1].Array().items : std::vector<zid::Variant>{})
      std::cerr << text.AsText() << "\n";
    return 1;
  }
  const zid::DataPacket& p = *args[1].Packet();
  // The first field gets no leading tab because `f ? "\t" : ""` yields an empty prefix for f == 0.
  for (int f = 0; f < p.FieldCount(); ++f) std::cout << (f ? "\t" : "") << p.Fields()[f].name;
  std::cout << "\n";
  for (size_t r = 0; r < p.RowCount(); ++r) {
    for (int f = 0; f < p.FieldCount(); ++f) std::cout << (f ? "\t" : "") << p.AsText(r, f);
    std::cout << "\n";
  }
  return 0;
}

int Price(const Args& a) {
  CheckKnown(a, {"db", "goods", "dept", "at"});
  // The check covers only length and the separators at positions 4, 7, 10 and 13. Digits are not
  // checked here.
  const std::string at = Need(a, "at");
  // "YYYY-MM-DD HH:MM"
  if (at.size() != 16 || at[4] != '-' || at[7] != '-' || at[10] != ' ' || at[13] != ':')
    throw zid::Error("时刻 '" + at + "' 应为 YYYY-MM-DD HH:MM");
  // "YYYY-MM-DD HH:MM" becomes date "YYYYMMDD" from positions 0–3, 5–6 and 8–9, and time "HHMM"
  // from positions 11–12 and 14–15.
  const std::string date = at.substr(0, 4) + at.substr(5, 2) + at.substr(8, 2);
  const std::string time = at.substr(11, 2) + at.substr(14, 2);
  zid::coord::PriceQuery query(Need(a, "db"));
  const auto r = query.At(Need(a, "goods"), Need(a, "dept"), date, time);
  std::cout << "商品: " << r.goods << " " << r.goodsName << "\n"
            << "部门: " << r.dept << " " << r.deptName << "\n"
            << "时刻: " << at << "\n"
            << "正常售价: " << zid::Format2(r.salePrice) << "\n"
            << "执行价格: " << zid::Format2(r.price) << "\n";
  // Without a limited price only the normal source is printed, and the detail lines below are
  // skipped.
  if (!r.limited) {
    std::cout << "价格来源: 正常售价\n";
    return 0;
  }
  // Mode 1 prints limitValue as a discount rate in percent; any other mode prints it as a fixed
  // price. The midnight note appears when end compares below start.
  std::cout << "价格来源: 限时限量定价，"
            << (r.mode == 1 ? "折扣率 " + zid::Format2(r.limitValue) + "%"
                            : "定价 " + zid::Format2(r.limitValue))
            << "\n"
            << "日期: " << r.from << "-" << r.to << "\n"
            << "时段: " << r.start << "-" << r.end << (r.end < r.start ? "（跨午夜）" : "") << "\n"
            << "限量: 总 " << zid::Format2(r.totalLimit) << " / 每人 "
            << zid::Format2(r.customerLimit) << " / 每时段 " << zid::Format2(r.periodLimit) << "\n"
            << "限购次数: " << r.cardCount << "\n"
            << "负库存销售: " << (r.negativeStock ? "是" : "否") << "\n"
            << "定价对象: 商品 " << r.lineGoods << "，部门 " << r.lineDept << "\n"
            << "单据: " << r.billYm << " " << r.billNo << "\n";
  return 0;
}

// The server and passwd work on an installation's database: a file they would create is a
// mistyped name. A PostgreSQL database is checked when it is opened.
void CheckExists(const std::string& db) {
  // A PostgreSQL URL is passed through unchecked; only a file path must already exist.
  if (!zid::coord::IsPostgresUrl(db) && !std::filesystem::exists(db))
    throw zid::Error("数据库文件 " + db + " 不存在");
}

int Serve(const Args& a) {
  CheckKnown(a, {"listen", "db", "tls-cert", "tls-key", "idle-minutes", "login-delay-ms",
                 "max-calls", "reader"});
  zid::server::ServeOptions o;
  o.listen = Need(a, "listen");
  o.database = Need(a, "db");
  CheckExists(o.database);
  // Parses an option only when it is given. Otherwise the documented default is used: 60 minutes,
  // 1000 ms or 64 calls.
  const auto number = [&](const char* name, int fallback) {
    return a.options.contains(name) ? zid::ParseInt32(a.options.at(name)) : fallback;
  };
  if (a.options.contains("tls-cert")) o.certFile = a.options.at("tls-cert");
  if (a.options.contains("tls-key")) o.keyFile = a.options.at("tls-key");
  o.limits.sessionIdle = std::chrono::minutes(number("idle-minutes", 60));
  o.limits.loginDelay = std::chrono::milliseconds(number("login-delay-ms", 1000));
  o.limits.maxCalls = number("max-calls", 64);
  if (a.options.contains("reader")) o.reader = a.options.at("reader");
  // The stop signals are blocked before the server is built, and ServeUntilSignal then runs it
  // until SIGINT or SIGTERM arrives.
  zid::server::BlockStopSignals();
  zid::server::CoordinatorServer server(o);
  // std::endl flushes, so the start message appears at once even when stdout is a pipe or file.
  std::cout << server.StartMessage() << std::endl;
  zid::server::ServeUntilSignal(server);
  std::cout << "zid-coordinator 已停止服务" << std::endl;
  return 0;
}

int Passwd(const Args& a) {
  CheckKnown(a, {"db", "employee"});
  const std::string db = Need(a, "db"), employee = Need(a, "employee");
  CheckExists(db);
  // The same FILE|URL choice as serve; the coordinator must expose IServedCoordinator for the
  // password calls below.
  auto coor = zid::OpenCoordinator(db);
  zid::IServedCoordinator* served = zid::ServedCoordinator(*coor);
  served->PasswordHash(employee);  // refuses an unknown employee before asking
  // Read only after the employee check above, so an unknown code fails without prompting. The
  // hash, never the plain text, is what gets stored.
  const std::string password = zid::server::ReadNewPassword(std::cin, std::cerr);
  served->SetPasswordHash(employee, zid::server::HashPassword(password));
  std::cout << "已设置职员 " << employee << " 的密码\n";
  return 0;
}

int Migrate(const Args& a) {
  CheckKnown(a, {"from", "to", "replace"});
  // Any stray word is refused, and only the first is named in the message.
  if (!a.positional.empty()) throw zid::Error("多余的参数 " + a.positional[0]);
  const std::string from = Need(a, "from"), to = Need(a, "to");
  // The presence of --replace, not its stored "1", is what is passed on.
  const zid::MigrationResult r = zid::MigrateToPostgres(from, to, a.options.contains("replace"));
  std::cout << "已把 " << from << " 的 " << r.tables << " 张表、" << r.rows
            << " 行数据迁移到 PostgreSQL\n";
  return 0;
}

}  // namespace

// The command is argv[1], or empty when none is given. A command's --help prints its text without
// checking its other options. Any exception from parsing or a command ends with its message on
// stderr and exit code 1.
int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  try {
    const Args args = Parse(argc, argv, 2);
    // The comma expression prints the help and then yields 0 as the exit code.
    if (command == "demo") return args.help ? (std::cout << kDemoHelp, 0) : Demo(args);
    if (command == "query") return args.help ? (std::cout << kQueryHelp, 0) : Query(args);
    if (command == "price") return args.help ? (std::cout << kPriceHelp, 0) : Price(args);
    if (command == "serve") return args.help ? (std::cout << kServeHelp, 0) : Serve(args);
    if (command == "passwd") return args.help ? (std::cout << kPasswdHelp, 0) : Passwd(args);
    if (command == "migrate") return args.help ? (std::cout << kMigrateHelp, 0) : Migrate(args);
    if (command == "--help" || command == "-h" || command == "help") {
      std::cout << kUsage;
      return 0;
    }
    // With no command at all, only the usage is printed, without the "未知命令" line.
    std::cerr << (command.empty() ? "" : "未知命令 " + command + "\n") << kUsage;
    return 2;
  } catch (const std::exception& e) {
    std::cerr << "错误: " << e.what() << "\n";
    return 1;
  }
}
