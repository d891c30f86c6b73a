/*
 * Compares the server's file list with the local one, downloads the files that differ into the
 * persistent bundle folder, and tells the login state how to go on. Start leads to DownLoad, whose
 * routine fetches the list for CompareVersion; DownLoadRes then takes one file at a time, called
 * again from each finished request until NeedDownFiles is empty. UpdateLocalVersionFile, HoldFiles
 * and ExecuteHotFix close the run, while a refused list or a failed file leaves it through
 * ShowNetworkError. KeldWebRequest is a separate download of a single file in appended pieces, and
 * MD5Tool adds logging to digest calls.
 */
#include "assets/setup/ResUpdate.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "assets/core/AssetPathDefine.h"
#include "engine/device/Application.h"
#include "engine/device/Log.h"
#include "engine/resources/BundleFile.h"
#include "engine/resources/SafePath.h"
#include "engine/scene/ComponentRegistry.h"
#include "framework/core/EventDefine.h"
#include "framework/core/EventManager.h"
#include "framework/core/GameSetting.h"
#include "framework/core/TipPrompt.h"
#include "framework/utils/AtomicFile.h"
#include "framework/utils/Crypto.h"
#include "framework/utils/FileUtil.h"
#include "tables/CSVEditor.h"
#include "tables/CSVTips_info.h"

namespace ZVK {

ENGINE_REGISTER_COMPONENT(ResUpdate)
ENGINE_REGISTER_COMPONENT(ResUpdateMono)
ENGINE_REGISTER_COMPONENT(KeldWebRequest)

namespace fs = std::filesystem;
using engine::Debug::Log;
using engine::Debug::LogError;

namespace {

// Moves the login state on: 1 runs the update check again, 2 continues without a restart, 99 leads
// to the restart prompt.
void NotifyStep(int step) { EventManager::Instance().Notify(EventDefine::LOGIN_STATE, step); }

// A tip's text; a missing row is logged and the fallback shown, so the prompt
// never loses its only button.
std::string TipText(int id, const char* fallback) {
  if (auto row = CSVTips_info::GetTips_info(id)) {
    if (!row->msg.empty()) return row->msg;
  }
  LogError("ResUpdate: tip " + std::to_string(id) + " is missing from tips_info");
  return fallback;
}

// The search resumes behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty, or the loop would not end.
std::string Replace(std::string s, const std::string& from, const std::string& to) {
  for (auto pos = s.find(from); pos != std::string::npos; pos = s.find(from, pos + to.size()))
    s.replace(pos, from.size(), to);
  return s;
}

bool WriteBytes(const fs::path& target, const std::vector<std::uint8_t>& data, std::string& error) {
  return AtomicFile::Write(target, std::string_view(reinterpret_cast<const char*>(data.data()), data.size()), error);
}

}  // namespace

ResUpdate::ResUpdate() = default;

// Fills the addresses that Start and the downloads read. Remote and local names are joined to them
// by plain concatenation, so an address needs its own closing separator, as LOCAL_RES_URL has.
void ResUpdate::Awake() {
  if (auto row = CSVEditor::GetEditor(0)) {
    APK_URL = row->APK_URL;
    SERVER_RES_URL = row->SERVER_RES_URL;
    res_update_path = row->res_update_path_android;
  } else {
    LogError("ResUpdate: the editor table has no row 0, so there is no update address");
  }
  LOCAL_RES_URL = engine::Application::persistentFolder().generic_string() + "/AssetBundles/";
  std::error_code ec;
  fs::create_directories(LOCAL_RES_URL, ec);
  NeedDownFiles.clear();
  version_txt = engine::Application::packagedFolder().generic_string() + "/" + VERSION_FILE;
}

void ResUpdate::Start() {
  // Both early exits still notify step 2, since the login state waits for this component to
  // report; without the notice, login would stop here.
  if (!GameSetting::hotUpdateMode) {
    Log("ResUpdate: 热更已关闭(updateMode=false)，跳过远端资源检查");
    NotifyStep(2);
    SetEnabled(false);
    return;
  }
  if (res_update_path.empty()) {
    LogError("ResUpdate: no update address (editor row 0, res_update_path_android); the check is skipped");
    NotifyStep(2);
    SetEnabled(false);
    return;
  }
  DownLoad();
}

void ResUpdate::ParseVersionFile(std::string_view content, std::map<std::string, std::string>& dict,
                                 std::map<std::string, std::int64_t>& dictFileSize, std::vector<std::string>* order,
                                 std::string_view source) {
  for (auto& e : FileList::Parse(content, source)) {
    // Tested before dict receives the name, so a name listed twice enters the order once, while
    // its last size and version win.
    if (order && !dict.count(e.name)) order->push_back(e.name);
    dictFileSize[e.name] = e.size;
    dict[e.name] = std::move(e.version);
  }
}

void ResUpdate::DownLoad() {
  // A retry may run the check again on the same object, so totals and lists from an earlier pass
  // must go first; the size total in particular is added to, not replaced.
  fileSizeCount = 0;
  allNeedDownFilesSize = 0;
  LocalResVersion.clear();
  ServerResVersion.clear();
  LocalFileSize.clear();
  ServerFileSize.clear();
  ServerOrder.clear();
  NeedDownFiles.clear();
  // Without a local list the local maps stay empty, and every file on the server's list counts as
  // new.
  if (auto local = FileUtil::ReadAllText(LOCAL_RES_URL + FILELIST_FILE))
    ParseVersionFile(*local, LocalResVersion, LocalFileSize, nullptr, "local filelist.txt");

  StartRoutine(DownLoad(res_update_path + FILELIST_FILE, [this](engine::WebRequest& request) {
    ParseVersionFile(request.text(), ServerResVersion, ServerFileSize, &ServerOrder, "server filelist.txt");
    CompareVersion();
    if (!GetAllNeedDownFilesSize()) {
      // Nothing is downloaded from a list whose sizes cannot be right.
      NeedDownFiles.clear();
      ShowNetworkError("ResUpdate: the server file list is refused: its sizes add up to more than " +
                       std::to_string(FileList::kMaxTotalSize) + " bytes");
      return;
    }
    Log("allNeedDownFilesSize===============" + std::to_string(allNeedDownFilesSize));
    // Nothing to fetch, or only empty files: no question is asked, and DownLoadRes still runs
    // because it also leads to the closing steps.
    if (allNeedDownFilesSize <= 0) {
      DownLoadRes();
      return;
    }
    const std::string text =
        Replace(TipText(1523, "发现新资源，大小#size#，是否下载？"), "#size#",
                FileSizeAdapte(static_cast<float>(allNeedDownFilesSize)));
    TipPrompt::Show({.des = text, .confirm_btn_des = TipText(1522, "确定"), .fun = [this] { DownLoadRes(); }});
  }, kMaxFileListBytes));
}

// Sends one request and suspends until it is done; finishFun runs only on success. The strings are
// taken by value because the routine outlives the call that starts it, and references to the
// caller's temporaries would dangle after the first suspension.
engine::Routine ResUpdate::DownLoad(std::string url, HandleFinishDownload finishFun, std::uint64_t maxBytes,
                                    std::int64_t expectedBytes) {
  auto request = engine::WebRequest::Get(url);
  request->SetLowSpeedLimit(limits.lowSpeedBytesPerSecond, limits.lowSpeedSeconds);
  auto timeout = limits.timeout;
  if (expectedBytes > 0 && limits.slowestBytesPerSecond > 0)
    timeout += std::chrono::milliseconds(expectedBytes / limits.slowestBytesPerSecond * 1000);
  request->SetTimeout(timeout);
  request->SetMaxBytes(maxBytes);
  request->Send();
  co_await engine::WaitTrue{[request] { return request->IsDone(); }};
  if (request->isHttpError() || request->isNetworkError()) {
    ShowNetworkError(request->error() + " (" + url + ")");
    co_return;
  }
  if (finishFun) finishFun(*request);
}

// The common end of a failed check or download. Refresh notifies step 1, which starts the whole
// check over rather than resuming the failed file; the other button quits.
void ResUpdate::ShowNetworkError(const std::string& error) {
  LogError(error);
  TipPrompt::Show({.can_exit = true,
                   .des = "无法检测到网络链接",
                   .confirm_btn_des = "刷新",
                   .cancel_btn_des = "退出",
                   .fun = [] { NotifyStep(1); },
                   .cancelFun = [] { engine::Application::Quit(); }});
}

// Picks a file when it is new, when its version differs, or when it is listed locally but no
// longer on disk. Walking ServerOrder keeps the downloads in the order of the server's list, which
// the sorted map would lose.
void ResUpdate::CompareVersion() {
  NeedUpdateLocalVersionFile = false;
  NeedDownFiles.clear();
  for (const auto& name : ServerOrder) {
    auto local = LocalResVersion.find(name);
    std::error_code ec;
    const bool stored = fs::is_regular_file(fs::path(LOCAL_RES_URL) / name, ec);
    if (local == LocalResVersion.end() || local->second != ServerResVersion[name] || !stored)
      NeedDownFiles.push_back(name);
  }
}

// Adds up the listed sizes of the names; a name without a size adds nothing. The result is empty
// as soon as AddSize refuses a sum, so a caller cannot mistake a partial total for the real one.
std::optional<std::int64_t> ResUpdate::TotalSize(const std::vector<std::string>& names,
                                                 const std::map<std::string, std::int64_t>& sizes) {
  std::int64_t total = 0;
  for (const auto& name : names) {
    auto it = sizes.find(name);
    if (it != sizes.end() && !FileList::AddSize(total, it->second)) return std::nullopt;
  }
  return total;
}

bool ResUpdate::GetAllNeedDownFilesSize() {
  // Adds to what is there (0 at the start of every check).
  const auto total = TotalSize(NeedDownFiles, ServerFileSize);
  std::int64_t sum = 0;
  // The overflow test comes before the limit test, because a wrapped sum could look small enough
  // to pass.
  if (!total || allNeedDownFilesSize < 0 || __builtin_add_overflow(*total, allNeedDownFilesSize, &sum) ||
      sum > FileList::kMaxTotalSize) {
    allNeedDownFilesSize = 0;
    return false;
  }
  allNeedDownFilesSize = sum;
  return true;
}

std::int64_t ResUpdate::GetFileSize(const std::string& FileName) const {
  auto it = ServerFileSize.find(FileName);
  return it == ServerFileSize.end() ? 0 : it->second;
}

// Maps the downloaded share onto 0 to 70 on the loading bar, rounded up: 50 of 100 bytes gives 35,
// and 1 of 3 gives 24. A total of 0 counts as finished and avoids a division by zero.
int ResUpdate::DownloadProgress(std::int64_t count, std::int64_t total) {
  if (total <= 0) return 70;
  // Each step rounded to single precision, as the loading bar always was.
  volatile float quotient = static_cast<float>(count) / static_cast<float>(total);
  // volatile forces each intermediate value to be stored as a float, so extra precision or merged
  // steps cannot push ceil to a different whole number.
  volatile float percent = quotient * 100.0f;
  volatile float scaled = percent * 0.7f;
  return static_cast<int>(std::ceil(scaled));
}

void ResUpdate::DownLoadRes() {
  if (NeedDownFiles.empty()) {
    Log("下载完了，已经没有要下载的NeedDownFiles了");
    UpdateLocalVersionFile();
    return;
  }
  // Copied, not referenced, since the erase below destroys the element.
  const std::string name = NeedDownFiles.front();
  NeedDownFiles.erase(NeedDownFiles.begin());
  const std::int64_t listed = GetFileSize(name);
  // The body may not grow past its listed size (an empty file is allowed one byte,
  // which the exact-size check below then refuses).
  const auto cap = static_cast<std::uint64_t>(std::max<std::int64_t>(listed, 1));
  StartRoutine(DownLoad(res_update_path + name, [this, name, listed](engine::WebRequest& request) {
    const auto bytes = request.TakeBytes();
    if (static_cast<std::int64_t>(bytes.size()) != listed) {
      // A short (or padded) answer is never stored under the real name.
      ShowNetworkError("ResUpdate: " + name + " arrived with " + std::to_string(bytes.size()) + " bytes, listed " +
                       std::to_string(listed));
      return;
    }
    if (!ReplaceLocalRes(name, bytes)) {
      ShowNetworkError("ResUpdate: " + name + " could not be stored");
      return;
    }
    // Counted only once the file is stored, so the shown progress never runs ahead of what is on
    // disk.
    fileSizeCount += listed;
    EventManager::Instance().Notify(EventDefine::LoadingProgress, DownloadProgress(fileSizeCount, allNeedDownFilesSize));
    EventManager::Instance().Notify(EventDefine::LoadingProgressText,
                                    FileSizeAdapte(static_cast<float>(fileSizeCount)),
                                    FileSizeAdapte(static_cast<float>(allNeedDownFilesSize)));
    // The next file starts only from here, so files arrive one after another and an error above
    // ends the chain.
    DownLoadRes();
  }, cap, listed));
}

// Stores one downloaded file. The name comes from the server's list, so it is resolved against the
// bundle folder first and refused if it would land outside. Success also sets the flag that later
// causes the local list to be written and the restart step to be chosen.
bool ResUpdate::ReplaceLocalRes(const std::string& fileName, const std::vector<std::uint8_t>& data) {
  auto target = engine::ResolveInside(LOCAL_RES_URL, fileName);
  if (!target) {
    LogError("ResUpdate: a file name that leaves the bundle folder is refused: " + fileName);
    return false;
  }
  std::string error;
  if (!WriteBytes(*target, data, error)) {
    LogError("ResUpdate: " + fileName + " could not be written: " + error);
    return false;
  }
  NeedUpdateLocalVersionFile = true;
  return true;
}

// Reached once no file is left to fetch. The server's list becomes the local one only now: had it
// been written earlier, an interrupted update would leave versions recorded for files that never
// arrived. If nothing was stored, the old list stays.
void ResUpdate::UpdateLocalVersionFile() {
  if (NeedUpdateLocalVersionFile) {
    std::vector<FileListEntry> entries;
    for (const auto& name : ServerOrder) {
      auto size = ServerFileSize.find(name);
      if (size == ServerFileSize.end()) continue;
      entries.push_back({name, ServerResVersion[name], size->second});
    }
    std::string error;
    if (!AtomicFile::Write(fs::path(LOCAL_RES_URL) / FILELIST_FILE, FileList::Write(entries), error))
      LogError("ResUpdate: the local file list could not be written: " + error);
  }
  StartRoutine(HoldFiles([this] { ExecuteHotFix(); }));
}

// Unpacks the text assets of the script bundle into the bundle folder, then calls back one frame
// later. A missing bundle or a script that cannot be written does not stop the callback, so login
// still goes on.
engine::Routine ResUpdate::HoldFiles(std::function<void()> callBack) {
  const std::string path = LOCAL_RES_URL + "lua" + AssetPathDefine::assetBundleExtension();
  auto bundle = engine::BundleFile::Open(path);
  if (!bundle) {
    Log("ResUpdate: no script bundle at " + path + "; nothing to unpack");
  } else {
    // Each name is paired with its own entry, so a text never lands under another name.
    std::uint64_t unpacked = 0;
    for (const auto& name : bundle->GetAllAssetNames()) {
      auto text = bundle->LoadAsset<engine::TextAsset>(name);
      if (!text) continue;
      // Added before the write, so the script that crosses the limit is not written itself.
      unpacked += text->bytes().size();
      if (unpacked > maxScriptBytes) {
        // Each entry has its own cap; many of them must not fill the device either.
        LogError("ResUpdate: the script bundle unpacks to more than " + std::to_string(maxScriptBytes) +
                 " bytes; unpacking stops before " + name);
        break;
      }
      auto target = engine::ResolveInside(LOCAL_RES_URL, name);
      if (!target) {
        LogError("ResUpdate: a script name that leaves the bundle folder is skipped: " + name);
        continue;
      }
      std::string error;
      if (!WriteBytes(*target, text->bytes(), error)) LogError("ResUpdate: " + name + " could not be written: " + error);
    }
    bundle->Unload(true);
  }
  co_await engine::NextFrame{};
  if (callBack) callBack();
}

void ResUpdate::ExecuteHotFix() {
  // Keeps the closing step from being notified twice by the same object.
  if (finished_) return;
  finished_ = true;
  Log("ResUpdate ============================================= ExecuteHotFix()");
  NotifyStep(NeedUpdateLocalVersionFile ? 99 : 2);
}

// Picks the largest unit that gives at least 1: 1023 gives "1023B", 1536 gives "1.5KB" and 1048576
// gives "1MB". The format keeps up to seven significant digits and drops trailing zeros.
std::string ResUpdate::FileSizeAdapte(float fileSize) {
  const char* unit = "B";
  float v = fileSize;
  if (fileSize >= 1073741824.0f) {
    v = fileSize / 1024.0f / 1024.0f / 1024.0f;
    unit = "GB";
  } else if (fileSize >= 1048576.0f) {
    v = fileSize / 1024.0f / 1024.0f;
    unit = "MB";
  } else if (fileSize >= 1024.0f) {
    v = fileSize / 1024.0f;
    unit = "KB";
  }
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.7g%s", static_cast<double>(v), unit);
  return buf;
}

// Returns up to count lines beginning with the zero-based line start: for the lines a, b, c, start
// 1 and count 1 give b. A missing file or a count of 0 gives an empty list, and a text that ends
// in a line feed has one last empty line.
std::vector<std::string> ResUpdate::GetTxtContents(const std::string& path, int start, int count) const {
  std::vector<std::string> out;
  auto text = FileUtil::ReadAllText(path);
  if (!text || count <= 0) return out;
  int line = 0;
  std::size_t pos = 0;
  while (pos <= text->size() && static_cast<int>(out.size()) < count) {
    auto end = text->find('\n', pos);
    if (end == std::string::npos) end = text->size();
    if (line >= start) out.push_back(text->substr(pos, end - pos));
    ++line;
    if (end == text->size()) break;
    pos = end + 1;
  }
  return out;
}

void ResUpdate::CreateDirectroryOfFile(const std::string& filePath) const {
  Log("CreateDirectrory " + filePath + "[folder_path],");
  if (filePath.empty()) return;
  const fs::path folder = fs::path(filePath).parent_path();
  std::error_code ec;
  // The error code overloads keep a failed lookup or creation from throwing; a lookup that fails
  // counts as not existing.
  if (fs::exists(folder, ec)) {
    Log("Exists " + folder.generic_string() + "[dir_name],");
  } else {
    Log("No Exists " + folder.generic_string() + "[dir_name],");
    fs::create_directories(folder, ec);
  }
}

// ---- KeldWebRequest ----

void KeldWebRequest::Start() {
  ProgressBar = 0;
  SliderValue = "0.0%";
}

void KeldWebRequest::OnClickStartDownload() {
  StartRoutine(DownloadFile(Url, engine::Application::packagedFolder().generic_string() + "/MP4/test.mp4",
                              [this] { CallBack(); }));
}

void KeldWebRequest::CallBack() { Log("下载完成"); }

// Asks for the length with a HEAD request, then requests the part beyond what the file already
// holds and appends the bytes as they arrive, one pass per frame. The length is required, because
// the loop recognises the end by comparing held with it.
engine::Routine KeldWebRequest::DownloadFile(std::string url, std::string filePath, std::function<void()> callBack) {
  auto head = engine::WebRequest::Head(url);
  head->Send();
  co_await engine::WaitTrue{[head] { return head->IsDone(); }};
  if (head->isNetworkError() || head->isHttpError()) {
    LogError(head->error());
    co_return;
  }
  auto total = FileList::ParseInt64(head->GetResponseHeader("Content-Length"));
  if (!total || *total < 0) {
    LogError("KeldWebRequest: no usable Content-Length for " + url);
    co_return;
  }
  std::error_code ec;
  fs::create_directories(fs::path(filePath).parent_path(), ec);
  // Append mode creates a missing file and puts each write at the end, behind the bytes of an
  // earlier run.
  std::fstream file(filePath, std::ios::binary | std::ios::in | std::ios::out | std::ios::app);
  if (!file) {
    LogError("KeldWebRequest: cannot open " + filePath);
    co_return;
  }
  std::int64_t held = static_cast<std::int64_t>(fs::file_size(filePath, ec));
  if (ec) held = 0;
  Log("KeldWebRequest: " + std::to_string(held) + " bytes held of " + filePath);
  if (held >= *total) co_return;
  Log("还没下载完成");
  auto get = engine::WebRequest::Get(url);
  get->SetRequestHeader("Range", "bytes=" + std::to_string(held) + "-" + std::to_string(*total));
  get->Send();
  std::vector<std::uint8_t> chunk;
  for (;;) {
    // Read once per pass, so a stop takes effect by the next frame; bytes already written stay in
    // the file.
    if (_isStop) co_return;
    chunk.clear();
    get->TakeNewBytes(chunk);
    if (!chunk.empty()) {
      file.write(reinterpret_cast<const char*>(chunk.data()), static_cast<std::streamsize>(chunk.size()));
      held += static_cast<std::int64_t>(chunk.size());
      ProgressBar = *total > 0 ? static_cast<float>(held) / static_cast<float>(*total) : 1.0f;
      // Rounded down, so 99.9 percent shows as "99%" and "100%" waits for the last byte.
      SliderValue = std::to_string(static_cast<int>(std::floor(ProgressBar * 100.0f))) + "%";
    }
    if (held >= *total) {
      file.flush();
      ProgressBar = 1.0f;
      SliderValue = "100%";
      if (callBack) callBack();
      co_return;
    }
    // A finished request may still have delivered bytes in this pass, so the loop ends only after
    // a pass that brought none.
    if (get->IsDone() && chunk.empty()) {
      if (get->isNetworkError() || get->isHttpError()) LogError(get->error());
      co_return;
    }
    co_await engine::NextFrame{};
  }
}

// ---- MD5Tool ----

std::optional<std::string> MD5Tool::GetMD5(const std::vector<std::uint8_t>& bytes) {
  auto digest = Crypto::Md5Hex(bytes);
  if (!digest) LogError("GetMD5() fail, error:digest failed");
  return digest;
}

// An unreadable stream gives an empty result, not the digest of a partial read, so callers must
// test it before use.
std::optional<std::string> MD5Tool::GetMD5(std::istream& stream) {
  auto digest = Crypto::Md5Hex(stream);
  if (!digest) LogError("GetMD5() fail, error:the stream could not be read");
  return digest;
}

}  // namespace ZVK
