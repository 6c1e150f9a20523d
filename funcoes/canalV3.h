#pragma once

// The Data API v3 channel listing moved with the services into youtube/.
#include "youtube/canalV3.h"
