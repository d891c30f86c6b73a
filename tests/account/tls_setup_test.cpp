// What the setup file says about TLS reaches the connection: the first
// server's tls flag, its trusted certificate (taken from StreamingAssets when
// relative) and the name to check; a setup without them stays plain.
#include <gtest/gtest.h>

#include <string>

#include "assets/setup/SettingManager.h"
#include "engine/device/Application.h"
#include "login/GameServerEndpoint.h"

namespace {

std::string SetupXml(const std::string& serverAttributes) {
  return R"(<?xml version="1.0" encoding="utf-8"?>
<Setup>
  <Publish game_version="1" developMode="false" use_ab="true" updateMode="false" encry="false"
           is_copy_ab_StreamingAssets="true" smallPackage="false" network_type="0"/>
  <Network type="0"><Server name="s" ip="10.1.2.3" port="6701" res_version="1" hot_update_config_id="0" )" +
         serverAttributes + R"(/></Network>
  <IPConfig isOffline="false" Port="6700" HostIP="127.0.0.1"/>
</Setup>)";
}

TEST(TlsSetup, FirstServerDecidesTls) {
  engine::Application::SetPaths("/tmp/p", "/data/StreamingAssets", "/data/Resources");
  struct Case {
    const char* attrs;
    bool tls;
    std::string ca, name;
  };
  const Case cases[] = {
      {"", false, "", ""},
      {R"(tls="true" ca="certs/game.pem" name_check="game.example")", true, "/data/StreamingAssets/certs/game.pem",
       "game.example"},
      {R"(tls="true" ca="/etc/game/ca.pem")", true, "/etc/game/ca.pem", ""},
      {R"(tls="false" ca="certs/game.pem")", false, "/data/StreamingAssets/certs/game.pem", ""},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(ZVK::SettingManager::LoadFromText(SetupXml(c.attrs)), ZVK::SetupStatus::Ok) << c.attrs;
    const GameServerEndpoint e = GameServerEndpoint::Current();
    EXPECT_EQ(e.ip, "10.1.2.3");
    EXPECT_EQ(e.port, 6701);
    EXPECT_EQ(e.tls, c.tls) << c.attrs;
    EXPECT_EQ(e.caFile, c.ca) << c.attrs;
    EXPECT_EQ(e.serverName, c.name) << c.attrs;
  }
  ZVK::SettingManager::ResetValues();
}

}  // namespace
