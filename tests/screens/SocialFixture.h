/*
 * Runs the friend, chat, mail and player info panels with a row pool that keeps accounts. Screens
 * ask for list rows through takeObject and hand them back through returnObject; the two hooks
 * share pool and owner, and count takes and repeated returns. SetUp registers widgets and
 * components before any template is instantiated, installs the hooks, and then logs the player in.
 * TearDown closes the panels while those hooks still work, so rows can still be returned. Friend
 * and Line make ready-filled records to feed to the screens.
 */
#pragma once
// The social screens on their shipped layouts over the player data fixture's
// small world: rows come from a counting pool, tips are recorded, and the
// frames the screens send reach the fixture's loopback peer.
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tables/CSVManager.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "screens/social/SocialScreens.h"
#include "screens/social/SocialServices.h"
#include "tests/playerdata/PlayerDataFixture.h"
#include "tests/ui/UiFixture.h"
#include "ui/manager/UIManager.h"

namespace socialtest {

inline std::string Shipped(const std::string& rel) {
  std::ifstream in(std::filesystem::path(GAME_CONTENT_DIR) / rel);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class Social : public pdtest::PlayerData {
 protected:
  void SetUp() override {
    PlayerData::SetUp();
    uitest::RegisterAll();
    social::RegisterComponents();
    Serve("tips_info", {"id", "msg"}, {{"1001", "体力不足"}, {"1002", "#item#不足"}, {"1071", "好友申请已发送"}});
    Serve("economy", {"id", "value"}, {{"6", "20"}});
    Serve("global", {"id", "value"}, {{"80", "200000"}, {"119", "5"}});
    Serve("playerIcon_info", {"id", "name", "icon"},
          {{"1", "头像1", "UI/Texture/Head/head_1"}, {"2", "头像2", "UI/Texture/Head/head_2"},
           {"3", "头像3", "UI/Texture/Head/head_3"}});
    files = {{100028, "templates/ui/panels/PlayerInfo.prefab"}, {100100, "templates/ui/panels/UIFriend.prefab"},
             {100101, "templates/ui/panels/UIChat.prefab"},     {100021, "templates/ui/panels/UIMail.prefab"},
             {300055, "templates/ui/RecommendFriendItem.prefab"}, {300056, "templates/ui/ChatMsgItem.prefab"},
             {300057, "templates/ui/IconItem.prefab"}};
    for (int id : {100028, 100100, 100021}) Row(id, 2);
    // Chat sits on layer 3, above the other three panels on layer 2.
    Row(100101, 3);
    tokens.push_back(UIManager::hooks.row.Install([this](int id) -> std::optional<UIRow> {
      auto it = rows.find(id);
      if (it == rows.end()) return std::nullopt;
      return it->second;
    }));
    tokens.push_back(UIManager::hooks.loadTemplate.Install([this](int id) -> engine::ObjectTemplate {
      if (id == 102) return engine::ObjectTemplate::FromJsonText(uitest::kMask, "mask");
      auto it = files.find(id);
      if (it == files.end()) return {};
      return engine::ObjectTemplate::FromJsonText(Shipped(it->second), it->second);
    }));
    tokens.push_back(UIManager::hooks.createRoot.Install(
        [] { return engine::Instantiate(engine::ObjectTemplate::FromJsonText(uitest::kRoot, "root")); }));
    for (auto& t : social::RegisterScreens()) tokens.push_back(std::move(t));
    tokens.push_back(SocialServices::showTip.Install([this](int id) { tips.push_back(id); }));
    tokens.push_back(SocialServices::takeObject.Install(
        [this](int asset, engine::Transform* parent) -> engine::Ref<engine::SceneObject> {
          // Counts requests, not creations: a take, a return and a second take of one asset leave
          // taken at 2 with a single object made.
          ++taken[asset];
          auto& free = pool[asset];
          // The row returned last is reused first. It is still inactive from its return, and this
          // hook does not switch it on. An empty reference in the pool is dropped and a new object
          // is made instead.
          if (!free.empty()) {
            engine::Ref<engine::SceneObject> o = free.back();
            free.pop_back();
            if (o) {
              o->GetTransform().SetParent(parent, false);
              return o;
            }
          }
          auto it = files.find(asset);
          if (it == files.end()) return {};
          auto obj = engine::Instantiate(engine::ObjectTemplate::FromJsonText(Shipped(it->second), it->second), parent);
          // Remembers which asset the object came from, since a return passes only the object.
          if (obj) owner[obj.Get()] = asset;
          return obj;
        }));
    tokens.push_back(SocialServices::returnObject.Install([this](engine::Ref<engine::SceneObject> o) {
      if (!o) return;
      auto& free = pool[owner[o.Get()]];
      // A row already on the free list is counted and not added again; otherwise two later takes
      // would hand out the same object.
      for (auto& f : free)
        if (f.Get() == o.Get()) {
          ++doubleReturns;
          return;
        }
      o->SetActive(false);
      // Detached from its list, so the pooled row is no longer part of the panel that used it.
      o->GetTransform().SetParent(nullptr, false);
      free.push_back(o);
    }));
    FirstLogin();
    // Player 7 is the local player: a Line with 7 as its sender is the player's own message, and
    // one with 7 as its receiver is incoming.
    net->playerId = 7;
    net->roleName = "小麦";
  }

  void TearDown() override {
    if (UIManager* m = UIManager::Find())
      for (int id : {100101, 100100, 100028, 100021}) m->CloseUI(id);
    tokens.clear();
    PlayerData::TearDown();
  }

  UIRow& Row(int id, int layer) {
    UIRow& r = rows[id];
    r.id = id;
    r.layer_order = layer;
    r.ignoreStack = 1;
    return r;
  }
  UIManager* ui() { return UIManager::Instance(); }
  // Runs two frames after opening so the panel has been updated before the test looks at it. If
  // opening fails, the assert returns first and no frames run.
  void Open(int id) {
    ASSERT_NE(ui()->OpenUI(id), nullptr) << id;
    Frames(2);
  }
  void Frames(int n, float ms = 16) { backend.RunFrames(n, ms); }

  std::map<int, UIRow> rows;
  std::map<int, std::string> files;
  std::vector<engine::HookToken> tokens;
  std::vector<int> tips;
  std::map<int, int> taken;
  // Holds only rows that are free at the moment, keyed by asset id; rows in use are not listed.
  std::map<int, std::vector<engine::Ref<engine::SceneObject>>> pool;
  std::map<engine::SceneObject*, int> owner;
  int doubleReturns = 0;
};

// Level and head are fixed, and head 2 exists in the playerIcon_info table served in SetUp.
inline PlayerFriend Friend(int64_t id, const std::string& name, uint16_t online = 1, int64_t gang = 0) {
  PlayerFriend f;
  f.playerId = id;
  f.roleName = name;
  f.isOnline = online;
  f.level = 3;
  f.headId = 2;
  f.gangId = gang;
  return f;
}

// Channel and chattype are fixed, so lines differ only in sender, receiver, time, text and name.
inline ChatData Line(int64_t from, int64_t to, int32_t time, const std::string& text, const std::string& name = "阿福") {
  ChatData d;
  d.time = time;
  d.channel = 3;
  d.chattype = 6;
  d.chatMessage = text;
  d.toPlayerId = to;
  d.playerInfo.playerId = from;
  d.playerInfo.name = name;
  d.playerInfo.headId = 1;
  d.playerInfo.level = 4;
  return d;
}

}  // namespace socialtest
