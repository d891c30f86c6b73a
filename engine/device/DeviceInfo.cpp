/*
 * Describes the machine in one static record, built the first time a getter or setter runs and
 * read by later calls. The id, memory, processor speed and core count come from Linux files and
 * system calls; the graphics, model and system entries start as fixed values until a setter
 * replaces them. Nothing locks, and the string getters return references into the record, so a
 * setter must not run while another thread reads.
 */
#include "engine/device/DeviceInfo.h"

#include <fstream>
#include <iomanip>
#include <sstream>
#include <thread>

#include <unistd.h>

namespace engine {
namespace {

// A file that is missing or cannot be read gives an empty string, the callers' sign to try the
// next source.
std::string ReadFirstLine(const char* path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return line;
}

// A stable id per machine: the system's machine id when there is one.
std::string SystemDeviceId() {
  std::string id = ReadFirstLine("/etc/machine-id");
  if (id.empty()) id = ReadFirstLine("/var/lib/dbus/machine-id");
  if (id.empty()) {
    char host[256] = {};
    // The last byte is held back, so the zeroed buffer stays terminated even when the name is cut.
    gethostname(host, sizeof host - 1);
    std::ostringstream s;
    s << std::hex << std::setw(16) << std::setfill('0') << std::hash<std::string>()(host);
    id = s.str();
  }
  return id;
}

int SystemMemoryMb() {
  long pages = sysconf(_SC_PHYS_PAGES), size = sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || size <= 0) return 0;
  // Widened before multiplying, as a 32-bit long would overflow: 2097152 pages of 4096 bytes give
  // 8192.
  return static_cast<int>(static_cast<long long>(pages) * size / (1024 * 1024));
}

int ProcessorMhz() {
  std::string khz = ReadFirstLine("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq");
  if (!khz.empty()) {
    try {
      // The file holds kHz, so 3600000 becomes 3600; text that is not a number falls through to
      // /proc/cpuinfo.
      return static_cast<int>(std::stoll(khz) / 1000);
    } catch (...) {
    }
  }
  std::ifstream in("/proc/cpuinfo");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("cpu MHz", 0) == 0) {
      auto colon = line.find(':');
      if (colon != std::string::npos) {
        try {
          return static_cast<int>(std::stod(line.substr(colon + 1)));
        } catch (...) {
        }
      }
    }
  }
  return 0;
}

struct Info {
  std::string deviceId = SystemDeviceId();
  int memoryMb = SystemMemoryMb();
  std::string graphics = "Headless";
  int graphicsMemoryMb = 0;
  int mhz = ProcessorMhz();
  // hardware_concurrency returns 0 when the count is unknown, so 1 is the floor.
  int count = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  std::string model = "Desktop";
  std::string os = "Linux";
};

Info& S() {
  static Info info;
  return info;
}
}  // namespace

const std::string& DeviceInfo::deviceId() { return S().deviceId; }
int DeviceInfo::memoryMB() { return S().memoryMb; }
const std::string& DeviceInfo::graphicsName() { return S().graphics; }
int DeviceInfo::graphicsMemoryMB() { return S().graphicsMemoryMb; }
int DeviceInfo::processorMHz() { return S().mhz; }
int DeviceInfo::coreCount() { return S().count; }
const std::string& DeviceInfo::modelName() { return S().model; }
const std::string& DeviceInfo::systemName() { return S().os; }

void DeviceInfo::SetDeviceId(std::string id) { S().deviceId = std::move(id); }
void DeviceInfo::SetMemoryMB(int mb) { S().memoryMb = mb; }
void DeviceInfo::SetGraphicsName(std::string name) { S().graphics = std::move(name); }
void DeviceInfo::SetGraphicsMemoryMB(int mb) { S().graphicsMemoryMb = mb; }
void DeviceInfo::SetProcessorMHz(int mhz) { S().mhz = mhz; }
void DeviceInfo::SetCoreCount(int count) { S().count = count; }
void DeviceInfo::SetModelName(std::string model) { S().model = std::move(model); }
void DeviceInfo::SetSystemName(std::string os) { S().os = std::move(os); }
void DeviceInfo::ResetForTests() { S() = Info{}; }

}  // namespace engine
