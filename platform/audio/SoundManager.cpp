#include "platform/audio/SoundManager.h"

namespace ZVK::SoundManager {

float LinearByDecibel(float dB) { return std::pow(10.0f, dB / 20.0f); }

float DecibelByLinear(float linear) { return linear <= 0 ? -80.0f : 20.0f * std::log10(linear); }

float MixerLevel(float linear) { return linear == 0 ? -80.0f : DecibelByLinear(linear); }

float SpatialBlendByDistance(float distance, float hold2D, float hold3D) {
  if (distance < hold2D) return 0;
  if (distance > hold3D) return 1;
  if (hold3D <= hold2D) return 1;
  return std::clamp((distance - hold2D) / (hold3D - hold2D), 0.0f, 1.0f);
}

}  // namespace ZVK::SoundManager
