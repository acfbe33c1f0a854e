#pragma once

// The fake clock is plain C++ and lives with the core's test support.
#include "support/core/fake_clock.h"
