#pragma once
// Device tier 1 to 5 from memory, graphics chip and processor. The Android
// rule is used on every platform.
#include <string>
#include <vector>

namespace ZVK::Quality {

enum class DeviceLevel : int { Unkonw = -1, Low = 1, Low_2 = 2, Medium = 3, Medium_2 = 4, High = 5, Max = 5 };

class DeviceLevelController {
 public:
  static constexpr const char* GPU_NAME_adreno = "adreno";
  static constexpr const char* GPU_NAME_powervr = "powervr";
  static constexpr const char* GPU_NAME_imagination = "imagination";
  static constexpr const char* GPU_NAME_sgx = "sgx";
  static constexpr const char* GPU_NAME_vivante = "vivante";
  static constexpr const char* GPU_NAME_arm = "arm";
  static constexpr const char* GPU_NAME_mali = "mali";
  static constexpr const char* GPU_NAME_nvidia = "nvidia";
  static constexpr const char* GPU_NAME_tegra = "tegra";
  static constexpr const char* GPU_NAME_apple = "apple";

  // The graphics device name in lower case, split at space, tab, CR, LF,
  // "+", "-" and ":", empty pieces dropped.
  class TagsContainer {
   public:
    static constexpr const char* k_TagSpliter = " \t\r\n+-:";
    explicit TagsContainer(const std::string& deviceName);
    int Count() const { return static_cast<int>(tags.size()); }
    bool Contains(int index, const std::string& tag) const;
    bool Equals(int index, const std::string& tag) const;
    std::vector<std::string> tags;
  };

  // What the last computation found.
  static inline std::string deviceGPUName;
  static inline std::string deviceGPUGroup;
  static inline int deviceGPULevel = -1;
  static inline int deviceCPULevel = -1;
  static inline int deviceMemLevel = -1;
  static inline int deviceLevel = -1;

  static int GetDeviceLevel();
  static int Check_Android();
  // -1 when the name is not recognised.
  static int CheckGPUAndroid(const std::string& name, std::string& group);
  static int CheckGPU_Adreno(const TagsContainer& tags);
  static int CheckGPU_PowerVR(const TagsContainer& tags);
  static int CheckGPU_Mali(const TagsContainer& tags);
  static int CheckGPU_Tegra(const TagsContainer& tags);
  static int CheckMem_Android(int mem_current_size);
  static int CheckCPU_Android(int processFreqc, int coreNum);

  static int Check_iOS();
  static int CheckGPU_iOS(const std::string& name, std::string& group);
  static int CheckMem_iOS(int size);

  // Decimal int of the text; false with val 0 when it is not one.
  static bool TryGetInt(int& val, const std::string& str);
};

}  // namespace ZVK::Quality
