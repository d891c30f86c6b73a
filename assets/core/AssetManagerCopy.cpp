// The first-run copy of the packaged bundles to the persistent folder (login
// step 0). The listed files are assembled in a staging folder beside the
// persistent bundle folder, one file at a time, each written to a temporary
// name and renamed when complete. Only a complete copy is moved into place,
// file by file over the stored ones, the stamp "datainfo.txt" last; files the
// packaged list does not name (downloaded bundles, unpacked scripts) stay. A
// failed copy leaves the persistent bundles as they were (none on a first run:
// the packaged ones are used) and login goes on with step 1 instead of the
// restart prompt.
#include <filesystem>
#include <system_error>

#include "assets/core/AssetManager.h"
#include "assets/core/FileList.h"
#include "assets/core/PersistentRoutines.h"
#include "engine/device/Application.h"
#include "engine/device/Log.h"
#include "engine/resources/SafePath.h"
#include "engine/web/WebRequest.h"
#include "framework/core/EventDefine.h"
#include "framework/core/EventManager.h"
#include "framework/utils/AtomicFile.h"
#include "framework/utils/FileUtil.h"

namespace ZVK {

namespace fs = std::filesystem;
using engine::Debug::Log;
using engine::Debug::LogError;

namespace {

// The packaged file list is read on the calling thread; on a device whose
// package is reached by address this must not hang the start.
constexpr auto kFileListWait = std::chrono::milliseconds(5000);

void NotifyStep(int step) { EventManager::Instance().Notify(EventDefine::LOGIN_STATE, step); }

bool IsStampName(const std::string& n) { return n == "filelist.txt" || n == "datainfo.txt"; }

}  // namespace

void AssetManager::CopyStreamingFileToPersistentpath() {
  src = engine::Application::streamingAssetsPath().generic_string() + "/AssetBundles";
  des = engine::Application::persistentDataPath().generic_string() + "/AssetBundles";
  src_dataFile = src + "/datainfo.txt";
  des_dataFile = des + "/datainfo.txt";
  src_text.clear();
  des_text.clear();
  if (m_Copying) {
    engine::Debug::LogWarning("CopyStreamingFileToPersistentpath: a copy is already running");
    return;
  }
  try {
    std::error_code ec;
    if (!fs::is_directory(des, ec)) {
      fs::create_directories(des, ec);
      NoneComparedVersion();
    } else {
      ComparedVersion();
    }
  } catch (const std::exception& e) {
    FinishCopy(false, e.what());
  }
}

void AssetManager::ComparedVersion() {
  std::error_code ec;
  if (!fs::is_regular_file(des_dataFile, ec)) {
    Log("检测无datainfo.txt存在于永久目录，开始进行覆盖" + des_dataFile);
    NoneComparedVersion();
    return;
  }
  PersistentRoutines::Run(GetSrcDataInfo());
}

void AssetManager::NoneComparedVersion() {
  m_Copying = true;
  if (!ReadFileLists()) {
    FinishCopy(false, "the packaged file list could not be read");
    return;
  }
  PersistentRoutines::Run(Download(LocalFiles.front()));
}

bool AssetManager::ReadFileLists() {
  LocalFiles.clear();
  auto request = engine::WebRequest::Get(src + "/filelist.txt");
  request->Send();
  if (!request->Wait(kFileListWait)) {
    request->Abort();
    LogError("CopyStreamingFileToPersistentpath: no answer for the packaged file list within 5000 ms: " + src +
             "/filelist.txt");
    return false;
  }
  if (request->result() != engine::WebRequest::Result::Success) {
    LogError("CopyStreamingFileToPersistentpath: the packaged file list could not be read (" + request->error() +
             "): " + src + "/filelist.txt");
    return false;
  }
  const std::string staging = StagingFolder();
  std::error_code ec;
  fs::remove_all(staging, ec);
  fs::create_directories(staging, ec);
  if (ec) {
    LogError("CopyStreamingFileToPersistentpath: cannot create " + staging + ": " + ec.message());
    return false;
  }
  for (const auto& name : FileList::ParseNames(request->text())) {
    if (IsStampName(name)) continue;  // copied last, below
    auto target = engine::ResolveInside(staging, name);
    if (!target) {
      LogError("filelist.txt: a name that leaves the bundle folder is skipped: " + name);
      continue;
    }
    fs::create_directories(target->parent_path(), ec);
    LocalFiles.push_back(name);
  }
  // The stamp goes last: an interrupted copy never carries the new stamp.
  LocalFiles.push_back("filelist.txt");
  LocalFiles.push_back("datainfo.txt");
  m_CopyNames = LocalFiles;
  return true;
}

engine::Routine AssetManager::Download(std::string name) {
  const std::string staging = StagingFolder();
  for (;;) {
    auto request = engine::WebRequest::Get(src + "/" + name);
    request->Send();
    co_await engine::WaitUntil{[request] { return request->IsDone(); }};
    if (request->result() != engine::WebRequest::Result::Success) {
      FinishCopy(false, "copy of " + name + " failed: " + request->error());
      co_return;
    }
    auto target = engine::ResolveInside(staging, name);
    std::string error;
    const auto bytes = request->TakeBytes();
    if (!target ||
        !AtomicFile::Write(*target, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                           error)) {
      FinishCopy(false, "copy of " + name + " could not be written: " + error);
      co_return;
    }
    if (!LocalFiles.empty()) LocalFiles.erase(LocalFiles.begin());
    if (LocalFiles.empty()) {
      FinishCopy(true, "");
      co_return;
    }
    name = LocalFiles.front();
  }
}

bool AssetManager::MoveCopyIntoPlace(std::string& why) {
  const std::string staging = StagingFolder();
  for (const auto& name : m_CopyNames) {
    auto from = engine::ResolveInside(staging, name);
    auto to = engine::ResolveInside(des, name);
    if (!from || !to) continue;  // refused when the list was read
    std::error_code ec;
    fs::create_directories(to->parent_path(), ec);
    fs::rename(*from, *to, ec);
    if (ec) {
      // The stamp goes last, so what was moved so far is copied again next start.
      why = "could not move " + name + " into place: " + ec.message();
      return false;
    }
  }
  return true;
}

void AssetManager::FinishCopy(bool ok, const std::string& why) {
  m_Copying = false;
  std::string reason = why;
  if (ok) ok = MoveCopyIntoPlace(reason);
  std::error_code ec;
  fs::remove_all(StagingFolder(), ec);
  m_CopyNames.clear();
  if (!ok) {
    if (!reason.empty()) LogError("CopyStreamingFileToPersistentpath Error " + reason);
    LocalFiles.clear();
    NotifyStep(1);
    return;
  }
  NotifyStep(99);
}

engine::Routine AssetManager::GetSrcDataInfo() {
  auto request = engine::WebRequest::Get(src_dataFile);
  request->Send();
  co_await engine::WaitUntil{[request] { return request->IsDone(); }};
  if (!request->error().empty()) Log("ComparedVersion GetSrcDataInfo Error: " + request->error());
  const std::string text = request->result() == engine::WebRequest::Result::Success ? request->text() : std::string();
  if (text.empty()) {
    LogError("ComparedVersion Error: 有路径情况下无法读取src_text" + src_dataFile);
    NotifyStep(1);
    co_return;
  }
  src_text = text;
  GetDesDataInfo();
}

void AssetManager::GetDesDataInfo() {
  des_text.clear();
  if (auto text = FileUtil::ReadAllText(des_dataFile)) {
    const auto end = text->find('\n');
    des_text = text->substr(0, end);
    if (!des_text.empty() && des_text.back() == '\r') des_text.pop_back();
  }
  Log("ComparedVersion : des_text:" + des_text);
  if (des_text.empty()) {
    LogError("ComparedVersion Error: 有路径情况下无法读取des_text" + des_dataFile);
    NotifyStep(1);
    return;
  }
  ComparedVersionDone();
}

void AssetManager::ComparedVersionDone() {
  if (src_text.empty() || des_text.empty()) {
    LogError("ComparedVersion Error src_text / des_text == null" + src_text + " " + des_text);
    NotifyStep(1);
    return;
  }
  const auto srcStamp = FileList::ParseInt64(src_text);
  const auto desStamp = FileList::ParseInt64(des_text);
  if (!srcStamp || !desStamp) {
    LogError("ComparedVersion Error a stamp is not a number: src_text=" + src_text + " des_text=" + des_text);
    NotifyStep(1);
    return;
  }
  if (*desStamp < *srcStamp) {
    Log("CopyStreamingFileToPersistentpath：Streaming ab日期是否大于persistent ab日期，开始进行覆盖");
    NoneComparedVersion();
    return;
  }
  Log("CopyStreamingFileToPersistentpath：Streaming ab日期 == persistent ab日期");
  NotifyStep(1);
}

}  // namespace ZVK
