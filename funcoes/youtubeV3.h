#pragma once

// The Data API v3 functions moved with the services into youtube/.
#include "youtube/apiV3.h"
