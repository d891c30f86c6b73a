#pragma once
// The setup file "game_setup.xml" in the packaged data folder, stored enciphered
// with the file cipher: publishing switches, the network to use and its servers,
// and the local IP settings. Read at every start into static properties.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "framework/Singleton.h"

namespace ZVK {

struct ServerInfo {
  std::string ip;
  int port = 0;
  std::string name;
  int res_version = 0;
  int hot_update_config_id = 0;
  std::string ToString() const { return name + " " + ip; }
};

enum class SetupStatus {
  Ok,
  Missing,      // the file could not be read: every value keeps its initial value
  SchemaError,  // the document breaks the schema: values read before the fault stay set
};

class SettingManager : public Singleton<SettingManager> {
 public:
  static inline const std::string FILE_NAME = "game_setup.xml";
  // How long a setup file reached by address may take.
  static constexpr int kReadTimeoutMs = 5000;

  // Reads the setup file. A schema error is logged as the reason start-up stops,
  // and the application is asked to quit. True when the file loaded.
  bool Init();
  static SetupStatus LoadSetup();
  // The deciphered bytes of the setup file, or nothing.
  static std::optional<std::vector<std::uint8_t>> GetSetupBytes();
  // Fills the properties from the (deciphered) document text.
  static SetupStatus LoadFromText(std::string_view xml);
  static pugi::xml_node GetNetworkNode(pugi::xml_node root, int network_type);
  static void LoadServerInfoList(pugi::xml_node network);
  static std::optional<std::string> GetSetupPath() { return std::nullopt; }
  // Why the last load did not succeed (empty after a good load).
  static const std::string& LastError() { return lastError; }
  // Back to the initial values (tests; a new start reads everything again anyway).
  static void ResetValues();

  bool UseAB() const { return use_ab; }
  void SetUseAB(bool v) { use_ab = v; }

  static inline std::optional<std::string> LoginServerIp;
  static inline int LoginServerPort = 0;
  // The first server's TLS: tls="true", the PEM certificate the client trusts
  // (ca=, from the StreamingAssets folder when relative) and the name it
  // must carry (name_check=, empty: not checked).
  static inline bool LoginServerTls = false;
  static inline std::string LoginServerCa;
  static inline std::string LoginServerName;
  static inline std::optional<std::vector<ServerInfo>> ServerList;
  static inline int game_version = 0;
  static inline int res_version = 0;
  static inline int hot_update_config_id = 0;
  static inline bool isDevelop = false;
  static inline bool isHotUpdate = false;
  static inline bool isEncrypt = false;
  static inline bool isCopyABToStreamingAssets = false;
  static inline bool isSmallPackage = false;
  static inline int network_type = 0;
  static inline bool isOffline = false;
  static inline bool isClient = false;
  static inline bool isServer = false;
  static inline std::optional<std::string> hostIP;
  static inline int Port = 0;

 private:
  bool use_ab = false;
  static inline std::string lastError;
};

}  // namespace ZVK
