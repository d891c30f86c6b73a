#pragma once
// What the device reports about itself. Read from the system once; tests set it.
#include <string>

namespace engine {

class DeviceInfo {
 public:
  static const std::string& deviceId();
  static int memoryMB();
  static const std::string& graphicsName();  // the graphics chip
  static int graphicsMemoryMB();
  static int processorMHz();
  static int coreCount();
  static const std::string& modelName();
  static const std::string& systemName();

  static void SetDeviceId(std::string id);
  static void SetMemoryMB(int mb);
  static void SetGraphicsName(std::string name);
  static void SetGraphicsMemoryMB(int mb);
  static void SetProcessorMHz(int mhz);
  static void SetCoreCount(int count);
  static void SetModelName(std::string model);
  static void SetSystemName(std::string os);
  // Back to what the system reports.
  static void ResetForTests();
};

}  // namespace engine
