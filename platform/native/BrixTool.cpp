/*
 * Routes device calls to one platform object and brings slow answers back to the game as
 * callbacks. Instance picks that object on first use; Install can replace it. A call such as
 * BrixHasNotch returns at once, and a proxy later receives JSON text through onCallback, which
 * queues it; DoUpdate then runs the proxy's Answer, which reads the text and calls the matching
 * hook or callback. The queue and the allowed web hosts share one mutex, while the platform object
 * has no lock. DeviceID makes and stores the random install id that the desktop object returns.
 */
#include "platform/native/BrixTool.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <random>

#include <nlohmann/json.hpp>

#include "engine/device/Application.h"
#include "engine/device/Log.h"
#include "engine/device/DeviceInfo.h"

namespace com::tessaly::BrixTool {

namespace {

std::unique_ptr<IBrixTool>& Slot() {
  static std::unique_ptr<IBrixTool> tool;
  return tool;
}

void NotHere(const char* what) {
  engine::Debug::LogWarning(std::string("BrixTool: ") + what + " is not available on this platform");
}

// The "status" text of a proxy answer, or nothing when the text is not one.
std::optional<nlohmann::json> ReadAnswer(const std::string& text) {
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    engine::Debug::LogError("BrixTool: cannot read the answer " + text);
    return std::nullopt;
  }
  return j;
}

// Brings text and number answers to one form: "status":"1" and "status":1 both give "1". A missing
// key gives an empty string, which the number readers then log as not a number.
std::string StatusText(const nlohmann::json& j) {
  auto it = j.find("status");
  if (it == j.end()) return {};
  if (it->is_string()) return it->get<std::string>();
  return it->dump();
}

}  // namespace

IBrixTool& BrixToolPlatform::Instance() {
  auto& slot = Slot();
  if (!slot) {
    switch (engine::Application::platform()) {
      case engine::RuntimePlatform::IOS:
        slot = std::make_unique<BrixToolPlatformIOS>();
        break;
      case engine::RuntimePlatform::Android:
        // This build carries no Java bridge; the phone's answers are stood in for.
        slot = std::make_unique<BrixToolPlatformHeadless>();
        break;
      default:
        slot = std::make_unique<BrixToolPlatformPC>();
        break;
    }
  }
  return *slot;
}

// Destroys the former object, so references obtained from Instance end here. A headless one joins
// its threads as it goes, which leaves its last answers in the queue.
void BrixToolPlatform::Install(std::unique_ptr<IBrixTool> tool) { Slot() = std::move(tool); }

void BrixToolPlatform::PostToMainThread(std::function<void()> work) {
  std::lock_guard<std::mutex> guard(lock_);
  queue_.push_back(std::move(work));
}

void BrixToolPlatform::DoUpdate() {
  std::vector<std::function<void()>> work;
  {
    // Takes the whole batch under the lock and runs it after the release. Work that posts again
    // would otherwise block on the mutex; instead its new entry waits for the next DoUpdate.
    std::lock_guard<std::mutex> guard(lock_);
    work.swap(queue_);
  }
  for (auto& w : work)
    if (w) w();
}

std::size_t BrixToolPlatform::PendingAnswers() {
  std::lock_guard<std::mutex> guard(lock_);
  return queue_.size();
}

bool BrixToolPlatform::IsAllowedWebViewUrl(const std::string& url) {
  static const std::string scheme = "https://";
  if (url.size() > 2048 || url.compare(0, scheme.size(), scheme) != 0) return false;
  const std::size_t start = scheme.size();
  std::size_t end = url.find_first_of("/?#", start);
  if (end == std::string::npos) end = url.size();
  std::string authority = url.substr(start, end - start);
  // No credentials, no odd characters: the host must be what it says.
  if (authority.find('@') != std::string::npos || authority.find('\\') != std::string::npos) return false;
  std::string host = authority.substr(0, authority.find(':'));
  if (authority.find(':') != std::string::npos) {
    const std::string port = authority.substr(authority.find(':') + 1);
    // The length test comes before std::stoi, so at most five digits are converted and the call
    // cannot overflow; 65536 is then refused by the last test.
    if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos ||
        std::stoi(port) > 65535)
      return false;
  }
  for (char& c : host) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.')) return false;
  }
  if (host.empty()) return false;
  std::lock_guard<std::mutex> guard(lock_);
  return webHosts_.count(host) != 0;
}

// Takes a bare host name: the check strips the port before its lookup, so an entry such as
// "example.com:8080" would never match.
void BrixToolPlatform::AllowWebViewHost(const std::string& host) {
  std::string h = host;
  for (char& c : h)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  std::lock_guard<std::mutex> guard(lock_);
  webHosts_.insert(h);
}

void BrixToolPlatform::ClearWebViewHosts() {
  std::lock_guard<std::mutex> guard(lock_);
  webHosts_.clear();
}

// ---- proxies

void OnBrixToolCallback::onCallback(const std::string& text) {
  // The answer keeps its proxy alive until the main thread has run it.
  std::shared_ptr<OnBrixToolCallback> self = weak_from_this().lock();
  // An object not owned by a shared_ptr yields null here. Queuing a raw pointer instead could
  // leave the main thread calling a destroyed proxy.
  if (!self) {
    engine::Debug::LogError("BrixTool: an answer reached a proxy that nobody holds");
    return;
  }
  BrixToolPlatform::PostToMainThread([self, text] { self->Answer(text); });
}

void OnHasNotchCallback::Answer(const std::string& text) {
  if (!BrixToolPlatform::hasNotchCallback) return;
  if (auto j = ReadAnswer(text)) BrixToolPlatform::hasNotchCallback(StatusText(*j) == "1");
}

void OnGetNotchScaleCallback::Answer(const std::string& text) {
  if (!BrixToolPlatform::getNotchScaleCallback) return;
  auto j = ReadAnswer(text);
  if (!j) return;
  try {
    BrixToolPlatform::getNotchScaleCallback(std::stof(StatusText(*j)));
  } catch (const std::exception&) {
    engine::Debug::LogError("BrixTool: the notch scale is not a number: " + text);
  }
}

void IsEmulatorCallback::Answer(const std::string& text) {
  if (!BrixToolPlatform::isEmulatorCallback) return;
  auto j = ReadAnswer(text);
  if (!j) return;
  try {
    BrixToolPlatform::isEmulatorCallback(std::stoi(StatusText(*j)));
  } catch (const std::exception&) {
    engine::Debug::LogError("BrixTool: the emulator answer is not a number: " + text);
  }
}

void CloseWebViewCallback::Answer(const std::string&) {
  if (BrixToolPlatform::closeWebViewCallback) BrixToolPlatform::closeWebViewCallback();
}

void RequestPermissionCallback::Answer(const std::string& text) {
  if (!_callBack) return;
  auto j = ReadAnswer(text);
  if (!j) return;
  bool status = false;
  // The status must be a JSON boolean here, unlike the text the other proxies read: "1" or 1
  // leaves it false. The callback still runs, with an empty denied list when that key is missing.
  if (auto s = j->find("status"); s != j->end() && s->is_boolean()) status = s->get<bool>();
  std::string denied;
  if (auto d = j->find("deniedPermissions"); d != j->end() && d->is_string()) denied = d->get<std::string>();
  _callBack(status, denied);
}

// ---- desktop

std::string BrixToolPlatformPC::BrixGetSystemVersion() { return engine::DeviceInfo::systemName(); }
std::string BrixToolPlatformPC::BrixGetMobileModel() { return engine::DeviceInfo::modelName(); }
std::string BrixToolPlatformPC::BrixGetDeviceID() { return DeviceID::InstallId(); }
std::string BrixToolPlatformPC::BrixGetTextFromClipboard() {
  NotHere("getTextFromClipboard");
  return {};
}
void BrixToolPlatformPC::BrixSetTextToClipboard(const std::string&) { NotHere("setTextToClipboard"); }
void BrixToolPlatformPC::BrixGetNotchScale() { NotHere("getNotchScale"); }
void BrixToolPlatformPC::BrixSetFullScreen() { NotHere("setFullScreen"); }
void BrixToolPlatformPC::BrixReview(const std::string&) { NotHere("Review"); }
void BrixToolPlatformPC::BrixRequestPermission(const std::string&, RequestPermissionCallback) {
  NotHere("requestPermission");
}
int BrixToolPlatformPC::BrixSaveImageToGallery(const std::vector<std::uint8_t>&, const std::string&) {
  NotHere("saveImageToGallery");
  return -1;
}
void BrixToolPlatformPC::BrixOpenWebView(const std::string& url, const std::string&) {
  if (!BrixToolPlatform::IsAllowedWebViewUrl(url)) engine::Debug::LogError("BrixTool: web view refused for " + url);
}
void BrixToolPlatformPC::BrixOpenWebView(const std::string& url, const std::string& title, int) {
  BrixOpenWebView(url, title);
}
int BrixToolPlatformPC::BrixCheckObbDirRW() {
  NotHere("checkObbDirRW");
  return -1;
}
void BrixToolPlatformPC::BrixShowLoading(int) { NotHere("showLoading"); }
void BrixToolPlatformPC::BrixHideLoading() { NotHere("hideLoading"); }

// ---- headless

BrixToolPlatformHeadless::~BrixToolPlatformHeadless() { JoinAnswers(); }

// Once this returns the answers are queued but not yet run; DoUpdate must follow before callbacks
// fire. The destructor needs it too, since destroying a joinable std::thread ends the program.
void BrixToolPlatformHeadless::JoinAnswers() {
  for (auto& t : threads_)
    if (t.joinable()) t.join();
  threads_.clear();
}

// Each answer has its own thread, so two answers may arrive in either order. The thread holds only
// the proxy and the text, and does not touch this object's fields.
void BrixToolPlatformHeadless::AnswerLater(std::shared_ptr<OnBrixToolCallback> proxy, std::string text) {
  threads_.emplace_back([proxy, text] { proxy->onCallback(text); });
}

std::string BrixToolPlatformHeadless::BrixGetDeviceID() {
  Note("getDeviceID");
  return deviceId;
}

void BrixToolPlatformHeadless::BrixHasNotch() {
  Note("hasNotch");
  AnswerLater(std::make_shared<OnHasNotchCallback>(),
              nlohmann::json{{"function", "hasNotch"}, {"status", hasNotch ? "1" : "0"}}.dump());
}

// std::to_string writes six decimals: 0.05f travels as "0.050000", and std::stof in the proxy
// turns it back into a float.
void BrixToolPlatformHeadless::BrixGetNotchScale() {
  Note("getNotchScale");
  AnswerLater(std::make_shared<OnGetNotchScaleCallback>(),
              nlohmann::json{{"function", "getScale"}, {"status", std::to_string(notchScale)}}.dump());
}

void BrixToolPlatformHeadless::BrixIsEmulator() {
  Note("isEmulator");
  AnswerLater(std::make_shared<IsEmulatorCallback>(),
              nlohmann::json{{"function", "isEmulator"}, {"status", std::to_string(emulator)}}.dump());
}

void BrixToolPlatformHeadless::BrixRequestPermission(const std::string& permissions, RequestPermissionCallback cb) {
  Note("requestPermission");
  // The full name is needed because inside this class the short one means the std::function alias
  // of IBrixTool. The status goes out as a JSON boolean, the one form the proxy can read as
  // granted.
  AnswerLater(std::make_shared<com::tessaly::BrixTool::RequestPermissionCallback>(std::move(cb)),
              nlohmann::json{{"status", permissionGranted}, {"deniedPermissions", permissionGranted ? "" : permissions}}
                  .dump());
}

void BrixToolPlatformHeadless::BrixOpenWebView(const std::string& url, const std::string&) {
  Note("OpenWebView");
  if (!BrixToolPlatform::IsAllowedWebViewUrl(url)) {
    engine::Debug::LogError("BrixTool: web view refused for " + url);
    return;
  }
  // The view counts as closed at once: the close answer is sent straight away, and its proxy
  // ignores the text. A refused url gets neither a record nor a close answer.
  webViews.push_back(url);
  AnswerLater(std::make_shared<CloseWebViewCallback>(), "{}");
}

void BrixToolPlatformHeadless::BrixOpenWebView(const std::string& url, const std::string& title, int) {
  BrixOpenWebView(url, title);
}

}  // namespace com::tessaly::BrixTool

// ---- device id

std::string DeviceID::GetDeviceId() { return com::tessaly::BrixTool::BrixToolPlatform::Instance().BrixGetDeviceID(); }

// Returns the cached id while the persistent folder stays the same, else reads the file, else
// makes a new id and stores it. A file whose first line is not exactly 32 lower-case hex digits is
// treated as absent.
std::string DeviceID::InstallId() {
  static std::string cached;
  static std::filesystem::path cachedFor;
  const std::filesystem::path file = engine::Application::persistentFolder() / "install_id";
  if (!cached.empty() && cachedFor == file) return cached;
  {
    std::ifstream in(file);
    std::string id;
    if (in && std::getline(in, id) && id.size() == 32 && id.find_first_not_of("0123456789abcdef") == std::string::npos) {
      cachedFor = file;
      return cached = id;
    }
  }
  std::random_device rd;
  static const char* hex = "0123456789abcdef";
  std::string id;
  for (int i = 0; i < 32; ++i) id.push_back(hex[rd() & 15]);
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  // Written beside the target and then renamed, so a run stopped while writing leaves no
  // half-written install_id. The inner block closes the stream before the rename.
  const std::filesystem::path tmp = file.string() + ".tmp";
  {
    std::ofstream out(tmp, std::ios::trunc);
    out << id << "\n";
    if (!out) engine::Debug::LogError("DeviceID: cannot write " + tmp.string());
  }
  std::filesystem::rename(tmp, file, ec);
  if (ec) engine::Debug::LogError("DeviceID: cannot keep the install id: " + ec.message());
  // Kept in memory even when storing failed: the id stays the same for this run, though the next
  // start may have to make another.
  cachedFor = file;
  return cached = id;
}
