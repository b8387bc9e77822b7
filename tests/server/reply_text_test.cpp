// What goes back to a client is valid UTF-8 and bounded, whatever the request held; what goes
// into the log stays one line.

#include <gtest/gtest.h>

#include "platform/utf8.h"
#include "served_fixture.h"
#include "server/reply_text.h"

namespace zid::test {
namespace {

TEST(ReplyText, InvalidBytesAreReplacedAndLongTextsCut) {
  const struct {
    std::string in, reply, log;
  } cases[] = {
      {"价格 12.5", "价格 12.5", "价格 12.5"},
      {"a\xff"
       "b\xe4\xb8",
       "a\xEF\xBF\xBD"
       "b\xEF\xBF\xBD\xEF\xBF\xBD",
       "a\xEF\xBF\xBD"
       "b\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"x\r\n登录失败：职员 8001", "x\r\n登录失败：职员 8001", "x\\r\\n登录失败：职员 8001"},
      {std::string("\t\x1b[2J\0z", 7), std::string("\t\x1b[2J\0z", 7), "\\t\\x1B[2J\\x00z"},
      {"a\\b\xe2\x80\xa8", "a\\b\xe2\x80\xa8", "a\\\\b\\u2028"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(server::ReplyText(c.in), c.reply);
    EXPECT_EQ(server::LogText(c.in), c.log);
  }
  EXPECT_EQ(server::ReplyText(std::string(1000, 'x')), std::string(400, 'x') + "…");
  EXPECT_EQ(server::ReplyText("限时限量", 2), "限时…");
}

class ReplyTextTest : public ServedTest {};
ZID_ON_SQLITE(ReplyTextTest);

TEST_P(ReplyTextTest, ARefusalNeverEchoesInvalidUtf8OrTheWholeRequest) {
  Serve("8001");
  // SQLite quotes the statement in its message; the client must still read the reply.
  for (const std::string& sql :
       {"select '\xff" + std::string(100000, 'x'), std::string("select \xff\xfe from tbspda"),
        "select " + std::string(100000, '(')}) {
    const std::string message = QueryError(sql);
    EXPECT_FALSE(message.empty());
    EXPECT_TRUE(IsValidUtf8(message)) << message;
    EXPECT_LT(message.size(), 2000u);
  }
  Variant d(std::string("202401\t") + std::string(100000, '\xff'));
  EXPECT_FALSE(Proc(CallProcCode::LastBill, d));
  EXPECT_TRUE(IsValidUtf8(Messages(d)));
  EXPECT_LT(Messages(d).size(), 2000u);
}

}  // namespace
}  // namespace zid::test
