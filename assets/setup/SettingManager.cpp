/*
 * Turns the enciphered setup file into the static properties that the rest of the program reads.
 * Init runs LoadSetup, which gets the deciphered bytes from GetSetupBytes and hands their text to
 * LoadFromText. The anonymous helpers check single attributes and throw SchemaFault, which
 * LoadFromText turns into lastError and a status, so a fault stops the reading at that point.
 * Properties are written as the document is walked, not in one step at the end, so they can be
 * relied on only after an Ok status.
 */
#include "assets/setup/SettingManager.h"

#include <chrono>

#include "engine/device/Application.h"
#include "engine/device/Log.h"
#include "engine/web/WebRequest.h"
#include "framework/utils/EncryptTool.h"
#include "framework/utils/FileUtil.h"
#include "framework/utils/XMLTool.h"

namespace ZVK {

namespace {

// Not derived from std::exception, so a handler has to name this type. LoadFromText does; a direct
// caller of LoadServerInfoList must do so itself.
struct SchemaFault {
  std::string why;
};

// The result is a view into the caller's text and must not outlive it.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r' || s.front() == '\n'))
    s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
    s.remove_suffix(1);
  return s;
}

std::string Where(pugi::xml_node node, const char* attr) {
  return std::string(node.name()) + "." + attr;
}

// Required: a plain decimal 32-bit integer, sign and surrounding white space allowed.
int RequiredInt(pugi::xml_node node, const char* attr) {
  auto a = node.attribute(attr);
  if (!a) throw SchemaFault{Where(node, attr) + " is missing"};
  std::string_view t = Trim(a.value());
  bool negative = false;
  if (!t.empty() && (t.front() == '+' || t.front() == '-')) {
    negative = t.front() == '-';
    t.remove_prefix(1);
  }
  if (t.empty()) throw SchemaFault{Where(node, attr) + " is not an integer: \"" + a.value() + "\""};
  std::int64_t v = 0;
  for (char c : t) {
    // The bound is tested before each multiplication, so v stays far below the 64-bit limit
    // however many digits follow. It lets 2147483648 itself through because that is the magnitude
    // of the lowest int.
    if (c < '0' || c > '9' || v > 2147483648LL)
      throw SchemaFault{Where(node, attr) + " is not a 32-bit integer: \"" + a.value() + "\""};
    v = v * 10 + (c - '0');
  }
  if (negative) v = -v;
  // Decides the case the loop leaves open: "-2147483648" passes, "2147483648" is refused.
  if (v < INT32_MIN || v > INT32_MAX)
    throw SchemaFault{Where(node, attr) + " is not a 32-bit integer: \"" + a.value() + "\""};
  return static_cast<int>(v);
}

// Accepts true and false in any letter case with white space around them; " True " gives true,
// while "1" or an empty value is a fault.
bool RequiredBool(pugi::xml_node node, const char* attr) {
  auto a = node.attribute(attr);
  if (!a) throw SchemaFault{Where(node, attr) + " is missing"};
  std::string t(Trim(a.value()));
  for (char& c : t) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  if (t == "true") return true;
  if (t == "false") return false;
  throw SchemaFault{Where(node, attr) + " is not true or false: \"" + a.value() + "\""};
}

// A port is a whole number from 1 to 65535.
int CheckPort(pugi::xml_node node, const char* attr, int value) {
  // The number arrives already parsed; the attribute is read again only to quote its original text
  // in the message.
  if (value < 1 || value > 65535)
    throw SchemaFault{Where(node, attr) + " is not a port from 1 to 65535: \"" + node.attribute(attr).value() + "\""};
  return value;
}

// Keeps an absent attribute (nothing) apart from one that is present but empty (an empty string).
std::optional<std::string> OptionalText(pugi::xml_node node, const char* attr) {
  auto a = node.attribute(attr);
  if (!a) return std::nullopt;
  return std::string(a.value());
}

}  // namespace

void SettingManager::ResetValues() {
  LoginServerIp.reset();
  LoginServerPort = 0;
  LoginServerTls = false;
  LoginServerCa.clear();
  LoginServerName.clear();
  ServerList.reset();
  game_version = res_version = hot_update_config_id = 0;
  isDevelop = isHotUpdate = isEncrypt = isCopyABToStreamingAssets = isSmallPackage = false;
  network_type = 0;
  isOffline = isClient = isServer = false;
  hostIP.reset();
  Port = 0;
  // This switch is a member of the singleton instance, unlike the static properties around it.
  Instance().use_ab = false;
  lastError.clear();
}

bool SettingManager::Init() {
  const SetupStatus status = LoadSetup();
  // Only a schema error asks the application to quit. A missing file also makes Init return false,
  // but the program runs on, so the caller has to look at the result.
  if (status == SetupStatus::SchemaError) {
    engine::Debug::LogError("启动中止: " + FILE_NAME + " 不符合格式 (" + lastError + ")");
    engine::Application::Quit();
    return false;
  }
  // The engine has no screen-sleep setting; nothing to switch off here.
  return status == SetupStatus::Ok;
}

std::optional<std::vector<std::uint8_t>> SettingManager::GetSetupBytes() {
  const std::string path = engine::Application::packagedFolder().generic_string() + "/" + FILE_NAME;
  std::optional<std::vector<std::uint8_t>> bytes;
  // A packaged folder given as an address cannot be opened as a file, so it is read by a web
  // request that blocks this thread for at most kReadTimeoutMs.
  if (path.find("://") != std::string::npos) {
    // Real time, not the game clock: nothing advances the game clock while we block.
    auto request = engine::WebRequest::Get(path);
    request->Send();
    if (!request->Wait(std::chrono::milliseconds(kReadTimeoutMs))) {
      request->Abort();
      return std::nullopt;
    }
    if (!request->error().empty()) return std::nullopt;
    bytes = request->bytes();
  } else {
    bytes = FileUtil::ReadAllBytes(path);
  }
  if (!bytes) return std::nullopt;
  return EncryptTool::Decrypt(std::move(*bytes), "");
}

SetupStatus SettingManager::LoadSetup() {
  auto bytes = GetSetupBytes();
  if (!bytes) {
    engine::Debug::LogError("请检查setup.xml是否存在");
    lastError = "the setup file could not be read";
    return SetupStatus::Missing;
  }
  return LoadFromText(XMLTool::ToString(*bytes));
}

pugi::xml_node SettingManager::GetNetworkNode(pugi::xml_node root, int type) {
  // The first match in document order wins, and 0 is the fallback for an element without a type.
  for (pugi::xml_node n = root.child("Network"); n; n = n.next_sibling("Network")) {
    if (XMLTool::GetIntAttribute(n, "type", 0) == type) return n;
  }
  return {};
}

void SettingManager::LoadServerInfoList(pugi::xml_node network) {
  // Starts a fresh list, so loading again replaces the earlier servers instead of adding to them.
  ServerList.emplace();
  for (pugi::xml_node s = network.child("Server"); s; s = s.next_sibling("Server")) {
    ServerList->emplace_back();
    ServerInfo& info = ServerList->back();
    info.name = XMLTool::GetStringAttribute(s, "name", "");
    info.ip = XMLTool::GetStringAttribute(s, "ip", "");
    // The port may be left out and then stays 0; one that is present must be valid.
    if (s.attribute("port")) {
      const std::string_view text = Trim(s.attribute("port").value());
      int v = 0;
      // At most five digits reach stoi, so it can neither throw nor overflow: "99999" is converted
      // and then refused by CheckPort, "123456" is refused here. A sign is refused too, although
      // RequiredInt allows one for IPConfig.Port.
      bool digits = !text.empty() && text.size() <= 5;
      for (char c : text) digits = digits && c >= '0' && c <= '9';
      if (digits) v = std::stoi(std::string(text));
      if (!digits) throw SchemaFault{"Server.port is not a port from 1 to 65535: \"" +
                                     std::string(s.attribute("port").value()) + "\""};
      info.port = CheckPort(s, "port", v);
    }
    info.res_version = XMLTool::GetIntAttribute(s, "res_version", 0);
    info.hot_update_config_id = XMLTool::GetIntAttribute(s, "hot_update_config_id", 0);
  }
}

SetupStatus SettingManager::LoadFromText(std::string_view xml) {
  lastError.clear();
  try {
    XMLParser parser;
    if (!parser.Parse(xml)) throw SchemaFault{"not well-formed XML: " + parser.Error()};
    pugi::xml_node root = parser.Root();
    pugi::xml_node publish = root.child("Publish");
    if (!publish) throw SchemaFault{"no Publish element"};
    game_version = RequiredInt(publish, "game_version");
    isDevelop = RequiredBool(publish, "developMode");
    Instance().use_ab = RequiredBool(publish, "use_ab");
    isHotUpdate = RequiredBool(publish, "updateMode");
    isEncrypt = RequiredBool(publish, "encry");
    isCopyABToStreamingAssets = RequiredBool(publish, "is_copy_ab_StreamingAssets");
    isSmallPackage = RequiredBool(publish, "smallPackage");
    network_type = XMLTool::GetIntAttribute(publish, "network_type", 0);

    pugi::xml_node network = GetNetworkNode(root, network_type);
    if (!network) throw SchemaFault{"no Network element of type " + std::to_string(network_type)};
    LoadServerInfoList(network);
    // Must come before front(), which is undefined on an empty vector.
    if (ServerList->empty()) throw SchemaFault{"the Network of type " + std::to_string(network_type) + " has no Server"};
    const ServerInfo& first = ServerList->front();
    LoginServerIp = first.ip;
    LoginServerPort = first.port;
    // The list is built in document order, so this element is the one behind ServerList->front().
    // It is read again because ServerInfo has no TLS fields.
    if (pugi::xml_node server = network.child("Server")) {
      LoginServerTls = XMLTool::GetBoolAttribute(server, "tls", false);
      LoginServerCa = server.attribute("ca").as_string();
      LoginServerName = server.attribute("name_check").as_string();
    }
    res_version = first.res_version;
    hot_update_config_id = first.hot_update_config_id;

    pugi::xml_node ip = root.child("IPConfig");
    if (!ip) throw SchemaFault{"no IPConfig element"};
    isServer = false;
    isClient = true;
    isOffline = XMLTool::GetBoolAttribute(ip, "isOffline", false);
    Port = CheckPort(ip, "Port", RequiredInt(ip, "Port"));
    hostIP = OptionalText(ip, "HostIP");
  } catch (const SchemaFault& fault) {
    lastError = fault.why;
    engine::Debug::LogError(FILE_NAME + ": " + fault.why);
    return SetupStatus::SchemaError;
  }
  return SetupStatus::Ok;
}

}  // namespace ZVK
