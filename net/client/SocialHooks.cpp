/*
 * The one instance is built on the first Get call.
 */
#include "net/client/SocialHooks.h"

SocialHooks& SocialHooks::Get() {
  static SocialHooks hooks;
  return hooks;
}
