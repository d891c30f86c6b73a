// The first-run copy of the packaged bundles to the persistent folder (login
// step 0). The listed files are assembled in a staging folder beside the
// persistent bundle folder, one file at a time, each written to a temporary
// name and renamed when complete. Only a complete copy is moved into place,
// file by file over the stored ones, the stamp "datainfo.txt" last; files the
// packaged list does not name (downloaded bundles, unpacked scripts) stay. A
// failed copy leaves the persistent bundles as they were (none on a first run:
// the packaged ones are used) and login goes on with step 1 instead of the
// restart prompt. A copied file that disagrees with the packaged list fails
// the copy. At every start with the stamps in order, the persistent bundles
// are checked against their list (size, and md5 where cheap): a damaged one
// is removed (a symbolic link as a link, never what it points at) and the
// packaged bundles are copied again, so a cut write or a flipped bit does not
// fail every later run. That repair is made once per packaged stamp: damage
// it did not mend is logged and left to the packaged bundles, not copied and
// restarted for again and again. A bundle folder that is not a folder is
// moved aside before the first copy.
#include <filesystem>
#include <system_error>

#include "assets/core/AssetManager.h"
#include "assets/core/BundleCheck.h"
#include "assets/core/FileList.h"
#include "assets/core/PersistentRoutines.h"
#include "engine/device/Application.h"
#include "engine/device/Log.h"
#include "engine/resources/AssetDecoder.h"
#include "engine/resources/SafePath.h"
#include "engine/web/WebRequest.h"
#include "framework/core/EventDefine.h"
#include "framework/core/EventManager.h"
#include "framework/utils/AtomicFile.h"
#include "framework/utils/Crypto.h"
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

// Something that is no folder where the bundle folder goes (a file, a link
// to nothing): kept as "<path>.bad" (or .bad-2, ...) for a look. False when
// it cannot be moved.
bool MoveAside(const std::string& path) {
  std::error_code ec;
  for (int n = 1; n <= 100; ++n) {
    const std::string aside = path + ".bad" + (n == 1 ? std::string() : "-" + std::to_string(n));
    if (fs::symlink_status(aside, ec).type() != fs::file_type::not_found) continue;
    fs::rename(path, aside, ec);
    if (ec) break;
    LogError("Persistent bundles: " + path + " is not a folder; it is moved aside to " + aside);
    return true;
  }
  LogError("Persistent bundles: " + path + " is not a folder and cannot be moved aside" +
           (ec ? ": " + ec.message() : std::string()));
  return false;
}

}  // namespace

void AssetManager::CopyStreamingFileToPersistentpath() {
  src = engine::Application::packagedFolder().generic_string() + "/AssetBundles";
  des = engine::Application::persistentFolder().generic_string() + "/AssetBundles";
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
      if (fs::symlink_status(des, ec).type() != fs::file_type::not_found && !MoveAside(des)) {
        FinishCopy(false, "");
        return;
      }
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
  m_CopyListed.clear();
  {
    const std::string text = request->text();
    std::size_t start = 0;
    while (start <= text.size()) {
      std::size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      if (auto e = FileList::ParseLine(std::string_view(text).substr(start, end - start)))
        m_CopyListed[e->name] = {e->version, e->size};
      start = end + 1;
    }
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
    co_await engine::WaitTrue{[request] { return request->IsDone(); }};
    if (request->result() != engine::WebRequest::Result::Success) {
      FinishCopy(false, "copy of " + name + " failed: " + request->error());
      co_return;
    }
    auto target = engine::ResolveInside(staging, name);
    std::string error;
    const auto bytes = request->TakeBytes();
    if (auto listed = m_CopyListed.find(name); listed != m_CopyListed.end()) {
      // A packaged file that is not what its list says would be found damaged at
      // the next start and copied again, start after start.
      const auto& [version, size] = listed->second;
      std::string mismatch;
      if (static_cast<std::int64_t>(bytes.size()) != size) {
        mismatch = std::to_string(bytes.size()) + " bytes, the list says " + std::to_string(size);
      } else if (BundleCheck::IsDigest(version) && size <= BundleCheck::kMaxHashedFile) {
        auto digest = Crypto::Md5Hex(bytes);
        if (!digest || engine::ToLowerAscii(*digest) != engine::ToLowerAscii(version))
          mismatch = "md5 " + digest.value_or("?") + ", the list says " + version;
      }
      if (!mismatch.empty()) {
        FinishCopy(false, "the packaged " + name + " does not match its list: " + mismatch);
        co_return;
      }
    }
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
    // A link in the way is replaced, never written through.
    if (auto link = engine::IsSafeRelativeName(name) ? BundleCheck::LinkOnTheWay(des, name) : std::nullopt) {
      std::error_code ec;
      fs::remove(*link, ec);
      engine::Debug::LogWarning("Persistent bundles: the symbolic link " + link->string() + " is replaced by a copy" +
                                (ec ? " (it cannot be removed: " + ec.message() + ")" : std::string()));
    }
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
  m_CopyListed.clear();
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
  co_await engine::WaitTrue{[request] { return request->IsDone(); }};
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
    // A stamp that is there but empty was cut short: the copy it closes is suspect.
    LogError("ComparedVersion Error: 有路径情况下无法读取des_text" + des_dataFile + "; copying the packaged bundles again");
    NoneComparedVersion();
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
  if (!srcStamp) {
    LogError("ComparedVersion Error the packaged stamp is not a number: src_text=" + src_text);
    NotifyStep(1);
    return;
  }
  if (!desStamp) {
    LogError("ComparedVersion Error the persistent stamp is not a number: des_text=" + des_text +
             "; copying the packaged bundles again");
    NoneComparedVersion();
    return;
  }
  if (*desStamp < *srcStamp) {
    Log("CopyStreamingFileToPersistentpath：Streaming ab日期是否大于persistent ab日期，开始进行覆盖");
    NoneComparedVersion();
    return;
  }
  Log("CopyStreamingFileToPersistentpath：Streaming ab日期 == persistent ab日期");
  CheckPersistentBundles();
}

void AssetManager::CheckPersistentBundles() {
  const std::string listPath = des + "/filelist.txt";
  const auto list = FileUtil::ReadAllText(listPath);
  if (!list) {
    LogError("Persistent bundles: " + listPath + " is missing; copying the packaged bundles again");
    NoneComparedVersion();
    return;
  }
  const auto damage = BundleCheck::Check(des, *list);
  std::error_code ec;
  if (damage.empty()) {
    fs::remove(RepairMarker(), ec);
    NotifyStep(1);
    return;
  }
  for (const auto& d : damage) {
    LogError("Persistent bundles: " + (d.name.empty() ? listPath : d.name) + " is damaged (" + d.why + ")");
    // A damaged bundle the package does not hold is downloaded again by the
    // update check, and one it holds is read from the package until copied.
    // Not recursive: an empty folder in a file's place goes, a full one stays
    // (and fails the copy, logged). A link goes as a link.
    if (!d.link.empty())
      fs::remove(d.link, ec);
    else if (auto path = d.name.empty() ? std::nullopt : engine::ResolveInside(des, d.name))
      fs::remove(*path, ec);
  }
  // One repair per packaged stamp: damage that a copy and a restart did not
  // mend would be copied and restarted for at every start.
  const std::string stamp = std::to_string(FileList::ParseInt64(src_text).value_or(0));
  if (FileUtil::ReadAllText(RepairMarker()) == stamp) {
    LogError("Persistent bundles: " + std::to_string(damage.size()) +
             " damaged after the copy that was to mend them; going on without another copy");
    NotifyStep(1);
    return;
  }
  std::string error;
  if (!AtomicFile::Write(RepairMarker(), stamp, error)) {
    LogError("Persistent bundles: " + std::to_string(damage.size()) + " damaged, and the repair cannot be noted (" +
             error + "); going on without a copy");
    NotifyStep(1);
    return;
  }
  Log("Persistent bundles: " + std::to_string(damage.size()) + " damaged; copying the packaged bundles again");
  NoneComparedVersion();
}

}  // namespace ZVK
