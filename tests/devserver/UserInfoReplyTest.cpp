// The development hall server's reply 129 to 128: the account's icon, level, experience, tickets and
// items in the client's reading order, and no reply before a login.
#include <gtest/gtest.h>

#include "network/PackCommand.h"
#include "support/DevServerFixture.h"

namespace {

using bingo::PackCommand;

TEST(UserInfoReply, TheReplyCarriesTheStoredAccount) {
  auto server = testsupport::StartHallServer();
  ASSERT_TRUE(server);
  bool created = false;
  auto account = server->Accounts().FindOrCreate(0, "guest-129", "", &created);
  ASSERT_TRUE(account);
  account->iconId = 5;
  account->level = 12;
  account->exp = 777;
  account->ticket = 90;
  account->items = {{1, 3}, {6, -2}};
  ASSERT_TRUE(server->Accounts().Save(*account));

  testsupport::RawHallClient client(server->Port());
  ASSERT_TRUE(client.Connected());
  ASSERT_TRUE(client.Send(bingo::Package(PackCommand::CS_GetUserInfo)));
  auto refused = client.NextOf(PackCommand::SC_Error_Ret);
  ASSERT_TRUE(refused) << "not logged in yet";

  ASSERT_TRUE(client.Send(testsupport::GuestLogin("guest-129")));
  ASSERT_TRUE(client.NextOf(PackCommand::SC_Login_Ret));
  ASSERT_TRUE(client.Send(bingo::Package(PackCommand::CS_GetUserInfo)));
  auto reply = client.NextOf(PackCommand::SC_GetUserInfo_Ret);
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->ReadInt(), 5);
  EXPECT_EQ(reply->ReadShort(), 12);
  EXPECT_EQ(reply->ReadInt(), 777);
  EXPECT_EQ(reply->ReadInt(), 90);
  ASSERT_EQ(reply->ReadShort(), 2);
  EXPECT_EQ(reply->ReadShort(), 1);
  EXPECT_EQ(reply->ReadShort(), 3);
  EXPECT_EQ(reply->ReadShort(), 6);
  EXPECT_EQ(reply->ReadShort(), -2);
  EXPECT_EQ(reply->getLen(), 8 + 4 + 2 + 4 + 4 + 2 + 8) << "header and command, then nothing after the items";
}

}  // namespace
