// Must not compile: the ad SDKs' surfaces are for the adverts' layer (online/) alone, so the gameplay
// library's include roots do not hold them. Built only by the test "layers.gameplay_sees_no_ad_sdk".
#include "platform/ads/AdmobSdk.h"
