#pragma once
// What the device reports about itself. Read from the system once; tests set it.
#include <string>

namespace engine {

class DeviceInfo {
 public:
  static const std::string& deviceUniqueIdentifier();
  static int systemMemorySize();    // MB
  static const std::string& graphicsDeviceName();
  static int graphicsMemorySize();  // MB
  static int processorFrequency();  // MHz
  static int processorCount();
  static const std::string& deviceModel();
  static const std::string& operatingSystem();

  static void SetDeviceUniqueIdentifier(std::string id);
  static void SetSystemMemorySize(int mb);
  static void SetGraphicsDeviceName(std::string name);
  static void SetGraphicsMemorySize(int mb);
  static void SetProcessorFrequency(int mhz);
  static void SetProcessorCount(int count);
  static void SetDeviceModel(std::string model);
  static void SetOperatingSystem(std::string os);
  // Back to what the system reports.
  static void ResetForTests();
};

}  // namespace engine
