#pragma once
// The update check of login step 1, a component on the update object. With the
// hot-update switch on it compares the local "filelist.txt" with the server's,
// asks the player to confirm the download size, downloads the changed bundle
// files one at a time with progress, rewrites the local list, unpacks the script
// bundle and moves login on (step 2, or 99 when stored files changed). A failed
// request shows a retry-or-quit prompt.
//
// Sound handling of hostile or broken lists: names become paths only when they
// are safe relative names inside the bundle folder; a file is written to a
// temporary name, checked against its listed size and only then renamed over
// the stored one; sizes are 64-bit byte counts, capped per file and in total.
// Every request has a speed floor, an overall time-out and a body cap (the
// listed size for a file), and a request that breaks one ends in the prompt.
#include <chrono>
#include <cstdint>
#include <functional>
#include <istream>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "assets/core/FileList.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/web/WebRequest.h"

namespace ZVK {

using HandleFinishDownload = std::function<void(engine::WebRequest&)>;

class ResUpdate : public engine::Component {
 public:
  ResUpdate();

  void Awake() override;
  void Start() override;

  // Limits of every update request. A transfer under the speed floor for that many
  // seconds, or longer than the time-out (plus the time the body needs at the
  // slowest rate), ends in the network prompt.
  struct RequestLimits {
    long lowSpeedBytesPerSecond = 64;
    long lowSpeedSeconds = 30;
    std::chrono::milliseconds timeout{60000};
    std::int64_t slowestBytesPerSecond = 8 * 1024;
  };
  // The server's file list is text of a line per bundle; anything longer is not one.
  static constexpr std::uint64_t kMaxFileListBytes = 16u << 20;
  // Total text the script bundle may unpack to.
  static constexpr std::uint64_t kMaxScriptBytes = 128u << 20;

  void DownLoad();
  // maxBytes: the body cap (0: none); expectedBytes: the listed size, which extends
  // the time-out by the time it needs at the slowest rate.
  engine::Routine DownLoad(std::string url, HandleFinishDownload finishFun, std::uint64_t maxBytes = 0,
                           std::int64_t expectedBytes = 0);
  // Name-to-version and name-to-size from a file-list text (good lines only).
  static void ParseVersionFile(std::string_view content, std::map<std::string, std::string>& dict,
                               std::map<std::string, std::int64_t>& dictFileSize,
                               std::vector<std::string>* order = nullptr, std::string_view source = "filelist.txt");
  // Clears the changed flag and lists the server files whose stored copy is missing
  // or carries another version.
  void CompareVersion();
  // Adds up the sizes of the download list; false (total left at 0) when they are
  // out of bounds or the sum overflows, and then the list is not acted on.
  bool GetAllNeedDownFilesSize();
  // The sizes of `names` in `sizes` added up (names without a size count 0); nothing
  // when a size is out of bounds or the sum would pass the total cap.
  static std::optional<std::int64_t> TotalSize(const std::vector<std::string>& names,
                                               const std::map<std::string, std::int64_t>& sizes);
  void DownLoadRes();
  std::int64_t GetFileSize(const std::string& FileName) const;
  // Replaces the stored file with exactly the bytes, through a temporary file; false
  // (logged, nothing replaced) for an unsafe name or a failed write.
  bool ReplaceLocalRes(const std::string& fileName, const std::vector<std::uint8_t>& data);
  void UpdateLocalVersionFile();
  engine::Routine HoldFiles(std::function<void()> callBack);
  void ExecuteHotFix();
  static std::string FileSizeAdapte(float fileSize);
  // ceil(count / total * 100 * 0.7) in single precision; 70 when the total is 0.
  static int DownloadProgress(std::int64_t count, std::int64_t total);
  std::vector<std::string> GetTxtContents(const std::string& path, int start, int count) const;
  void CreateDirectroryOfFile(const std::string& filePath) const;
  bool CheckLuaHoleFile() const { return false; }

  std::string APK_URL;
  std::string SERVER_RES_URL;
  std::string res_update_path;
  std::string VERSION_FILE = "version.txt";
  std::string FILELIST_FILE = "filelist.txt";
  std::string LOCAL_RES_URL;
  std::string version_txt;
  std::map<std::string, std::string> LocalResVersion;
  std::map<std::string, std::string> ServerResVersion;
  std::map<std::string, std::int64_t> LocalFileSize;
  std::map<std::string, std::int64_t> ServerFileSize;
  std::vector<std::string> ServerOrder;  // server names in list order
  std::string local_version, server_version;
  std::vector<std::string> NeedDownFiles;
  bool NeedUpdateLocalVersionFile = false;
  std::int64_t allNeedDownFilesSize = 0;
  std::int64_t fileSizeCount = 0;
  RequestLimits limits;
  std::uint64_t maxScriptBytes = kMaxScriptBytes;

 private:
  void ShowNetworkError(const std::string& error);
  bool finished_ = false;
};

// A component without behaviour.
class ResUpdateMono : public engine::Component {};

// Downloads one large file in resumable chunks: a HEAD request for the length,
// then a ranged GET that appends to what is already held.
class KeldWebRequest : public engine::Component {
 public:
  void Start() override;
  void OnClickStartDownload();
  engine::Routine DownloadFile(std::string url, std::string filePath, std::function<void()> callBack);
  void CallBack();

  float ProgressBar = 0;      // the slider value
  std::string SliderValue;    // the slider's text
  std::string Url;
  bool _isStop = false;
};

// MD5 digests as 32 lower-case hexadecimal digits.
class MD5Tool {
 public:
  static std::optional<std::string> GetMD5(const std::vector<std::uint8_t>& bytes);
  static std::optional<std::string> GetMD5(std::istream& stream);
};

}  // namespace ZVK
